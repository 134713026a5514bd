#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The open and save panels of the settings pages. Tests put their own in place of the desktop's.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // One existing image file; none when cancelled.
    virtual std::optional<QString> chooseImage(QWidget* parent) = 0;
    // One existing file matching `filter` (a name filter such as "JSON (*.json)"); none when cancelled.
    virtual std::optional<QString> chooseFile(QWidget* parent, const QString& filter) = 0;
    // Folders to add; empty when cancelled.
    virtual QStringList chooseFolders(QWidget* parent) = 0;
    // Where to save a file proposed as `suggestedName` in the user's documents folder; none when
    // cancelled.
    virtual std::optional<QString> chooseSaveLocation(QWidget* parent, const QString& suggestedName) = 0;

    // The panels in use: the desktop's, unless a test installed its own.
    static FileDialogs& shared();
    // Installs `dialogs` (not owned) in place of the desktop's; null puts the desktop's back.
    static void setShared(FileDialogs* dialogs);
};
