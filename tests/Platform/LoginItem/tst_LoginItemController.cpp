/*
 * Switches a login item on and off through LoginItemController and checks the desktop entry on
 * disk, the state the controller reports and the lines it logs. The tests choose the entry path,
 * program and name of the LoginItemService, so entries are written to temporary folders and not to
 * the user's own autostart folder. The last tests call the service directly and look at how a
 * program path is written into the Exec line.
 */
#include "Platform/LoginItem/LoginItemController.h"
#include "Support/LogText.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_LoginItemController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switchingOnAndOffWritesAndRemovesTheEntry() {
        QTemporaryDir dir;
        const QString entry = dir.filePath(QStringLiteral("autostart/com.korvel.app.desktop"));
        // The autostart folder does not exist yet, so registering has to create it as well.
        LoginItemController controller(
            LoginItemService(entry, QStringLiteral("/opt/Korvel.app/Contents/MacOS/Korvel"),
                             QStringLiteral("Korvel")),
            true);
        QVERIFY(!controller.isEnabled());

        controller.setEnabled(true);
        QVERIFY(QFile::exists(entry));
        QVERIFY(controller.isEnabled());
        QVERIFY(!controller.needsApproval());
        // A change logs its own result and the status that follows from it. Searching with the
        // newline makes sure that the status is the whole rest of the line.
        QString log = logText();
        QVERIFY(log.contains(QStringLiteral("INFO  loginItem: register ok\n")));
        QVERIFY(log.contains(QStringLiteral("INFO  loginItem: status=enabled\n")));

        controller.setEnabled(false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!controller.isEnabled());
        // Read again, since the first copy was taken before the entry was removed.
        log = logText();
        QVERIFY(log.contains(QStringLiteral("INFO  loginItem: unregister ok\n")));
        QVERIFY(log.contains(QStringLiteral("INFO  loginItem: status=notRegistered\n")));
    }

    void refusedChangeSpringsBack() {
        QTemporaryDir dir;
        // A plain file where the folder should be makes writing the entry fail.
        const QString blocker = dir.filePath(QStringLiteral("autostart"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        LoginItemController controller(LoginItemService(blocker + QStringLiteral("/k.desktop"),
                                                        QStringLiteral("/x/Korvel"), QStringLiteral("K")),
                                       true);
        QSignalSpy spy(&controller, &LoginItemController::isEnabledChanged);
        controller.setEnabled(true);
        QVERIFY(!controller.isEnabled());
        // isEnabled() is false before and after, yet the signal has to come: it tells a switch
        // that has already moved to read the value again.
        QVERIFY(spy.count() >= 1);
        QVERIFY(logText().contains(QStringLiteral("ERROR loginItem.setEnabled(true): ")));
    }

    void notABundleRefusesToRegister() {
        QTemporaryDir dir;
        const QString entry = dir.filePath(QStringLiteral("k.desktop"));
        // With false as the last argument the controller takes the program as not being an app
        // bundle. It then logs an error and writes nothing, although the folder is writable.
        LoginItemController controller(
            LoginItemService(entry, QStringLiteral("/x/Korvel"), QStringLiteral("K")), false);
        controller.setEnabled(true);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(logText().contains(QStringLiteral("ERROR loginItem: 非 App bundle，无法注册登录项")));
    }

    void entryOfAnotherProgramIsNotOurs() {
        QTemporaryDir dir;
        const QString entry = dir.filePath(QStringLiteral("k.desktop"));
        QString error;
        // Registers another program under the same entry path. The file then exists, but
        // isEnabled() also depends on the program named in it.
        QVERIFY(LoginItemService(entry, QStringLiteral("/other/Korvel"), QStringLiteral("K"))
                    .registerItem(&error));
        LoginItemController controller(
            LoginItemService(entry, QStringLiteral("/x/Korvel"), QStringLiteral("K")), true);
        QVERIFY(!controller.isEnabled());
    }

    // The Exec line must give the desktop session exactly one argument, the program path, whatever
    // characters it holds. The session's parser is emulated by the shell-free rules: unescape the
    // string, then split the quoted argument.
    void execLineCarriesAnyPathAsOneArgument_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << QStringLiteral("/opt/Korvel.app/Contents/MacOS/Korvel");
        QTest::newRow("blank") << QStringLiteral("/home/a b/Korvel.app/Contents/MacOS/Korvel");
        // The quote would end the argument early, and the dollar sign and backticks have a special
        // meaning within quotes.
        QTest::newRow("quote and dollar") << QStringLiteral("/tmp/x\"; touch /tmp/pwned; \"$HOME`id`/Korvel");
        // Here the backslash would be read as an escape and %u as a field code.
        QTest::newRow("backslash and percent") << QStringLiteral("/tmp/a\\b%u/Korvel");
    }

    void execLineCarriesAnyPathAsOneArgument() {
        QFETCH(QString, program);
        const QString exec = LoginItemService::execLine(program);
        QVERIFY(exec.startsWith(QLatin1Char('"')) && exec.endsWith(QLatin1Char('"')));
        // String-level unescaping: "\\" becomes "\".
        QString value;
        // The two rounds have to run in this order, the reverse of how the line is built. Four
        // backslashes become two here and one in the second round. A backslash without a second
        // one after it is kept.
        for (int i = 0; i < exec.size(); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('\\'))
                ++i;
            value += exec[i];
        }
        // Quoted-argument unescaping and field codes.
        QString argument;
        // Leaves out the enclosing quotes. Reading one character ahead stays in range, because the
        // closing quote follows the last one visited.
        for (int i = 1; i < value.size() - 1; ++i) {
            const QChar c = value[i];
            // An escaped quote is consumed together with its backslash below, so one met here is
            // bare.
            if (c == QLatin1Char('"'))
                QFAIL("unescaped quote ends the argument early");
            if (c == QLatin1Char('\\'))
                argument += value[++i];
            else if (c == QLatin1Char('%') && value[i + 1] == QLatin1Char('%'))
                argument += value[++i];
            else
                argument += c;
        }
        QCOMPARE(argument, program);
    }

    void execLineRefusesControlCharacters() {
        // A newline would end the Exec line and let the rest of the path add a key of its own, so
        // no line is produced.
        QVERIFY(LoginItemService::execLine(QStringLiteral("/tmp/a\nExec=/bin/evil")).isEmpty());
        QString error;
        QTemporaryDir dir;
        LoginItemService service(dir.filePath(QStringLiteral("k.desktop")), QStringLiteral("/a\n/b"),
                                 QStringLiteral("K"));
        // The refusal reaches the caller as false together with an error text.
        QVERIFY(!service.registerItem(&error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LoginItemController)
#include "tst_LoginItemController.moc"
