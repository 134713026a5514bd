/*
 * Tests how the application configuration is read from a bundle's property list. Most cases go
 * through load(), which writes a fresh bundle holding the given keys, opens it and returns the
 * parsed AppConfig for field-by-field comparison. They cover trimming, fallbacks for unusable
 * values, the channel names and both list formats. The last two cases bypass that helper, one with
 * a corrupt list and one with the test program's own bundle.
 */
#include "Platform/Config/AppConfig.h"

#include "Host/Bundle.h"
#include "Support/BundleWriter.h"

#include <QTemporaryDir>
#include <QTest>

class tst_AppConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    AppConfig load(const QVariantMap& info, PropertyList::Format format = PropertyList::Format::Xml) {
        // The counter gives each call its own bundle name (Config1, Config2 and so on) within the
        // shared temporary directory, so a later load in the same run does not pick up keys
        // written by an earlier one.
        BundleWriter writer(m_dir.path(), QStringLiteral("Config%1").arg(++m_count));
        writer.infoFormat(format);
        for (auto it = info.cbegin(); it != info.cend(); ++it)
            writer.info(it.key(), it.value());
        return AppConfig::load(Bundle(writer.write()));
    }

private Q_SLOTS:
    void fullConfiguration_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("xml") << int(PropertyList::Format::Xml);
        QTest::newRow("binary") << int(PropertyList::Format::Binary);
    }

    void fullConfiguration() {
        QFETCH(int, format);
        // Several values carry blanks, tabs or line breaks around them. They are trimmed before
        // use: " 2.1\n" becomes "2.1", and "\t direct \n" still selects the direct channel.
        const AppConfig config = load({{"CFBundleShortVersionString", " 2.1\n"},
                                       {"CFBundleVersion", "57"},
                                       {"DISTRIBUTION_CHANNEL", "\t direct \n"},
                                       {"APP_PROJECT_URL", "https://korvel.app"},
                                       {"APP_LEGAL_TERMS_URL", "https://korvel.app/terms"},
                                       {"APP_LEGAL_PRIVACY_URL", " https://korvel.app/privacy "},
                                       {"APP_SUPPORT_EMAIL", "support@korvel.app"},
                                       {"APP_STORE_ID", "123456"}},
                                      PropertyList::Format(format));
        QCOMPARE(config.version, QStringLiteral("2.1"));
        QCOMPARE(config.build, QStringLiteral("57"));
        QCOMPARE(config.displayVersion(), QStringLiteral("2.1 (57)"));
        QCOMPARE(config.distributionChannel, DistributionChannel::direct);
        QCOMPARE(config.projectURL, std::optional<QUrl>(QUrl(QStringLiteral("https://korvel.app"))));
        QCOMPARE(config.termsURL, std::optional<QUrl>(QUrl(QStringLiteral("https://korvel.app/terms"))));
        QCOMPARE(config.privacyURL, std::optional<QUrl>(QUrl(QStringLiteral("https://korvel.app/privacy"))));
        QCOMPARE(config.supportEmail, std::optional<QString>(QStringLiteral("support@korvel.app")));
        QCOMPARE(config.appStoreID, std::optional<QString>(QStringLiteral("123456")));
    }

    void missingAndOddValues() {
        // Apart from APP_PROJECT_URL, which is left out, the keys are present but unusable: blank
        // text, a channel in the wrong case, a malformed URL, or a number where text is expected.
        const AppConfig config = load({{"CFBundleShortVersionString", " \n\t"},
                                       {"CFBundleVersion", ""},
                                       {"DISTRIBUTION_CHANNEL", "Direct"},
                                       {"APP_LEGAL_TERMS_URL", "http://exa mple.com/%zz"},
                                       {"APP_LEGAL_PRIVACY_URL", qlonglong(5)},
                                       {"APP_SUPPORT_EMAIL", "   "},
                                       {"APP_STORE_ID", qlonglong(123456)}});
        QCOMPARE(config.version, QStringLiteral("\u2014"));
        QCOMPARE(config.build, QString());
        // With an empty build there are no brackets after the version, unlike "2.1 (57)" above.
        // The dash alone is shown.
        QCOMPARE(config.displayVersion(), QStringLiteral("\u2014"));
        QCOMPARE(config.distributionChannel, DistributionChannel::appStore);
        QVERIFY(!config.projectURL);
        QVERIFY(!config.termsURL);
        QVERIFY(!config.privacyURL);
        QVERIFY(!config.supportEmail);
        // A numeric 123456 is not converted to text, although the string "123456" is accepted in
        // the full configuration.
        QVERIFY(!config.appStoreID);
    }

    void channel_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("channel");
        QTest::newRow("direct") << QVariant("direct") << int(DistributionChannel::direct);
        QTest::newRow("appStore") << QVariant("appStore") << int(DistributionChannel::appStore);
        QTest::newRow("other case") << QVariant("DIRECT") << int(DistributionChannel::appStore);
        QTest::newRow("unknown") << QVariant("beta") << int(DistributionChannel::appStore);
        QTest::newRow("not a string") << QVariant(true) << int(DistributionChannel::appStore);
        // Anything but an exact "direct" falls back to the App Store channel, and so does having
        // no value at all.
        QTest::newRow("missing") << QVariant() << int(DistributionChannel::appStore);
    }

    void channel() {
        QFETCH(QVariant, value);
        QFETCH(int, channel);
        QCOMPARE(load({{"DISTRIBUTION_CHANNEL", value}}).distributionChannel, DistributionChannel(channel));
    }

    void corruptInfoPlistGivesDefaults() {
        // The content starts with the signature of a binary property list but has no valid body,
        // so it is recognisable as that format and still cannot be parsed.
        const QString path =
            BundleWriter(m_dir.path(), QStringLiteral("Corrupt")).rawInfoPlist("bplist00garbage").write();
        const AppConfig config = AppConfig::load(Bundle(path));
        // An unreadable list has to give the same result as a readable one without any of the
        // configuration keys, so all fields are compared at once.
        QCOMPARE(config, load({{"CFBundleIdentifier", QVariant()}}));
        QCOMPARE(config.version, QStringLiteral("\u2014"));
    }

    void builtBundleCarriesTheBuildValues() {
        // Reads the bundle this test runs from. The expected values come from the build, so
        // changing the version, build number or channel there means changing them here too.
        const AppConfig config = AppConfig::load(Bundle::main());
        QCOMPARE(config.version, QStringLiteral("1.0.0"));
        QCOMPARE(config.build, QStringLiteral("1"));
        QCOMPARE(config.distributionChannel, DistributionChannel::direct);
        QVERIFY(config.termsURL);
        QVERIFY(!config.appStoreID);
    }
};

QTEST_GUILESS_MAIN(tst_AppConfig)
#include "tst_AppConfig.moc"
