/*
 * Each row describes a small app bundle as data: its Info.plist entries, its strings files and the
 * languages in force. The test sets the languages, writes the bundle to a temporary folder and
 * compares the name looked up for it. The rows together fix the order of sources: strings tables
 * for the user's languages, then the bundle's own information, then the file name. The languages
 * are process-wide state and have to be reset after every row.
 */
#include "Platform/AppCatalog/LocalizedAppName.h"

#include "Platform/Localization/AppLocalization.h"
#include "Support/BundleWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One strings file of a fixture: {"lang", "table" (a map), "encoding"}.
QVariantMap strings(const QString& lang, const QVariantMap& table,
                    BundleWriter::Encoding encoding = BundleWriter::Utf8) {
    // The encoding travels as an int because the map holds QVariants; nameChain() casts it back.
    return {{"lang", lang}, {"table", table}, {"encoding", int(encoding)}};
}

// An empty bundle name leaves its key out, but an empty display name is still written. The rows
// rely on that difference between an empty and an absent key.
QVariantMap names(const QString& displayName, const QString& bundleName = {}) {
    QVariantMap table{{"CFBundleDisplayName", displayName}};
    if (!bundleName.isEmpty())
        table.insert("CFBundleName", bundleName);
    return table;
}

} // namespace

class tst_LocalizedAppName : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this after every data row. Without it, a row that leaves a language empty
    // would inherit the one set by the row before it.
    void cleanup() {
        AppLocalization::apply(std::nullopt);
        qunsetenv("LANGUAGE");
    }

    void nameChain_data() {
        QTest::addColumn<QString>("languages");  // LANGUAGE
        QTest::addColumn<QString>("uiLanguage"); // the launcher's chosen language, or empty
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QVariantList>("stringsFiles");
        QTest::addColumn<QString>("expected");

        const QVariantMap plain{{"CFBundleName", "Plain"}};
        QTest::newRow("no strings: bundle name") << ""
                                                 << "" << plain << QVariantList() << "Plain";
        QTest::newRow("display name beats bundle name")
            << ""
            << "" << QVariantMap{{"CFBundleName", "Plain"}, {"CFBundleDisplayName", "Shown"}}
            << QVariantList() << "Shown";
        // French matches neither folder, yet the name comes from the en table and not from the
        // unlocalised "Plain".
        QTest::newRow("not localised for the user, en listed")
            << "fr"
            << "" << plain << QVariantList{strings("en", names("English")), strings("ja", names("Japanese"))}
            << "English";
        // The launcher's chosen language goes before the system's: both tables exist and de wins
        // over en.
        QTest::newRow("UI language German over an English system")
            << "en"
            << "de" << plain << QVariantList{strings("en", names("English")), strings("de", names("Deutsch"))}
            << "Deutsch";
        QTest::newRow("French UTF-16 LE")
            << ""
            << "fr" << plain << QVariantList{strings("fr", names("Français"), BundleWriter::Utf16LE)}
            << "Français";
        QTest::newRow("French UTF-16 BE")
            << ""
            << "fr" << plain << QVariantList{strings("fr", names("Français"), BundleWriter::Utf16BE)}
            << "Français";
        QTest::newRow("German XML plist")
            << ""
            << "de" << plain << QVariantList{strings("de", names("Deutsch"), BundleWriter::XmlPlist)}
            << "Deutsch";
        QTest::newRow("German binary plist")
            << ""
            << "de" << plain << QVariantList{strings("de", names("Deutsch"), BundleWriter::BinaryPlist)}
            << "Deutsch";
        // The empty display name rules out the whole de table, so its CFBundleName "Deutsch" is
        // never used and the search moves on to en.
        QTest::newRow("empty display name skips the language, not for the bundle name")
            << ""
            << "de" << plain
            << QVariantList{strings("de", names("", "Deutsch")), strings("en", names("English"))}
            << "English";
        // Unlike an empty display name, a missing one lets the CFBundleName of the same table
        // stand in.
        QTest::newRow("bundle name when the display key is absent")
            << ""
            << "de" << plain << QVariantList{strings("de", {{"CFBundleName", "Nur Name"}})} << "Nur Name";
        // The integer 3 makes the de table unusable as a whole, its valid display name included,
        // so the name falls back to Info.plist.
        QTest::newRow("a non-string value spoils the table")
            << ""
            << "de" << plain
            << QVariantList{strings("de", {{"CFBundleDisplayName", "Deutsch"}, {"Count", 3}},
                                    BundleWriter::XmlPlist)}
            << "Plain";
        QTest::newRow("Chinese user: zh-Hans folder")
            << "zh_CN"
            << "" << plain << QVariantList{strings("zh-Hans", names("简体"))} << "简体";
        QTest::newRow("Chinese user: plain zh folder")
            << "zh_CN"
            << "" << plain << QVariantList{strings("zh", names("中文"))} << "中文";
        // The test writes zh-Hans first and zh still wins, so the writing order gives zh-Hans no
        // precedence.
        QTest::newRow("zh listed before zh-Hans wins on the language code")
            << "zh_CN"
            << "" << plain << QVariantList{strings("zh-Hans", names("简体")), strings("zh", names("中文"))}
            << "中文";
        QTest::newRow("Base is no language")
            << ""
            << "" << plain << QVariantList{strings("Base", names("Base Name"))} << "Plain";
        // No language is set by this row; the ja table is reached through the development region
        // in Info.plist.
        QTest::newRow("development region folder")
            << ""
            << "" << QVariantMap{{"CFBundleName", "Plain"}, {"CFBundleDevelopmentRegion", "ja"}}
            << QVariantList{strings("ja", names("日本語"))} << "日本語";
        // The empty display name is present, so it hides CFBundleName "Plain" instead of falling
        // through to it, and the bundle's file name is what remains.
        QTest::newRow("empty display name in Info.plist ends at the file name")
            << ""
            << "" << QVariantMap{{"CFBundleName", "Plain"}, {"CFBundleDisplayName", ""}} << QVariantList()
            << "Fixture";
        // The same kind of mixed table that was rejected for de above still supplies a name here,
        // because this lookup goes through the bundle's localised info dictionary.
        QTest::newRow("localised info dictionary overlays Info.plist")
            << ""
            << "" << QVariantMap{{"CFBundleName", "Plain"}, {"CFBundleDevelopmentRegion", "en"}}
            << QVariantList{strings("en", {{"CFBundleDisplayName", "Localised"}, {"Count", 3}},
                                    BundleWriter::XmlPlist)}
            << "Localised";
        // The blanks have to go first, or the suffix would not be at the end: "  Tool.APP \n"
        // becomes "Tool.APP" and then "Tool". The suffix matches in either case.
        QTest::newRow("trailing .APP and blanks are cleaned")
            << ""
            << "" << QVariantMap{{"CFBundleName", "  Tool.APP \n"}} << QVariantList() << "Tool";
        // Removing the suffix would leave an empty name, so it is kept.
        QTest::newRow("a name that is only .app stays")
            << ""
            << "" << QVariantMap{{"CFBundleName", ".app"}} << QVariantList() << ".app";
        // For this identifier the built-in name wins even over a localised display name, here
        // "Browser".
        QTest::newRow("Safari takes the launcher's own name")
            << ""
            << "" << QVariantMap{{"CFBundleIdentifier", "com.apple.Safari"}}
            << QVariantList{strings("en", names("Browser"))} << "Safari";
        QTest::newRow("Keynote follows the launcher's UI language")
            << ""
            << "zh-Hans" << QVariantMap{{"CFBundleIdentifier", "com.apple.iWork.Keynote"}} << QVariantList()
            << "Keynote 讲演";
    }

    void nameChain() {
        QFETCH(QString, languages);
        QFETCH(QString, uiLanguage);
        QFETCH(QVariantMap, info);
        QFETCH(QVariantList, stringsFiles);
        QFETCH(QString, expected);

        // An empty column means that the variable is not set at all, which is not the same as
        // setting it to an empty value.
        if (!languages.isEmpty())
            qputenv("LANGUAGE", languages.toUtf8());
        if (!uiLanguage.isEmpty())
            AppLocalization::apply(uiLanguage);

        QTemporaryDir dir;
        BundleWriter writer(dir.path(), QStringLiteral("Fixture"));
        // These invalid values go in before the loop, so a row that sets either key has the last
        // word on it.
        writer.info("CFBundleName", QVariant()).info("CFBundleIdentifier", QVariant());
        for (auto it = info.cbegin(); it != info.cend(); ++it)
            writer.info(it.key(), it.value());
        for (const QVariant& file : stringsFiles) {
            const QVariantMap spec = file.toMap();
            writer.strings(spec["lang"].toString(), spec["table"].toMap(),
                           BundleWriter::Encoding(spec["encoding"].toInt()));
        }
        const QString path = writer.write();
        // An empty path means the fixture could not be written; stopping here keeps that from
        // showing up as a wrong name.
        QVERIFY(!path.isEmpty());
        QCOMPARE(localizedAppName(path), expected);
    }

    void bundlesThatCannotBeOpenedAreNamedByTheirFile() {
        QTemporaryDir dir;
        // Nothing exists at this path, so the name can only come from the path itself, without its
        // .app suffix.
        QCOMPARE(localizedAppName(dir.filePath("Missing.app")), QStringLiteral("Missing"));

        // This bundle does exist, but its Info.plist is not a readable property list, so the
        // result is the same kind of fallback.
        const QString broken = BundleWriter(dir.path(), "Broken").rawInfoPlist("\x00\x01garbage").write();
        QCOMPARE(localizedAppName(broken), QStringLiteral("Broken"));
    }
};

QTEST_GUILESS_MAIN(tst_LocalizedAppName)
#include "tst_LocalizedAppName.moc"
