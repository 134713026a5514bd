/*
 * Checks the app scan against GIO on the machine that runs the test: each side is reduced to a set
 * of desktop file paths, and the two sets must be equal. With no entries in
 * /usr/share/applications the test is skipped. As these are sets, a difference in order or a
 * duplicate goes unnoticed.
 */
#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Host/Paths.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

// The machine's own desktop entries: the scan lists exactly the apps GIO shows for those folders.
class tst_AppScannerOnThisMachine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSameAppsAsGio() {
        // GLib reads the data folders once, at its first use.
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        if (QDir(QStringLiteral("/usr/share/applications"))
                .entryList({QStringLiteral("*.desktop")})
                .isEmpty())
            QSKIP("no desktop entries in /usr/share/applications");
        QSet<QString> gio;
        GList* all = g_app_info_get_all();
        for (GList* item = all; item; item = item->next) {
            if (g_app_info_should_show(G_APP_INFO(item->data)))
                gio.insert(
                    QString::fromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(item->data))));
        }
        // The file names belong to the app infos, so they have to be copied into QStrings before
        // this releases them.
        g_list_free_full(all, g_object_unref);
        QSet<QString> ours;
        for (const AppInfo& app : AppScanner::scan(QStringList{Paths::userApplicationsFolder()} +
                                                   Paths::systemApplicationsFolders()))
            ours.insert(app.url);
        QCOMPARE(ours, gio);
    }
};

QTEST_GUILESS_MAIN(tst_AppScannerOnThisMachine)
#include "tst_AppScannerOnThisMachine.moc"
