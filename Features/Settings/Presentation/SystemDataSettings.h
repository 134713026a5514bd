#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QMessageBox;
class SettingsFormSection;

// The data section of the apps page: export and import of the grid layout (an import asks first and
// ends with a summary), restoring the default layout (asked first), a rescan that keeps the layout,
// and saving the log; above them, while this session cannot save, the notice saying so. One alert at a time,
// kept as `dialog`.
class SystemDataSettings : public QWidget {
    Q_OBJECT

public:
    struct Dialog {
        enum class Kind { result, confirmReset, confirmImport };
        Kind kind = Kind::result;
        QString title;
        QString message;
        bool operator==(const Dialog&) const = default;
    };
    // Import files larger than this are refused as unreadable.
    static constexpr qint64 maxImportBytes = 16 * 1024 * 1024;

    explicit SystemDataSettings(const SettingsOperations& operations, QWidget* parent = nullptr);

    const std::optional<Dialog>& dialog() const { return m_dialog; }
    // The alert on screen for `dialog`, or null.
    QMessageBox* alert() const { return m_alert; }

    void exportLayout();
    void beginImport();
    // The confirmation's Import.
    void performImport();
    void confirmReset();
    // The confirmation's Reset.
    void performReset();
    void exportLogs();
    // Any dismissal of the alert.
    void dismiss();

    // "Korvel-Layout-yyyyMMdd_HHmmss.json" and "Korvel-Logs-yyyyMMdd_HHmmss.log" of `now` in local
    // time, Gregorian calendar and ASCII digits whatever the locale.
    static QString exportFileName(const QDateTime& now);
    static QString logExportFileName(const QDateTime& now);
    static QString summaryMessage(const LayoutImportSummary& summary);

private:
    void addStorageNotice(SettingsFormSection* section);
    void present(Dialog dialog);
    void showResult(const QString& titleKey, const QString& message);
    // Writes `text` as UTF-8 in one step; the error's description when it fails.
    static std::optional<QString> writeAtomically(const QString& path, const QString& text);

    SettingsOperations m_operations;
    std::optional<Dialog> m_dialog;
    std::optional<QByteArray> m_pendingImportData;
    QMessageBox* m_alert = nullptr;
};
