/*
 * Builds a tree of desktop files, icon themes and broken files in a temporary folder, scans it,
 * and compares the apps found with fixed lists and with GIO's own answer. initTestCase() writes
 * the tree once and the tests share it, so a test that adds an entry has to take it away again.
 * Before each test, init() sets the environment to German and clears the in-app language. The XDG
 * variables must be in place before GLib is first used, since GIO derives its folders from them.
 */
#include "Features/Launcher/Application/Scanning/AppChangeClassifier.h"
#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Features/Launcher/Presentation/Controllers/LauncherCatalogSettings.h"
#include "Host/DesktopEntry.h"
#include "Host/IconTheme.h"
#include "Host/Workspace.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Logging/AppLog.h"

#include "Support/DesktopEntryWriter.h"
#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstdio>
#include <sys/time.h>
#include <unistd.h>

using Keys = DesktopEntryWriter::Keys;

// Desktop entries in a user folder and two system data folders, read as GIO reads them: visibility
// rules, shadowing by desktop file ID, names in the launcher's languages, icons left undecoded.
class tst_AppScannerDesktopEntries : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // These three are the folders GIO derives from the XDG variables, each data folder plus
    // "applications", so the scanner and GIO read the same files.
    QString m_user;
    QString m_system;
    QString m_second;
    QString m_iconPath;

    // The extra keys go after the three basic ones, so a caller can give a key again, as
    // quotes.desktop does with Exec. The program "true" is one that exists, which keeps an entry
    // from being dropped for a missing executable.
    static Keys app(const QString& name, Keys more = {}) {
        Keys keys{{"Type", "Application"}, {"Name", name}, {"Exec", "true"}};
        return keys + more;
    }

    QString user(const QString& file) const { return m_user + u'/' + file; }
    QString system(const QString& file) const { return m_system + u'/' + file; }
    // The order is the precedence: an entry in an earlier folder shadows those with the same ID in
    // later ones.
    QStringList searchPaths() const { return {m_user, m_system, m_second}; }

    // The added one skips the slash after the root, so root must not end in a slash:
    // "/t/user/a.desktop" with root "/t" gives "user/a.desktop".
    static QString relative(const QString& path, const QString& root) { return path.mid(root.size() + 1); }

    // "name id path" for each app of a scan, in scan order.
    QStringList scanned() const {
        // The identifier is the desktop file ID without its suffix, with subfolders joined by a
        // hyphen, so "kde/sub.desktop" shows as "kde-sub". A missing one would show as "-".
        QStringList found;
        for (const AppInfo& app : AppScanner::scan(searchPaths()))
            found << app.name + " " + app.bundleIdentifier.value_or("-") + " " +
                         relative(app.url, m_root.path());
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        // GLib reads these once, at its first use.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qputenv("XDG_DATA_HOME", m_root.filePath("user").toUtf8());
        // The colon-separated list is in order of precedence too, and has to agree with
        // searchPaths().
        qputenv("XDG_DATA_DIRS", (m_root.filePath("system") + ':' + m_root.filePath("second")).toUtf8());
        m_user = m_root.filePath("user/applications");
        m_system = m_root.filePath("system/applications");
        m_second = m_root.filePath("second/applications");

        m_iconPath = m_root.filePath("icons/plain.png");
        QVERIFY(QDir().mkpath(m_root.filePath("icons")));
        // Red for now: a later test overwrites this file in blue to find out when the pixels are
        // read.
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(m_iconPath));

        // A failed QVERIFY by default returns only from the lambda, so the failure is recorded but
        // the set-up goes on with the next file.
        const auto write = [](const QString& path, const Keys& keys) {
            QVERIFY(!DesktopEntryWriter::write(path, keys).isEmpty());
        };
        write(user("plain.desktop"), app("Plain", {{"Icon", m_iconPath}}));
        write(system("plain.desktop"), app("System Plain"));
        write(user("shadow.desktop"), app("User Shadow"));
        write(system("shadow.desktop"), app("System Shadow"));
        // Hidden=true counts as deleted, so the user's entry also suppresses the system's entry
        // with the same ID, and neither "Gone" is expected in a scan.
        write(user("gone.desktop"), app("Gone", {{"Hidden", "true"}}));
        write(system("gone.desktop"), app("Gone"));
        write(system("nodisplay.desktop"), app("No Display", {{"NoDisplay", "true"}}));
        write(system("hidden.desktop"), app("Hidden", {{"Hidden", "true"}}));
        // The current desktop is GNOME, so this entry is left out, the next one is shown because
        // GNOME is in its list, and the one after is left out by NotShowIn.
        write(system("kde.desktop"), app("KDE Only", {{"OnlyShowIn", "KDE;"}}));
        write(system("gnome.desktop"), app("GNOME Only", {{"OnlyShowIn", "KDE;GNOME;"}}));
        write(system("notgnome.desktop"), app("Not GNOME", {{"NotShowIn", "GNOME;"}}));
        // TryExec decides although Exec could run: a program that cannot be found hides the entry.
        write(system("tryexec.desktop"), app("Try Exec", {{"TryExec", "korvel-no-such-program"}}));
        write(
            system("noexec.desktop"),
            Keys{{"Type", "Application"}, {"Name", "No Program"}, {"Exec", "korvel-no-such-program --flag"}});
        // Only entries of type Application are apps; a link is left out, and without a log line.
        write(system("link.desktop"),
              Keys{{"Type", "Link"}, {"Name", "A Link"}, {"URL", "https://example.com"}});
        write(system("localized.desktop"),
              app("Localized",
                  {{"Name[de]", "Lokalisiert"}, {"Name[zh_CN]", "本地化"}, {"Name[zh_TW]", "本地化繁"}}));
        // This gets the ID "kde-sub", the same as the flat "kde-sub.desktop" in the second folder,
        // which it therefore shadows.
        write(system("kde/sub.desktop"), app("Sub Folder"));
        write(system("settings.desktop"), app("Settings Panel", {{"Categories", "GTK;Settings;"}}));
        // It has a system category but lies in the user's folder, so it must not count as a system
        // app, unlike the settings entry above.
        write(user("tool.desktop"), app("User Tool", {{"Categories", "System;"}}));
        // The scan trims the spaces and drops the ".app" ending, so the name expected is "Spaced".
        write(system("spaced.desktop"), app("  Spaced.app  "));
        // Shown, though it cannot be opened: the launcher refuses it with a log line instead.
        write(system("quotes.desktop"), app("Unbalanced", {{"Exec", "true \"one"}}));
        // The second data folder: its entries with an ID already taken are shadowed.
        write(m_second + "/plain.desktop", app("Second Plain"));
        write(m_second + "/kde-sub.desktop", app("Flat Sub"));
        write(m_second + "/other.desktop", app("Other"));

        // Three ways to be malformed follow: text that is no key file, a name that is not UTF-8,
        // and a key file without the [Desktop Entry] group.
        QVERIFY(
            !DesktopEntryWriter::writeRaw(system("malformed.desktop"), "this is not a key file\n").isEmpty());
        QVERIFY(!DesktopEntryWriter::writeRaw(system("latin1.desktop"),
                                              "[Desktop Entry]\nType=Application\nName=Caf\xe9\nExec=true\n")
                     .isEmpty());
        QVERIFY(
            !DesktopEntryWriter::writeRaw(system("nogroup.desktop"), "[Other]\nType=Application\nName=X\n")
                 .isEmpty());
        QByteArray huge = "[Desktop Entry]\nType=Application\nName=Huge\nExec=true\n";
        // 10 << 20 is 10485760 bytes of padding, so the file with its keys is larger than 10 MiB.
        // It is otherwise well formed, and the scan reports it as unreadable, not as malformed.
        huge += "X-Padding=" + QByteArray(10 << 20, 'x') + '\n';
        QVERIFY(!DesktopEntryWriter::writeRaw(system("huge.desktop"), huge).isEmpty());
        // Each link points to the other, so opening either one fails and both are reported as
        // unreadable.
        QVERIFY(QFile::link(system("loop-b.desktop"), system("loop-a.desktop")));
        QVERIFY(QFile::link(system("loop-a.desktop"), system("loop-b.desktop")));
        // A folder link back to its own ancestor: a walk that followed it would meet the same
        // entries again under "kde/loop/". The expected lists contain no such path.
        QVERIFY(QFile::link(m_system, system("kde/loop")));
        // A file without the .desktop suffix is neither listed nor logged.
        QVERIFY(!DesktopEntryWriter::writeRaw(system("mimeinfo.cache"), "[MIME Cache]\n").isEmpty());
        writeIconThemes();
    }

    // Two themes in the first system data folder: "Fixture", the current one, inherits "hicolor".
    void writeIconThemes() {
        // Qt Test also runs this as a test of its own, being a private slot without parameters, so
        // its steps have to bear being repeated.
        const QString icons = m_root.filePath("system/icons");
        // The scalable folder serves sizes from 1 to 256, and its upper bound is what the size of
        // a vector icon is later compared with.
        QVERIFY(!DesktopEntryWriter::writeRaw(
                     icons + "/hicolor/index.theme",
                     "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n"
                     "[48x48/apps]\nSize=48\nType=Threshold\n"
                     "[scalable/apps]\nSize=128\nMinSize=1\nMaxSize=256\nType=Scalable\n")
                     .isEmpty());
        // Size 32 at scale 2 means files of 64 x 64 pixels, the size that "korvel-both" is
        // expected to report.
        QVERIFY(!DesktopEntryWriter::writeRaw(icons + "/Fixture/index.theme",
                                              "[Icon Theme]\nName=Fixture\nInherits=hicolor\n"
                                              "Directories=32x32@2/apps\n[32x32@2/apps]\nSize=32\nScale=2\n")
                     .isEmpty());
        // The vector files are green and the bitmaps white, so the colour of one pixel tells which
        // file an icon was drawn from.
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                               "<rect width='16' height='16' fill='#00ff00'/></svg>";
        QVERIFY(
            !DesktopEntryWriter::writeRaw(icons + "/hicolor/scalable/apps/korvel-vector.svg", svg).isEmpty());
        // "korvel-both" is here as an SVG and in Fixture as a PNG, to show that the first theme of
        // the chain decides, not the larger size.
        QVERIFY(
            !DesktopEntryWriter::writeRaw(icons + "/hicolor/scalable/apps/korvel-both.svg", svg).isEmpty());
        QImage white(48, 48, QImage::Format_ARGB32);
        white.fill(Qt::white);
        // QImage::save() does not create folders, so they have to exist first.
        QVERIFY(QDir().mkpath(icons + "/hicolor/48x48/apps"));
        QVERIFY(white.save(icons + "/hicolor/48x48/apps/korvel-vector.png"));
        QVERIFY(QDir().mkpath(icons + "/Fixture/32x32@2/apps"));
        QVERIFY(white.scaled(64, 64).save(icons + "/Fixture/32x32@2/apps/korvel-both.png"));
        // The theme is set on the shared instance, so it holds for the scans of all the tests that
        // follow.
        IconTheme::shared().setThemeName("Fixture");
        const auto write = [](const QString& path, const Keys& keys) {
            QVERIFY(!DesktopEntryWriter::write(path, keys).isEmpty());
        };
        write(m_second + "/vector.desktop", app("Vector", {{"Icon", "korvel-vector"}}));
        // An Icon value with a file suffix is not a proper theme name, but it has to resolve to
        // the same file as "korvel-vector".
        write(m_second + "/slip.desktop", app("Slip", {{"Icon", "korvel-vector.svg"}}));
        write(m_second + "/both.desktop", app("Both", {{"Icon", "korvel-both"}}));
        write(m_second + "/unknown.desktop", app("Unknown", {{"Icon", "korvel-no-such-icon"}}));
        // The PNG signature is right and the rest is junk, so a look at the first bytes alone
        // would take it for an image.
        QVERIFY(
            !DesktopEntryWriter::writeRaw(m_root.filePath("icons/corrupt.png"), "\x89PNG\r\n\x1a\nnot really")
                 .isEmpty());
        write(m_second + "/corrupt.desktop",
              app("Corrupt", {{"Icon", m_root.filePath("icons/corrupt.png")}}));
        QImage huge(8, 8, QImage::Format_ARGB32);
        huge.fill(Qt::red);
        QVERIFY(huge.save(m_root.filePath("icons/huge.png")));
        // The header claims 100000 x 100000 pixels.
        QFile header(m_root.filePath("icons/huge.png"));
        // ReadWrite keeps the rest of the file; WriteOnly alone would truncate it.
        QVERIFY(header.open(QIODevice::ReadWrite));
        // A PNG starts with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the
        // width is at offset 16 and the height at 20. Both are big-endian, and 0x000186a0 is
        // 100000.
        header.seek(16);
        header.write(QByteArray::fromHex("000186a0000186a0"));
        header.close();
        write(m_second + "/huge-icon.desktop",
              app("Huge Icon", {{"Icon", m_root.filePath("icons/huge.png")}}));
    }

    // Each call scans again, which the icon theme test relies on to see files added or removed
    // since. If no app has the identifier, the result is a default AppInfo.
    AppInfo scannedApp(const QString& identifier) const {
        for (const AppInfo& app : AppScanner::scan(searchPaths()))
            if (app.bundleIdentifier == identifier)
                return app;
        return {};
    }

    // Runs before each test, so the language chosen in namesFollowTheInAppLanguage() does not
    // reach the tests after it. With no in-app choice the names follow the environment, which
    // makes "Localized" read "Lokalisiert".
    void init() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        qputenv("LANG", "de_DE.UTF-8");
        AppLocalization::apply(std::nullopt);
    }

    void scanFollowsVisibilityShadowingAndTheUsersLanguage() {
        // The order is by shown name, not by file name: "Unbalanced" from quotes.desktop comes
        // after "Sub Folder". Each ID appears once, at the path that takes precedence, as "plain"
        // does for its three files.
        const QStringList expected{
            "Both both second/applications/both.desktop",
            "Corrupt corrupt second/applications/corrupt.desktop",
            "GNOME Only gnome system/applications/gnome.desktop",
            "Huge Icon huge-icon second/applications/huge-icon.desktop",
            "Lokalisiert localized system/applications/localized.desktop",
            "Other other second/applications/other.desktop",
            "Plain plain user/applications/plain.desktop",
            "Settings Panel settings system/applications/settings.desktop",
            "Slip slip second/applications/slip.desktop",
            "Spaced spaced system/applications/spaced.desktop",
            "Sub Folder kde-sub system/applications/kde/sub.desktop",
            "Unbalanced quotes system/applications/quotes.desktop",
            "Unknown unknown second/applications/unknown.desktop",
            "User Shadow shadow user/applications/shadow.desktop",
            "User Tool tool user/applications/tool.desktop",
            "Vector vector second/applications/vector.desktop",
        };
        QCOMPARE(scanned(), expected);
    }

    void namesFollowTheInAppLanguage() {
        // The in-app language wins over the German environment: zh-Hans picks Name[zh_CN] and
        // zh-Hant picks Name[zh_TW]. It takes effect at the next scan, as the names are read anew.
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        QVERIFY(scanned().contains("本地化 localized system/applications/localized.desktop"));
        AppLocalization::apply(QStringLiteral("zh-Hant"));
        QVERIFY(scanned().contains("本地化繁 localized system/applications/localized.desktop"));
    }

    void unreadableAndMalformedEntriesAreLoggedOnce() {
        // Earlier tests have logged the same entries, so only the lines after this count belong to
        // the scan below.
        const QStringList before = logLines("desktop entry path=");
        AppScanner::scan(searchPaths());
        QStringList lines = logLines("desktop entry path=").mid(before.size());
        for (QString& line : lines)
            line = line.section(" ERROR ", 1);
        const QString folder = AppLog::redactedPath(m_system);
        // Sorted, so the test does not depend on the order in which the files are visited; an
        // entry logged twice would still show as an extra line.
        lines.sort();
        const QStringList expected{
            "scan: malformed desktop entry path=" + folder + "/latin1.desktop",
            "scan: malformed desktop entry path=" + folder + "/malformed.desktop",
            "scan: malformed desktop entry path=" + folder + "/nogroup.desktop",
            "scan: unreadable desktop entry path=" + folder + "/huge.desktop",
            "scan: unreadable desktop entry path=" + folder + "/loop-a.desktop",
            "scan: unreadable desktop entry path=" + folder + "/loop-b.desktop",
        };
        QCOMPARE(lines, expected);
    }

    // A name that is not UTF-8 has no path Qt can open: a desktop entry so named is skipped, and said
    // so, as a bundle is; other plain files are left out without a word.
    void namesThatAreNotUTF8AreSkipped_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("lines");
        QTest::newRow("desktop entry") << QByteArray("caf\xe9.desktop") << 1;
        QTest::newRow("other file") << QByteArray("notes\xe9.txt") << 0;
    }

    void namesThatAreNotUTF8AreSkipped() {
        QFETCH(QByteArray, name);
        QFETCH(int, lines);
        // A folder outside searchPaths(), so the oddly named file cannot turn up in the other
        // tests.
        const QString folder = m_root.filePath("latin/applications");
        const QString written = DesktopEntryWriter::write(folder + "/written.desktop", app("Latin"));
        // The bad name is built from bytes and applied with ::rename(), because a QString path
        // cannot express it. The entry is first written under a plain name for the same reason.
        const QByteArray badName = QFile::encodeName(folder) + '/' + name;
        QCOMPARE(::rename(QFile::encodeName(written).constData(), badName.constData()), 0);
        const QString line =
            "INFO  scan: skipped a name that is not UTF-8 path=" + AppLog::redactedPath(folder);
        // Both rows look for the same log text, so the difference is compared and not the total.
        const qsizetype before = logLines(line).size();
        QCOMPARE(AppScanner::scan({folder}).size(), 0);
        QCOMPARE(logLines(line).size() - before, lines);
        // Removed by its raw bytes as well; left in place, the first row's file would be logged
        // again in the second row.
        QCOMPARE(::unlink(badName.constData()), 0);
    }

    void systemEntriesInSystemCategoriesAreSystemApps() {
        QHash<QString, bool> system;
        // The dereference needs each scanned app to have an identifier, as the desktop entries of
        // this tree do.
        for (const AppInfo& app : AppScanner::scan(searchPaths()))
            system.insert(*app.bundleIdentifier, app.isAppleSystemApp());
        QCOMPARE(system.value("settings"), true);
        QCOMPARE(system.value("tool"), false); // the user's folder
        QCOMPARE(system.value("plain"), false);
    }

    void iconsAreResolvedButNotDecodedDuringTheScan() {
        const QList<AppInfo> apps = AppScanner::scan(searchPaths());
        const auto plain = std::find_if(apps.cbegin(), apps.cend(),
                                        [](const AppInfo& app) { return app.bundleIdentifier == "plain"; });
        QVERIFY(plain != apps.cend());
        QCOMPARE(plain->icon.sourcePath(), m_iconPath);
        // Replaced after the scan: the icon shows the new pixels, so the scan read none.
        QImage blue(48, 48, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(m_iconPath));
        // The first request for pixels comes after the file was replaced. Had the scan decoded the
        // icon, this would still be red.
        QCOMPARE(plain->icon.image(48).pixelColor(24, 24), QColor(Qt::blue));
        const auto other = std::find_if(apps.cbegin(), apps.cend(),
                                        [](const AppInfo& app) { return app.bundleIdentifier == "other"; });
        // An entry without an Icon key gets the generic icon.
        QCOMPARE(other->icon, Workspace::genericApplicationIcon());
    }

    // A theme icon offers one representation per theme folder that has it, sized by the folder,
    // from the first theme of the chain that has it; an SVG renders at its size.
    void themeIconsResolveToTheirFilesBySize() {
        const IconImage vector = scannedApp("vector").icon;
        // The icon reports its largest representation, here the MaxSize of 256 from the scalable
        // folder, and names that file as its source.
        QCOMPARE(vector.size(), QSize(256, 256));
        QCOMPARE(vector.sourcePath(),
                 m_root.filePath("system/icons/hicolor/scalable/apps/korvel-vector.svg"));
        QCOMPARE(vector.image(48).size(), QSize(48, 48));
        // For 40 pixels the 48-pixel bitmap is used, hence white; 200 is beyond it, so the SVG is
        // rendered at that size, in green.
        QCOMPARE(vector.image(40).pixelColor(10, 10), QColor(Qt::white));
        const QImage rendered = vector.image(200);
        QCOMPARE(rendered.size(), QSize(200, 200));
        QCOMPARE(rendered.pixelColor(100, 100), QColor(Qt::green));
        QCOMPARE(scannedApp("slip").icon.sourcePath(), vector.sourcePath());
        const IconImage both = scannedApp("both").icon;
        // Only Fixture's 64-pixel file is offered. Had hicolor's SVG been added, the size would be
        // 256.
        QCOMPARE(both.size(), QSize(64, 64));
        QCOMPARE(both.sourcePath(), m_root.filePath("system/icons/Fixture/32x32@2/apps/korvel-both.png"));
        QCOMPARE(scannedApp("unknown").icon, Workspace::genericApplicationIcon());
        // Installed after a scan, an icon is found by the next one. The folder's time is set back
        // first, so that the change shows even within one tick of the file system's clock.
        const QString folder = m_root.filePath("system/icons/hicolor/48x48/apps");
        // utimes() takes the access time first and the modification time second; the second is the
        // one that shows a change in the folder.
        const timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(utimes(QFile::encodeName(folder).constData(), past), 0);
        // This scan sees the folder with its old time and without the icon, so the file added next
        // has to be noticed as a change.
        QCOMPARE(scannedApp("unknown").icon, Workspace::genericApplicationIcon());
        const QString added = folder + "/korvel-no-such-icon.png";
        QVERIFY(QImage(vector.image(48)).save(added));
        QCOMPARE(scannedApp("unknown").icon.sourcePath(), added);
        // Set back again before the removal: adding and removing could otherwise fall within one
        // clock tick and leave the folder's time the same.
        QCOMPARE(utimes(QFile::encodeName(folder).constData(), past), 0);
        QCOMPARE(scannedApp("unknown").icon.sourcePath(), added);
        QVERIFY(QFile::remove(added));
        QCOMPARE(scannedApp("unknown").icon, Workspace::genericApplicationIcon());
        // A corrupt or huge file draws as the generic icon.
        const QImage generic = Workspace::genericApplicationIcon().image(64);
        // Both files exist, so an icon is found for them; it is in size and drawing that each must
        // equal the generic one.
        for (const char* identifier : {"corrupt", "huge-icon"}) {
            const IconImage icon = scannedApp(identifier).icon;
            QCOMPARE(icon.size(), Workspace::genericApplicationIcon().size());
            QCOMPARE(icon.image(64), generic);
        }
    }

    // GIO's own list for these folders: the same apps, but where the launcher is stricter (a file that
    // is not UTF-8 or above the size limit, folders reached through a link) or lists an entry whose
    // Exec cannot be split, to refuse it with a log line when it is opened.
    void theSameAppsAsGioButForHostileFiles() {
        // Paths are compared rather than names, so the language plays no part. GIO finds its
        // folders through the XDG variables set in initTestCase().
        QSet<QString> gio;
        GList* all = g_app_info_get_all();
        for (GList* item = all; item; item = item->next) {
            auto* info = G_DESKTOP_APP_INFO(item->data);
            const QString file = QString::fromUtf8(g_desktop_app_info_get_filename(info));
            // GIO follows the link "kde/loop" and the scanner does not, so what lies beyond it is
            // left out here. The list itself does not apply NoDisplay and OnlyShowIn; that is what
            // g_app_info_should_show() is for.
            if (g_app_info_should_show(G_APP_INFO(info)) && !file.contains("/loop/"))
                gio.insert(file);
        }
        // Frees the list and drops the reference on each app info. The file names were copied into
        // QStrings before this.
        g_list_free_full(all, g_object_unref);
        // GIO is less strict about these two, so they are taken from its side; quotes.desktop is
        // taken from the scanner's side below.
        gio.remove(system("latin1.desktop"));
        gio.remove(system("huge.desktop"));
        QSet<QString> ours;
        for (const AppInfo& app : AppScanner::scan(searchPaths()))
            ours.insert(app.url);
        ours.remove(system("quotes.desktop"));
        QCOMPARE(ours, gio);
    }

    // A changed entry is decided with the others of its desktop file ID: the first existing one, in
    // folder order, counts; the others go.
    void changesFollowShadowing() {
        using Kind = AppChange::Kind;
        // "existing" holds the paths the app list already has, not the files on disk: an entry
        // that counts becomes an update if it is in the set and an insert if not.
        const auto classify = [&](const QString& changed, const QSet<QString>& existing) {
            QStringList result;
            for (const AppChange& change :
                 AppChangeClassifier::classify({changed}, existing, searchPaths())) {
                const char* kind = change.kind() == Kind::Insert   ? "insert"
                                   : change.kind() == Kind::Update ? "update"
                                                                   : "remove";
                result << QString(kind) + " " + relative(change.path(), m_root.path());
            }
            // Sorted, so only the set of changes is tested and not their order.
            result.sort();
            return result;
        };
        // The user's entry shadows the system's.
        QCOMPARE(classify(user("shadow.desktop"), {user("shadow.desktop")}),
                 (QStringList{"remove system/applications/shadow.desktop",
                              "update user/applications/shadow.desktop"}));
        // A user's Hidden entry hides the system's.
        const QString hiding =
            DesktopEntryWriter::write(user("localized.desktop"), app("Gone", {{"Hidden", "true"}}));
        // The user's file is first in precedence but hidden, so nothing takes the place of the
        // system's entry and both paths are removed.
        QCOMPARE(classify(hiding, {system("localized.desktop")}),
                 (QStringList{"remove system/applications/localized.desktop",
                              "remove user/applications/localized.desktop"}));
        // Deleted again, the system's entry returns.
        QVERIFY(QFile::remove(hiding));
        // Nothing is in the app list now, so the system's entry comes back as an insert. Removing
        // the file above also restores the tree for the tests that follow.
        QCOMPARE(classify(hiding, {}), (QStringList{"insert system/applications/localized.desktop",
                                                    "remove user/applications/localized.desktop"}));
        // The same ID in a subfolder and flat: the subfolder's entry of the earlier folder counts.
        QCOMPARE(classify(m_second + "/kde-sub.desktop", {}),
                 (QStringList{"insert system/applications/kde/sub.desktop",
                              "remove second/applications/kde-sub.desktop"}));
    }

    void defaultSearchFoldersPutTheDesktopFoldersFirst() {
        const QStringList defaults = LauncherCatalogSettings::standardSystemSearchPaths();
        // The user's Flatpak folder is under XDG_DATA_HOME, hence inside the temporary tree, while
        // the system's Flatpak folder and "/Applications" are fixed paths.
        const QStringList expected{m_user,
                                   m_system,
                                   m_second,
                                   m_root.filePath("user/flatpak/exports/share/applications"),
                                   "/var/lib/flatpak/exports/share/applications",
                                   "/Applications"};
        QCOMPARE(defaults.mid(0, expected.size()), expected);
        // Six folders are checked by name and order; of the three after them only the number is
        // checked, so adding a default folder means changing this line.
        QCOMPARE(defaults.size(), expected.size() + 3);
    }
};

// No QGuiApplication is created, so what the tests use has to work without one, as QImage does.
QTEST_GUILESS_MAIN(tst_AppScannerDesktopEntries)
#include "tst_AppScannerDesktopEntries.moc"
