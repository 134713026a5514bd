// The desktop picture as GNOME keeps it, answered by the gsettings tool from a key file of the
// test's own, as the session's settings backend would.
#include "Host/DesktopPicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Each case writes the settings it needs, then asks for the picture and compares the file path.
// The temporary folder holds both the pictures and the settings.
class tst_DesktopPicture : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // The content is no real image: the lookup is about which file is named and whether it is
    // there, not about decoding it.
    QString picture(const QString& name) {
        const QString path = m_home.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("picture");
        return path;
    }

    // Replaces the whole key file, so nothing from an earlier row remains. Both texts are filled
    // in by one arg call, so a percent sign inside a value, as in an encoded URL, is not mistaken
    // for a place marker.
    void setSettings(const QString& interface, const QString& background) {
        QDir().mkpath(m_home.filePath(QStringLiteral("glib-2.0/settings")));
        QFile file(m_home.filePath(QStringLiteral("glib-2.0/settings/keyfile")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[org/gnome/desktop/interface]\n%1\n[org/gnome/desktop/background]\n%2\n")
                       .arg(interface, background)
                       .toUtf8());
    }

private Q_SLOTS:
    void initTestCase() {
        // Set before any lookup, because the gsettings process inherits this environment. The
        // keyfile backend reads glib-2.0/settings/keyfile below XDG_CONFIG_HOME, which is where
        // setSettings writes.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas");
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
    }

    // In the dark style the dark picture is the desktop's, where there is one.
    void theDarkStyleReadsTheDarkPicture_data() {
        QTest::addColumn<QString>("colorScheme");
        QTest::addColumn<QString>("darkPicture");
        QTest::addColumn<QString>("expected");
        const QString light = QUrl::fromLocalFile(picture(QStringLiteral("light.png"))).toString();
        const QString dark = QUrl::fromLocalFile(picture(QStringLiteral("dark.png"))).toString();
        // This file is named but never created.
        const QString missing =
            QUrl::fromLocalFile(m_home.filePath(QStringLiteral("missing.png"))).toString();
        QTest::newRow("default style") << "default" << dark << "light.png";
        QTest::newRow("light style") << "prefer-light" << dark << "light.png";
        QTest::newRow("dark style") << "prefer-dark" << dark << "dark.png";
        // An empty dark picture means none is set, so the light one applies.
        QTest::newRow("dark style, no dark picture") << "prefer-dark"
                                                     << ""
                                                     << "light.png";
        QTest::newRow("dark style, the dark picture gone") << "prefer-dark" << missing << "light.png";
        // The setting may also hold a path without the file scheme.
        QTest::newRow("a plain path")
            << "prefer-dark" << m_home.filePath(QStringLiteral("dark.png")) << "dark.png";
    }
    void theDarkStyleReadsTheDarkPicture() {
        QFETCH(QString, colorScheme);
        QFETCH(QString, darkPicture);
        QFETCH(QString, expected);
        const QString light = QUrl::fromLocalFile(m_home.filePath(QStringLiteral("light.png"))).toString();
        // Values in the key file are in GVariant text form, hence the single quotes around the
        // strings.
        setSettings(QStringLiteral("color-scheme='%1'").arg(colorScheme),
                    QStringLiteral("picture-uri='%1'\npicture-uri-dark='%2'").arg(light, darkPicture));
        QCOMPARE(DesktopPicture::imageFile(), std::optional<QString>(m_home.filePath(expected)));
    }

    void noPictureWithoutAReadableFile() {
        // Both candidates fall out: the dark picture is empty and the light one's file does not
        // exist.
        setSettings(QStringLiteral("color-scheme='prefer-dark'"),
                    QStringLiteral("picture-uri='file:///no/such.png'\npicture-uri-dark=''"));
        QCOMPARE(DesktopPicture::imageFile(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_DesktopPicture)
#include "tst_DesktopPicture.moc"
