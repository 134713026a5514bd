// A layout export document is a file the user picks: whatever it holds, importing it places every
// installed app exactly once (as a cell or in a folder), keeps no folder empty, and counts what it
// placed.
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

AppInfo app(const QString& name, const QString& path) {
    return AppInfo{name, IconImage(), path, std::nullopt};
}

// Installed apps, two sharing a name in different letter case, and a folder holding two of them.
struct Installed {
    QList<AppInfo> apps{
        app(QStringLiteral("Notes"), QStringLiteral("/Applications/Notes.app")),
        app(QStringLiteral("notes"), QStringLiteral("/Applications/Other/Notes.app")),
        app(QStringLiteral("Safari"), QStringLiteral("/Applications/Safari.app")),
        app(QStringLiteral("Terminal"), QStringLiteral("/usr/share/applications/terminal.desktop"))};
    QList<FolderInfo> folders{
        FolderInfo{QStringLiteral("F1"),
                   QStringLiteral("Work"),
                   {app(QStringLiteral("Mail"), QStringLiteral("/Applications/Mail.app")),
                    app(QStringLiteral("Calendar"), QStringLiteral("/Applications/Calendar.app"))},
                   {}}};

    QList<QString> paths() const {
        QList<QString> all;
        for (const AppInfo& each : apps)
            all.append(each.url);
        for (const FolderInfo& folder : folders) {
            for (const AppInfo& member : folder.apps)
                all.append(member.url);
        }
        return all;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Installed installed;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<LayoutTransfer::Result> result =
        LauncherLayoutIO::importJSON(bytes, installed.apps, installed.folders);
    if (!result)
        return 0;
    check(result->summary.apps + result->summary.folders > 0);
    LauncherState state;
    LayoutEditor editor(35, state);
    editor.placeImported(*result);
    QHash<QString, int> placed;
    int folderCells = 0;
    for (const LauncherItem& item : state.items()) {
        if (const AppInfo* cell = item.appInfo())
            ++placed[cell->url];
        if (const FolderInfo* folder = item.folderInfo()) {
            check(!folder->apps.isEmpty());
            ++folderCells;
            for (const AppInfo& member : folder->apps)
                ++placed[member.url];
        }
    }
    check(folderCells == result->summary.folders && state.folders().size() == folderCells);
    const QList<QString> paths = installed.paths();
    check(placed.size() == paths.size());
    for (const QString& path : paths)
        check(placed.value(path) == 1);
    return 0;
}
