/*
 * Writes application bundles into temporary folders and reads them back: their property list,
 * executable, resources, languages and string tables. Other cases feed plain values to the static
 * lookups that find a bundle's folder, read the user's languages from the environment and match
 * them with the available ones. The localised lookup at the end joins these parts. The language
 * variables belong to the whole process, so the cases that change them set what they need first
 * and leave LANGUAGE empty afterwards.
 */
#include "Host/Bundle.h"

#include "Support/BundleWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_Bundle : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds the bundle shared by the reading and the lookup cases. Its tables come in different
    // encodings and a binary property list, and they differ in content on purpose: "Bye" exists in
    // German alone, French has no InfoPlist table, and Base is an empty language folder. Returns
    // the bundle's path.
    QString writeLocalizedApp(PropertyList::Format format) {
        return BundleWriter(m_dir.path(), QStringLiteral("Notes"))
            .infoFormat(format)
            .info(QStringLiteral("CFBundleDevelopmentRegion"), QStringLiteral("en"))
            .info(QStringLiteral("CFBundleVersion"), qlonglong(12))
            .strings(QStringLiteral("en"), {{QStringLiteral("CFBundleName"), QStringLiteral("Notes")}})
            .strings(QStringLiteral("de"), {{QStringLiteral("CFBundleName"), QStringLiteral("Notizen")}},
                     BundleWriter::Utf16LE)
            .strings(QStringLiteral("zh-Hans"), {{QStringLiteral("CFBundleName"), QStringLiteral("备忘录")}},
                     BundleWriter::Utf16BE)
            .strings(QStringLiteral("en"), {{QStringLiteral("Hello"), QStringLiteral("Hello")}},
                     BundleWriter::Utf8, QStringLiteral("Localizable"))
            .strings(QStringLiteral("de"),
                     {{QStringLiteral("Hello"), QStringLiteral("Hallo")},
                      {QStringLiteral("Bye"), QStringLiteral("Tschüss")}},
                     BundleWriter::Utf8WithBom, QStringLiteral("Localizable"))
            .strings(QStringLiteral("fr"), {{QStringLiteral("Hello"), QStringLiteral("Bonjour")}},
                     BundleWriter::BinaryPlist, QStringLiteral("Localizable"))
            .lproj(QStringLiteral("Base"))
            .icon()
            .write();
    }

private Q_SLOTS:
    void readsARealBundle_data() {
        // The format travels through the data table as an int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::newRow("xml Info.plist") << int(PropertyList::Format::Xml);
        QTest::newRow("binary Info.plist") << int(PropertyList::Format::Binary);
    }

    void readsARealBundle() {
        QFETCH(int, format);
        const QString path = writeLocalizedApp(PropertyList::Format(format));
        QVERIFY(!path.isEmpty());
        const Bundle bundle(path);
        QVERIFY(bundle.isValid());
        QCOMPARE(bundle.bundleIdentifier(), std::optional<QString>(QStringLiteral("com.example.Notes")));
        QCOMPARE(bundle.infoValue(QStringLiteral("CFBundleVersion")), QVariant(qlonglong(12)));
        // The version was written as a number, so the string getter finds nothing: it does not
        // convert.
        QVERIFY(!bundle.infoString(QStringLiteral("CFBundleVersion")));
        QCOMPARE(bundle.executablePath(),
                 std::optional<QString>(path + QStringLiteral("/Contents/MacOS/Notes")));
        QVERIFY(QFileInfo(*bundle.executablePath()).isExecutable());
        QCOMPARE(bundle.resourcePath(), path + QStringLiteral("/Contents/Resources"));
        QVERIFY(bundle.pathForResource(QStringLiteral("AppIcon"), QStringLiteral("png")));
        QVERIFY(bundle.pathForResource(QStringLiteral("InfoPlist"), QStringLiteral("strings"),
                                       QStringLiteral("de")));
        // French has a language folder but no InfoPlist table. Asking for a language must not
        // silently answer with another one's file.
        QVERIFY(!bundle.pathForResource(QStringLiteral("InfoPlist"), QStringLiteral("strings"),
                                        QStringLiteral("fr")));
        // The list is sorted by name, not in the order the folders were written, and the empty
        // Base folder counts as well.
        QCOMPARE(bundle.localizations(),
                 QStringList({QStringLiteral("Base"), QStringLiteral("de"), QStringLiteral("en"),
                              QStringLiteral("fr"), QStringLiteral("zh-Hans")}));
        QCOMPARE(bundle.developmentLocalization(), std::optional<QString>(QStringLiteral("en")));

        // A missing table becomes an empty map and then an invalid QVariant, so a table that can't
        // be read fails the comparison instead of dereferencing an empty optional.
        const auto name = [&](const QString& lang) {
            return bundle.stringsTable(QStringLiteral("InfoPlist"), lang)
                .value_or(QVariantMap())
                .value(QStringLiteral("CFBundleName"));
        };
        QCOMPARE(name(QStringLiteral("en")), QVariant(QStringLiteral("Notes")));
        // This table is UTF-16 little-endian and the Chinese one below is big-endian. Both must
        // decode to the same text that went in.
        QCOMPARE(name(QStringLiteral("de")), QVariant(QStringLiteral("Notizen")));
        QCOMPARE(name(QStringLiteral("zh-Hans")), QVariant(QStringLiteral("备忘录")));
        QVERIFY(!bundle.stringsTable(QStringLiteral("InfoPlist"), QStringLiteral("fr")));
    }

    void brokenBundlesLeaveValuesMissing_data() {
        QTest::addColumn<QByteArray>("infoPlist");
        // The length is passed along because the data starts with a zero byte, where a plain C
        // string would end.
        QTest::newRow("garbage") << QByteArray("\x00\x01garbage\xff", 11);
        // A binary property list ends with a 32-byte trailer that locates its objects. Twenty
        // bytes cannot hold it, so the list is unreadable although its header is intact.
        QTest::newRow("truncated binary")
            << PropertyList::serialize(QVariantMap{{QStringLiteral("a"), 1}}, PropertyList::Format::Binary)
                   .left(20);
        // This one parses well, but its root is a list where a bundle needs a dictionary.
        QTest::newRow("array root") << PropertyList::serialize(QVariantList{QStringLiteral("x")},
                                                               PropertyList::Format::Xml);
        QTest::newRow("empty") << QByteArray();
    }

    void brokenBundlesLeaveValuesMissing() {
        // The strings file is broken too: its value is a \U escape with no digits after it, so the
        // whole table counts as missing.
        QFETCH(QByteArray, infoPlist);
        const QString path = BundleWriter(m_dir.path(), QStringLiteral("Broken"))
                                 .rawInfoPlist(infoPlist)
                                 .rawStrings(QStringLiteral("en"), "\"CFBundleName\" = \"\\U\";")
                                 .write();
        const Bundle bundle(path);
        // A bundle whose folder exists stays valid even if its property list can't be read. The
        // values are then absent one by one, and the language folders are still found.
        QVERIFY(bundle.isValid());
        QVERIFY(bundle.infoDictionary().isEmpty());
        QVERIFY(!bundle.bundleIdentifier());
        QVERIFY(!bundle.executablePath());
        QCOMPARE(bundle.localizations(), QStringList{QStringLiteral("en")});
        QVERIFY(!bundle.stringsTable(QStringLiteral("InfoPlist"), QStringLiteral("en")));
        // With no table and an empty default, the lookup hands back the key itself.
        QCOMPARE(bundle.localizedString(QStringLiteral("CFBundleName"), {}, QStringLiteral("InfoPlist")),
                 QStringLiteral("CFBundleName"));

        const Bundle missing(m_dir.filePath(QStringLiteral("Nowhere.app")));
        QVERIFY(!missing.isValid());
        QVERIFY(missing.localizations().isEmpty());
    }

    void resourcesAreSeenThroughLinks() {
        const QString path =
            BundleWriter(m_dir.path(), QStringLiteral("Linked")).lproj(QStringLiteral("en")).write();
        QVERIFY(!path.isEmpty());
        const QDir resources(path + QStringLiteral("/Contents/Resources"));
        QTemporaryDir elsewhere;
        // The targets live outside the bundle under other names, so a result can show that the
        // link's name counts: shared.lproj has to turn up as "de".
        QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("shared.lproj")));
        const auto touch = [](const QString& file) { QVERIFY(QFile(file).open(QIODevice::WriteOnly)); };
        touch(elsewhere.filePath(QStringLiteral("shared.png")));
        // Decoys: a hidden language folder, and a folder that has the name of a picture.
        for (const char* folder : {".hidden.lproj", "Folder.png"})
            QVERIFY(resources.mkdir(QLatin1String(folder)));
        for (const char* file : {"file.lproj", "Icon.icns", ".Hidden.png"})
            touch(resources.filePath(QLatin1String(file)));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("shared.lproj")),
                            resources.filePath(QStringLiteral("de.lproj"))));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("shared.png")),
                            resources.filePath(QStringLiteral("Linked.png"))));
        // The target does not exist. A symbolic link can still be made, and it must count neither
        // as a language nor as a resource file.
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone")),
                            resources.filePath(QStringLiteral("broken.lproj"))));

        const Bundle bundle(path);
        // Left out are the hidden folder, the plain file named like a language folder and the
        // dangling link.
        QCOMPARE(bundle.localizations(), (QStringList{QStringLiteral("de"), QStringLiteral("en")}));
        // A hidden file is found when asked for by name, unlike the hidden language folder, which
        // the listing skips.
        for (const char* file : {"Icon.icns", "Linked.png", ".Hidden.png"})
            QVERIFY2(bundle.hasResourceFile(QLatin1String(file)), file);
        // The empty name would resolve to the resource folder itself, which is not a file either.
        for (const char* notFile : {"Folder.png", "en.lproj", "broken.lproj", "Missing.png", ""})
            QVERIFY2(!bundle.hasResourceFile(QLatin1String(notFile)), notFile);
    }

    // The bundle is three levels above the executable if the path reads X.app/Contents/MacOS. If
    // the .app ending or the Contents level is missing, the executable's own folder is the answer.
    // The paths are judged as text and need not exist.
    void bundleOfAnExecutable_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("bundle");
        QTest::newRow("app bundle") << "/opt/Korvel.app/Contents/MacOS/Korvel"
                                    << "/opt/Korvel.app";
        QTest::newRow("bare executable") << "/usr/bin/korvel"
                                         << "/usr/bin";
        QTest::newRow("not Contents") << "/opt/Korvel.app/Other/MacOS/Korvel"
                                      << "/opt/Korvel.app/Other/MacOS";
        QTest::newRow("not .app") << "/opt/Korvel/Contents/MacOS/Korvel"
                                  << "/opt/Korvel/Contents/MacOS";
    }

    void bundleOfAnExecutable() {
        QFETCH(QString, executable);
        QFETCH(QString, bundle);
        QCOMPARE(Bundle::bundlePathForExecutable(executable), bundle);
    }

    void mainBundleIsTheBuiltApp() {
        const Bundle main = Bundle::main();
        // The folder comes in as a macro of the build. It is cleaned because the paths are
        // compared as text, where a leftover ".." would make the same folder look different.
        QCOMPARE(main.bundlePath(), QDir::cleanPath(QStringLiteral(KORVEL_TEST_BUNDLE_DIR)));
        QCOMPARE(main.bundleIdentifier(), std::optional<QString>(QStringLiteral("com.korvel.app")));
        QCOMPARE(main.developmentLocalization(), std::optional<QString>(QStringLiteral("en")));
        QVERIFY(main.localizations().contains(QStringLiteral("en")));
        QVERIFY(main.localizations().contains(QStringLiteral("zh-Hans")));
        QVERIFY(main.stringsTable(QStringLiteral("Localizable"), QStringLiteral("zh-Hans")));
    }

    void preferredLanguagesFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QStringList>("expected");
        // LANGUAGE wins over LANG, underscores become hyphens, and the repeated de_DE is listed
        // once.
        QTest::newRow("LANGUAGE list")
            << QByteArray("de_DE:fr:de_DE") << QByteArray("en_US.UTF-8") << QStringList{"de-DE", "fr"};
        // An empty LANGUAGE counts as not set. The encoding after the dot is cut off.
        QTest::newRow("LANG with encoding")
            << QByteArray() << QByteArray("zh_CN.UTF-8") << QStringList{"zh-CN"};
        // The C locale names no language, so there is no preference.
        QTest::newRow("C locale") << QByteArray() << QByteArray("C.UTF-8") << QStringList{};
    }

    void preferredLanguagesFromTheEnvironment() {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, expected);
        // LC_ALL takes precedence over LANG and would hide the values under test, so it is taken
        // away for the call and put back afterwards.
        const QByteArray oldAll = qgetenv("LC_ALL");
        qunsetenv("LC_ALL");
        qputenv("LANGUAGE", language);
        qputenv("LANG", lang);
        QCOMPARE(Bundle::preferredLanguages(), expected);
        qputenv("LANGUAGE", "");
        qputenv("LANG", "C.UTF-8");
        qputenv("LC_ALL", oldAll);
    }

    void preferredLocalizations_data() {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("development");
        QTest::addColumn<QStringList>("expected");
        // The names mix hyphen and underscore as folders on disk may. The results must use these
        // exact spellings, since they serve to find the folders again.
        const QStringList available{"Base", "de", "en", "zh-Hans", "zh_TW"};
        // There is no de-AT, so the region is dropped and "de" matches. The development language
        // follows as the last resort.
        QTest::newRow("region falls to language")
            << available << QStringList{"de-AT"} << "en" << QStringList{"de", "en"};
        // No folder is called zh-CN or zh. The region CN implies the simplified script, which
        // leads to zh-Hans.
        QTest::newRow("script from region")
            << available << QStringList{"zh-CN"} << "en" << QStringList{"zh-Hans", "en"};
        // Here the script is given, so dropping CN is enough. French is not available and leaves
        // no trace in the result.
        QTest::newRow("script and region")
            << available << QStringList{"zh-Hans-CN", "fr"} << "en" << QStringList{"zh-Hans", "en"};
        QTest::newRow("underscore names")
            << available << QStringList{"zh-TW"} << "en" << QStringList{"zh_TW", "en"};
        QTest::newRow("nothing matches") << available << QStringList{"ja"} << "en" << QStringList{"en"};
        QTest::newRow("no development") << available << QStringList{"ja"} << "" << QStringList{};
        // en-GB falls to "en", the second preference is "en" and so is the development language:
        // three hits, one entry.
        QTest::newRow("no duplicates")
            << available << QStringList{"en-GB", "en"} << "en" << QStringList{"en"};
    }

    void preferredLocalizations() {
        QFETCH(QStringList, available);
        QFETCH(QStringList, preferred);
        QFETCH(QString, development);
        QFETCH(QStringList, expected);
        // The data table writes "no development language" as an empty string, which the call
        // expects as an empty optional.
        const std::optional<QString> dev =
            development.isEmpty() ? std::nullopt : std::optional<QString>(development);
        QCOMPARE(Bundle::preferredLocalizations(available, preferred, dev), expected);
    }

    void localizedLookupOrder() {
        const Bundle bundle(writeLocalizedApp(PropertyList::Format::Xml));
        // LANGUAGE is changed several times on the same bundle and each change shows in the next
        // lookup, so the language must not be remembered from an earlier call.
        qputenv("LANGUAGE", "de");
        QCOMPARE(bundle.localizedString(QStringLiteral("Hello")), QStringLiteral("Hallo"));
        // A key found in no table gives the caller's default, or the key itself if there is none.
        QCOMPARE(bundle.localizedString(QStringLiteral("Missing"), QStringLiteral("Fallback")),
                 QStringLiteral("Fallback"));
        QCOMPARE(bundle.localizedString(QStringLiteral("Missing")), QStringLiteral("Missing"));
        qputenv("LANGUAGE", "fr");
        QCOMPARE(bundle.localizedString(QStringLiteral("Hello")), QStringLiteral("Bonjour"));
        // There is no Japanese table, so the development language answers.
        qputenv("LANGUAGE", "ja");
        QCOMPARE(bundle.localizedString(QStringLiteral("Hello")), QStringLiteral("Hello"));

        // A chosen language folder comes first, then the fallback folder, then the standard lookup.
        Bundle copy = bundle;
        // The folders are set on the copy while the checks below read the original: copies of a
        // bundle share this setting.
        copy.setChosenLanguageFolder(bundle.resourcePath() + QStringLiteral("/fr.lproj"));
        copy.setFallbackLanguageFolder(bundle.resourcePath() + QStringLiteral("/de.lproj"));
        QCOMPARE(bundle.localizedString(QStringLiteral("Hello")), QStringLiteral("Bonjour"));
        // The chosen French table has no "Bye", so the German fallback folder supplies it.
        QCOMPARE(bundle.localizedString(QStringLiteral("Bye")), QStringLiteral("Tschüss"));
        // Without a chosen folder the fallback folder is not used either, although it is still
        // set: "Hello" comes from English and not as "Hallo", and "Bye" ends as its own key.
        copy.setChosenLanguageFolder(std::nullopt);
        QCOMPARE(bundle.localizedString(QStringLiteral("Hello")), QStringLiteral("Hello"));
        QCOMPARE(bundle.localizedString(QStringLiteral("Bye")), QStringLiteral("Bye"));
        qputenv("LANGUAGE", "");
    }
};

QTEST_GUILESS_MAIN(tst_Bundle)
#include "tst_Bundle.moc"
