/*
 * Opens application bundles and desktop entries through Workspace::openApplication and checks what
 * really ran. The fixtures are shell scripts that write their arguments and working folder to
 * marker files; the tests poll these, because the program runs on its own after the call has
 * returned. Refused paths are checked by the return value and the reason in the last log line. The
 * tests share one temporary folder, so each fixture has its own name and a marker used twice is
 * removed before the launch.
 */
#include "Host/Paths.h"
#include "Host/Workspace.h"
#include "Platform/Logging/AppLog.h"

#include "Support/BundleWriter.h"
#include "Support/DesktopEntryWriter.h"
#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Opening apps for real: fixture programs record their arguments in a marker file.
class tst_Workspace : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString marker(const QString& name) const { return m_root.filePath(name + ".argv"); }

    // A shell script that writes each of its arguments on a line of its marker file, and the folder
    // it runs in beside it.
    QString writeRecorder(const QString& path, const QString& name) const {
        // printf repeats its format for each argument, so every one gets its own line. The working
        // folder is written first: once the marker holds arguments, the .cwd file is complete. The
        // paths stand in single quotes and must not contain one.
        const QString script =
            "#!/bin/sh\npwd > '" + marker(name) + ".cwd'\nprintf '%s\\n' \"$@\" > '" + marker(name) + "'\n";
        QFile file(path);
        // An empty result tells the caller that the script could not be written.
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(script.toUtf8()) < 0)
            return {};
        // Linux refuses to run a file that is still open for writing, so it is closed before
        // anyone starts it.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The arguments the fixture program named `name` recorded.
    QStringList recorded(const QString& name) const {
        QFile file(marker(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the end of the last line, and also the lone blank line printf
        // writes when there are no arguments. An empty argument therefore leaves no trace here.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Cuts off the first word of the newest matching line and keeps the rest, so a test can
    // compare level and message exactly.
    static QString lastLogLine(const QString& text) {
        const QStringList lines = logLines(text);
        return lines.isEmpty() ? QString() : lines.last().section(QLatin1Char(' '), 1);
    }

private Q_SLOTS:
    void aDesktopEntryStartsWithItsExecExpandedWithoutAShell() {
        const QString program = writeRecorder(m_root.filePath("bin/record"), "entry");
        // %U expands to nothing because no files are passed, and the quoted pair stays one
        // argument. The semicolon and $HOME arrive as plain text; a shell would have ended the
        // command at the one and replaced the other.
        const QString entry =
            DesktopEntryWriter::write(m_root.filePath("applications/record.desktop"),
                                      {{"Type", "Application"},
                                       {"Name", "Record"},
                                       {"Exec", program + " %U --flag \"two words\" ';' $HOME"}});
        QVERIFY(Workspace::openApplication(entry));
        QTRY_COMPARE_WITH_TIMEOUT(recorded("entry"), (QStringList{"--flag", "two words", ";", "$HOME"}),
                                  10000);
        QCOMPARE(lastLogLine("app.open:"), "INFO  app.open: started " + AppLog::redactedPath(entry));
    }

    // The launch reads the entry alone: links that loop in the applications folders cost it nothing.
    void fieldCodesExpandBesideLinksThatLoop_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("expected");
        // Has to be the path the test writes its entry to, since %k expands to it.
        const QString entry = Paths::userApplicationsFolder() + "/codes.desktop";
        // %i becomes two arguments, "--icon" and the icon's name.
        QTest::newRow("location, name, icon")
            << "%k %c %i" << QStringList{entry, "Codes", "--icon", "codes-icon"};
        // Nothing is opened with the program, so the file and URL codes leave no argument behind.
        QTest::newRow("no files") << "%f %F %u %U --open" << QStringList{"--open"};
        // Codes also expand within a word, and a doubled percent sign becomes one.
        QTest::newRow("inside a word")
            << "--name=%c 100%% --from=%k" << QStringList{"--name=Codes", "100%", "--from=" + entry};
        // These codes vanish, even in the middle of a word: a%zb becomes ab.
        QTest::newRow("deprecated and unknown") << "%d %D %n %N %v %m a%zb" << QStringList{"ab"};
    }

    void fieldCodesExpandBesideLinksThatLoop() {
        QFETCH(QString, exec);
        QFETCH(QStringList, expected);
        const QString folder = Paths::userApplicationsFolder();
        QVERIFY(QDir().mkpath(folder + "/sub"));
        // "loop" leads back to the folder it lies in, and "sub/up" to the parent of "sub", so a
        // scan that followed links would go round in circles. On later rows the links exist
        // already and the calls fail without harm.
        QFile::link(".", folder + "/loop");
        QFile::link("..", folder + "/sub/up");
        const QString program = writeRecorder(m_root.filePath("bin/codes"), "codes");
        const QString entry =
            DesktopEntryWriter::write(folder + "/codes.desktop", {{"Type", "Application"},
                                                                  {"Name", "Codes"},
                                                                  {"Icon", "codes-icon"},
                                                                  {"Exec", program + " " + exec}});
        // A marker left by the previous row could pass for this row's answer before the new
        // program has run.
        QFile::remove(marker("codes"));
        QVERIFY(Workspace::openApplication(entry));
        QTRY_COMPARE_WITH_TIMEOUT(recorded("codes"), expected, 10000);
    }

    // Terminal=true runs the command in the desktop's terminal; Path is the folder it starts in.
    void aTerminalEntryStartsInTheTerminalInItsFolder() {
        const QString bin = m_root.filePath("terminal-bin");
        const QString terminal = writeRecorder(bin + "/x-terminal-emulator", "terminal");
        const QByteArray path = qgetenv("PATH");
        // The recorder's folder comes first in PATH, so it is found before a terminal that is
        // really installed.
        qputenv("PATH", bin.toUtf8() + ':' + path);
        const QString work = m_root.filePath("work");
        QVERIFY(QDir().mkpath(work));
        const QString entry =
            DesktopEntryWriter::write(m_root.filePath("applications/top.desktop"), {{"Type", "Application"},
                                                                                    {"Name", "Top"},
                                                                                    {"Terminal", "true"},
                                                                                    {"Path", work},
                                                                                    {"Exec", "sh -c top"}});
        const bool opened = Workspace::openApplication(entry);
        // PATH is restored before the result is checked, as a failing QVERIFY would return and
        // leave it changed for later tests.
        qputenv("PATH", path);
        QVERIFY(opened);
        // The terminal gets "-e" and then the command, its program resolved to a full path and its
        // words kept apart.
        QTRY_COMPARE_WITH_TIMEOUT(recorded("terminal"),
                                  (QStringList{"-e", QStandardPaths::findExecutable("sh"), "-c", "top"}),
                                  10000);
        QFile cwd(marker("terminal") + ".cwd");
        QVERIFY(cwd.open(QIODevice::ReadOnly));
        // trimmed() removes the line break that pwd prints.
        QCOMPARE(QString::fromUtf8(cwd.readAll()).trimmed(), work);
        QVERIFY(terminal.startsWith(bin));
    }

    void aBundleStartsItsExecutable() {
        const QString bundle = BundleWriter(m_root.path(), "Recorder").write();
        // Replaces the bundle's executable with a recorder, so that a start can be seen.
        QVERIFY(!writeRecorder(bundle + "/Contents/MacOS/Recorder", "bundle").isEmpty());
        QVERIFY(Workspace::openApplication(bundle));
        // Waits for the file itself: recorded() returns an empty list both for a program without
        // arguments and for one that has not run.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker("bundle")), 10000);
        QCOMPARE(recorded("bundle"), QStringList());
        QCOMPARE(lastLogLine("app.open:"), "INFO  app.open: started " + AppLog::redactedPath(bundle));
    }

    void refusalsStartNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const QString root = m_root.path();
        // Makes a bundle whose Info names the given executable, and returns its path. An empty
        // QVariant stands for no name at all.
        const auto bundle = [&](const QString& name, const QVariant& executable) {
            BundleWriter writer(root, name);
            writer.info("CFBundleExecutable", executable);
            // A name that is a path gets no file: the bundle holds nothing it could name.
            if (!executable.toString().contains(u'/') && !executable.toString().contains(QLatin1String("..")))
                return writer.write();
            return writer.withoutExecutable().write();
        };
        QTest::newRow("no executable name")
            << bundle("Unnamed", QVariant()) << "the executable name is empty or a path";
        QTest::newRow("parent folder")
            << bundle("Parent", "../x") << "the executable name is empty or a path";
        QTest::newRow("absolute") << bundle("Absolute", "/bin/sh")
                                  << "the executable name is empty or a path";
        QTest::newRow("dots") << bundle("Dots", "..") << "the executable name is empty or a path";
        // The name is valid and the file runs, but it is a link to /bin/true: where the link leads
        // decides, not where it lies.
        const QString link = bundle("Link", "Link");
        QFile::remove(link + "/Contents/MacOS/Link");
        QFile::link("/bin/true", link + "/Contents/MacOS/Link");
        QTest::newRow("link out of the bundle") << link << "the executable lies outside the bundle";
        const QString plain = bundle("Plain", "Plain");
        // The file stays in place and only loses its execute permission, which separates this
        // reason from a missing executable.
        QFile::setPermissions(plain + "/Contents/MacOS/Plain", QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("not executable") << plain << "the executable is not an executable file";
        QTest::newRow("missing executable")
            << BundleWriter(root, "Missing").withoutExecutable().write() << "the executable is missing";
        // No bundle was ever written at this path.
        QTest::newRow("deleted bundle") << root + "/Deleted.app"
                                        << "not an application bundle";
        const QString entries = root + "/refused";
        // The quote is opened and not closed, so the end of the last word is unknown.
        QTest::newRow("unbalanced quotes")
            << DesktopEntryWriter::write(entries + "/quotes.desktop",
                                         {{"Type", "Application"}, {"Name", "Q"}, {"Exec", "true \"one"}})
            << "its Exec cannot be split into words";
        QTest::newRow("no Exec") << DesktopEntryWriter::write(entries + "/noexec.desktop",
                                                              {{"Type", "Application"}, {"Name", "N"}})
                                 << "it has no Exec";
        QTest::newRow("missing program")
            << DesktopEntryWriter::write(
                   entries + "/missing.desktop",
                   {{"Type", "Application"}, {"Name", "M"}, {"Exec", "korvel-no-such-program"}})
            << "not an application whose program is installed";
        // "true" exists, but the program named by TryExec has to be installed as well.
        QTest::newRow("missing TryExec")
            << DesktopEntryWriter::write(entries + "/tryexec.desktop", {{"Type", "Application"},
                                                                        {"Name", "T"},
                                                                        {"TryExec", "korvel-no-such-program"},
                                                                        {"Exec", "true"}})
            << "not an application whose program is installed";
        // The Exec line would work; the type alone leads to the refusal.
        QTest::newRow("a link") << DesktopEntryWriter::write(
                                       entries + "/link.desktop",
                                       {{"Type", "Link"}, {"Name", "L"}, {"Exec", "true"}})
                                << "not an application whose program is installed";
        // Complete and runnable apart from Hidden, which has its own reason in the log.
        QTest::newRow("hidden") << DesktopEntryWriter::write(entries + "/hidden.desktop",
                                                             {{"Type", "Application"},
                                                              {"Name", "H"},
                                                              {"Hidden", "true"},
                                                              {"Exec", "true"}})
                                << "the entry is hidden";
        QTest::newRow("not a desktop entry")
            << DesktopEntryWriter::writeRaw(entries + "/garbage.desktop", "garbage") << "not a desktop entry";
        QTest::newRow("deleted entry") << entries + "/deleted.desktop"
                                       << "the file cannot be read";
    }

    void refusalsStartNothing() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // An empty path means that the fixture could not be written, which would otherwise look
        // like a refusal.
        QVERIFY(!path.isEmpty());
        QVERIFY(!Workspace::openApplication(path));
        // The whole line is compared, so a refusal for a different reason fails the test too. The
        // path appears in the log in its redacted form.
        QCOMPARE(lastLogLine("app.open:"),
                 "ERROR app.open: refused " + AppLog::redactedPath(path) + ": " + reason);
    }
};

QTEST_GUILESS_MAIN(tst_Workspace)
#include "tst_Workspace.moc"
