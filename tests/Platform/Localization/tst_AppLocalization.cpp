/*
 * Tests the app's language choice from the stored preference to the text shown. apply() sets the
 * language for the whole process, and lookups in the main bundle then try the chosen language's
 * table, next the development language's, and last the given default or the key itself. The tables
 * are written once and made the main bundle before the first test, and that bundle stays in place
 * for the whole run. Because the choice outlives a test, each test that depends on it applies its
 * own first.
 */
#include "Platform/Localization/AppLanguageOptions.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Localization/String+AppLanguageCode.h"

#include "Host/Bundle.h"
#include "Support/BundleWriter.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

// The main bundle is a written bundle with en (development), fr and zh-Hans tables; the system
// prefers German, which the bundle lacks, so the standard lookup answers in English.
class tst_AppLocalization : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Looks a key up without a default, so a key found in no table comes back as its own text.
    static QString text(const char* key) { return Bundle::main().localizedString(QLatin1String(key)); }

private Q_SLOTS:
    void initTestCase() {
        // The three tables use three encodings, so reading them covers UTF-8 and both byte orders
        // of UTF-16. fr and zh-Hans lack some of the English keys on purpose, to make the fallback
        // visible.
        const QString path =
            BundleWriter(m_dir.path(), QStringLiteral("Main"))
                .info(QStringLiteral("CFBundleDevelopmentRegion"), QStringLiteral("en"))
                .strings(QStringLiteral("en"),
                         {{"Hello", "Hello"},
                          {"Bye", "Bye"},
                          {"OnlyEnglish", "Only English"},
                          {"LanguageSystem", "Follow system language"}},
                         BundleWriter::Utf8, QStringLiteral("Localizable"))
                .strings(QStringLiteral("fr"), {{"Hello", "Bonjour"}, {"Bye", "Au revoir"}},
                         BundleWriter::Utf16LE, QStringLiteral("Localizable"))
                .strings(QStringLiteral("zh-Hans"), {{"Hello", "你好"}, {"LanguageSystem", "跟随系统语言"}},
                         BundleWriter::Utf16BE, QStringLiteral("Localizable"))
                .write();
        Bundle::setMainBundlePath(path);
        // Fixes the preferred language, so the results do not depend on the settings of the
        // machine running the tests.
        qputenv("LANGUAGE", "de");
    }

    void preferenceToCode_data() {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("code");
        QTest::newRow("system") << "system"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("code") << "zh-Hans"
                              << "zh-Hans";
        // The match with "system" is exact; a capital letter makes it an ordinary code that is
        // passed through.
        QTest::newRow("unchanged") << "System"
                                   << "System";
    }

    void preferenceToCode() {
        QFETCH(QString, preference);
        QFETCH(QString, code);
        // The column holds a plain string, so an empty one stands for no code.
        QCOMPARE(appLanguageCode(preference), code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    }

    void followingTheSystemIsTheStandardLookup() {
        AppLocalization::apply(std::nullopt);
        QVERIFY(!AppLocalization::currentLanguageCode());
        QCOMPARE(text("Hello"), QStringLiteral("Hello"));
        QCOMPARE(text("Missing"), QStringLiteral("Missing"));
        // Following the system still has a folder to fall back on, but no chosen one, which is
        // what separates it from an explicit choice.
        QVERIFY(Bundle::main().fallbackLanguageFolder());
        QVERIFY(!Bundle::main().chosenLanguageFolder());
    }

    void chosenLanguageThenDevelopmentLanguage() {
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        QCOMPARE(AppLocalization::currentLanguageCode(), std::optional<QString>(QStringLiteral("zh-Hans")));
        // The script code is resolved to a full locale, so zh-Hans becomes zh_CN.
        QCOMPARE(AppLocalization::currentLocale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(text("Hello"), QStringLiteral("你好"));
        // The zh-Hans table has no such key, so the English text is used before any default or the
        // key.
        QCOMPARE(text("OnlyEnglish"), QStringLiteral("Only English"));
        QCOMPARE(Bundle::main().localizedString(QStringLiteral("Missing"), QStringLiteral("Default")),
                 QStringLiteral("Default"));
        // A default-constructed option stands for following the system, and its title is itself
        // looked up in the chosen language.
        QCOMPARE(AppLanguageOptions::Option{}.title(), QStringLiteral("跟随系统语言"));

        AppLocalization::apply(QStringLiteral("fr"));
        QCOMPARE(text("Bye"), QStringLiteral("Au revoir"));
        QCOMPARE(text("OnlyEnglish"), QStringLiteral("Only English"));
    }

    void missingLanguageKeepsTheCodeOnly() {
        AppLocalization::apply(QStringLiteral("ja"));
        // The code is kept as given although there is no ja table; only the lookup falls back to
        // English.
        QCOMPARE(AppLocalization::currentLanguageCode(), std::optional<QString>(QStringLiteral("ja")));
        QVERIFY(!Bundle::main().chosenLanguageFolder());
        QCOMPARE(text("Hello"), QStringLiteral("Hello"));
    }

    void backToSystem() {
        AppLocalization::apply(QStringLiteral("fr"));
        // Confirms that French was in force, so the English text below is due to the switch back.
        QCOMPARE(text("Hello"), QStringLiteral("Bonjour"));
        AppLocalization::apply(std::nullopt);
        QCOMPARE(text("Hello"), QStringLiteral("Hello"));
        QCOMPARE(AppLocalization::currentLocale(), QLocale::system());
    }

    void codeIsReadableFromOtherThreads() {
        AppLocalization::apply(QStringLiteral("fr"));
        std::optional<QString> seen;
        std::thread reader([&] { seen = AppLocalization::currentLanguageCode(); });
        // Joining before the comparison makes the thread's write to seen visible here and keeps
        // the two from racing.
        reader.join();
        QCOMPARE(seen, std::optional<QString>(QStringLiteral("fr")));
        // Back to the system, so that the titles compared in the next test are not looked up in
        // French.
        AppLocalization::apply(std::nullopt);
    }

    void optionsAndTitles() {
        // "Base" is not a language and is left out, and the system option is put first. The others
        // come back as de, en, zh-Hans, not in the order given.
        const QList<AppLanguageOptions::Option> options =
            AppLanguageOptions::options({"Base", "zh-Hans", "en", "de"});
        QStringList ids;
        QStringList titles;
        for (const AppLanguageOptions::Option& option : options) {
            ids << option.id();
            titles << option.title();
        }
        QCOMPARE(ids, QStringList({"system", "de", "en", "zh-Hans"}));
        // Languages are titled in their own language, while the system entry uses the current one,
        // which is English here.
        QCOMPARE(titles, QStringList({"Follow system language", "Deutsch", "English", "中文（简体）"}));
        // Duplicates are kept: the system option and two times en make three.
        QCOMPARE(AppLanguageOptions::options({"en", "en"}).size(), 3);
        // A code without a known language name is shown as the code itself with a capital first
        // letter.
        QCOMPARE(AppLanguageOptions::Option{QStringLiteral("qqq")}.title(), QStringLiteral("Qqq"));
    }
};

QTEST_GUILESS_MAIN(tst_AppLocalization)
#include "tst_AppLocalization.moc"
