/*
 * Shows Qt's file panels and returns the chosen paths, behind an interface whose implementation
 * can be swapped at run time. Each request builds its own dialog and blocks in exec(), whose
 * nested event loop keeps handling the program's other events.
 */
#include "Host/FileDialogs.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {

class DesktopFileDialogs final : public FileDialogs {
public:
    std::optional<QString> chooseImage(QWidget* parent) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/webp"), QStringLiteral("image/bmp"),
                                   QStringLiteral("image/gif"), QStringLiteral("image/tiff")});
        return run(dialog);
    }

    std::optional<QString> chooseFile(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        return run(dialog);
    }

    QStringList chooseFolders(QWidget* parent) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }

    std::optional<QString> chooseSaveLocation(QWidget* parent, const QString& suggestedName) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Set before the name is selected, so that a bare name is proposed in this folder.
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog.selectFile(suggestedName);
        return run(dialog);
    }

private:
    // Turns a finished dialog into one path. The list is tested for being empty because
    // constFirst() needs an element.
    static std::optional<QString> run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

// Not owned: whoever installs a replacement must keep it alive until another, or null, takes its
// place.
FileDialogs* installed = nullptr;

} // namespace

FileDialogs& FileDialogs::shared() {
    static DesktopFileDialogs desktop;
    // Decided at each call, so a reference kept from before setShared() still leads to the earlier
    // panels.
    return installed ? *installed : desktop;
}

void FileDialogs::setShared(FileDialogs* dialogs) {
    installed = dialogs;
}
