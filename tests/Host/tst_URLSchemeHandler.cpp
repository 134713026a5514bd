/*
 * Checks how the URL scheme is registered through a desktop entry: quoting the executable's path
 * for the Exec line, filling it into a template, and writing the result into a folder only when it
 * differs. The last test reads the bundled template itself, since desktopEntry() depends on its
 * placeholder.
 */
#include "Host/URLSchemeHandler.h"
#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_URLSchemeHandler : public QObject {
    Q_OBJECT

    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Identifies the file behind a path, so a test can tell a replaced file from an untouched one.
    // Zero stands for a file that cannot be read.
    static ino_t inode(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }

private Q_SLOTS:
    void execArgument_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << QStringLiteral("/opt/Korvel.app/Contents/MacOS/Korvel")
                               << QStringLiteral("/opt/Korvel.app/Contents/MacOS/Korvel");
        QTest::newRow("space") << QStringLiteral("/home/a b/Korvel")
                               << QStringLiteral("\"/home/a b/Korvel\"");
        // Two layers of escaping: quoting puts one backslash before the dollar and the quote, and
        // the entry's string format doubles it, so $ becomes \\$ in the file.
        QTest::newRow("dollar and quote")
            << QStringLiteral("/x/$HOME\"q/K") << QStringLiteral("\"/x/\\\\$HOME\\\\\"q/K\"");
        // The same two layers turn one backslash into two and then four.
        QTest::newRow("backslash") << QStringLiteral("/x\\y/K") << QStringLiteral("\"/x\\\\\\\\y/K\"");
        // A percent sign starts a field code and is doubled, but needs no quotes.
        QTest::newRow("percent") << QStringLiteral("/x/100%/K") << QStringLiteral("/x/100%%/K");
        // A hash needs the quotes but no backslash.
        QTest::newRow("hash") << QStringLiteral("/x/#1/K") << QStringLiteral("\"/x/#1/K\"");
    }
    void execArgument() {
        QFETCH(QString, path);
        QTEST(URLSchemeHandler::execArgument(path), "argument");
    }

    void entryNamesTheExecutableAndTheScheme() {
        // Only the placeholder is replaced; %u stays for the launcher, which puts the URL there.
        const QString entry = URLSchemeHandler::desktopEntry(
            QStringLiteral("[Desktop Entry]\nExec=@EXEC@ %u\nMimeType=x-scheme-handler/korvel-dock;\n"),
            QStringLiteral("/a b/Korvel"));
        QCOMPARE(entry,
                 QStringLiteral(
                     "[Desktop Entry]\nExec=\"/a b/Korvel\" %u\nMimeType=x-scheme-handler/korvel-dock;\n"));
    }

    void installWritesOnlyWhenTheEntryDiffers() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("applications"));
        const QString path = QDir(folder).filePath(QStringLiteral("k.desktop"));
        QVERIFY(URLSchemeHandler::install(QStringLiteral("one"), folder, QStringLiteral("k.desktop")));
        QCOMPARE(read(path), QByteArray("one"));
        const ino_t first = inode(path);
        QVERIFY(URLSchemeHandler::install(QStringLiteral("one"), folder, QStringLiteral("k.desktop")));
        // Equal contents leave the same inode: the file was not written anew.
        QCOMPARE(inode(path), first);
        // A changed entry replaces the file as a whole (a new file renamed over the old one).
        QVERIFY(URLSchemeHandler::install(QStringLiteral("two"), folder, QStringLiteral("k.desktop")));
        QCOMPARE(read(path), QByteArray("two"));
        // The old file still exists while the new one is written, so the two cannot share an inode
        // number.
        QVERIFY(inode(path) != first);
    }

    void unwritableFolderIsLogged() {
        QTemporaryDir dir;
        // A plain file in the folder's place makes the write fail for root too, which missing
        // permissions would not.
        const QString blocker = dir.filePath(QStringLiteral("applications"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!URLSchemeHandler::install(QStringLiteral("one"), blocker, QStringLiteral("k.desktop")));
        QCOMPARE(logLines(QStringLiteral("ERROR urlScheme: cannot write")).size(), 1);
    }

    void bundledTemplateIsAValidSchemeEntry() {
        QFile file(QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/Resources/com.korvel.app.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        // The line breaks on both sides make this match a whole line.
        QVERIFY(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/korvel-dock;\n")));
        QVERIFY(text.contains(QStringLiteral("\nExec=@EXEC@ %u\n")));
    }
};

QTEST_GUILESS_MAIN(tst_URLSchemeHandler)
#include "tst_URLSchemeHandler.moc"
