/*
 * Builds the settings rows for backing up, resetting and refreshing the launcher's layout and for
 * saving the log, and runs what their buttons start. Work on the layout goes through the callbacks
 * in m_operations, while choosing, reading and writing files is handled here. Import and reset
 * take two steps: the first opens a confirmation, and its accepting button runs the second. Alerts
 * go through present, which replaces the one before, so m_dialog and m_alert describe the same
 * alert and are cleared together.
 */
#include "Features/Settings/Presentation/SystemDataSettings.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Host/FileDialogs.h"
#include "Host/GuardedFile.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Persistence/StorageNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& key, const QString& name) {
    auto* push = new QPushButton(settingsText(key));
    push->setObjectName(name);
    return push;
}

// The printf-style "%lld" placeholders of a localised format, filled in order.
QString filled(QString format, std::initializer_list<qint64> values) {
    // Each replacement puts in a plain number, so the next search from the start finds the next
    // placeholder: "%lld apps, %lld folders" with {12, 3} becomes "12 apps, 3 folders". Spare
    // values are dropped and spare placeholders stay in the text.
    for (const qint64 value : values) {
        const qsizetype at = format.indexOf(QLatin1String("%lld"));
        if (at < 0)
            break;
        format.replace(at, 4, QString::number(value));
    }
    return format;
}

} // namespace

SystemDataSettings::SystemDataSettings(const SettingsOperations& operations, QWidget* parent)
    : QWidget(parent)
    , m_operations(operations) {
    setObjectName(QStringLiteral("SystemDataSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new SettingsFormSection(settingsText(QStringLiteral("SettingsDataMaintenance")));
    layout->addWidget(section);
    addStorageNotice(section);

    auto* backup = new QWidget;
    auto* backupLayout = new QHBoxLayout(backup);
    backupLayout->setContentsMargins(0, 0, 0, 0);
    backupLayout->setSpacing(8);
    QPushButton* importButton = button(QStringLiteral("Import"), QStringLiteral("import"));
    QPushButton* exportButton = button(QStringLiteral("Export"), QStringLiteral("export"));
    backupLayout->addWidget(importButton);
    backupLayout->addWidget(exportButton);
    connect(importButton, &QPushButton::clicked, this, &SystemDataSettings::beginImport);
    connect(exportButton, &QPushButton::clicked, this, &SystemDataSettings::exportLayout);
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("LayoutBackup")),
                                        settingsText(QStringLiteral("LayoutBackupHint")), backup));

    QPushButton* reset = button(QStringLiteral("ResetLayout"), QStringLiteral("reset"));
    followPalette(reset, QPalette::ButtonText, &AppColor::destructive);
    connect(reset, &QPushButton::clicked, this, &SystemDataSettings::confirmReset);
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("ResetLayout")),
                                        settingsText(QStringLiteral("ResetLayoutHint")), reset));

    QPushButton* refresh = button(QStringLiteral("Refresh"), QStringLiteral("refresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_operations.onRefreshApps(); });
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("RefreshAppIcons")),
                                        settingsText(QStringLiteral("RefreshAppListHint")), refresh));

    QPushButton* logs = button(QStringLiteral("ExportLog"), QStringLiteral("exportLog"));
    connect(logs, &QPushButton::clicked, this, &SystemDataSettings::exportLogs);
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("Diagnostics")),
                                        settingsText(QStringLiteral("Logs")), logs));
}

// Under the data section's title while this session cannot save: what, where and why.
void SystemDataSettings::addStorageNotice(SettingsFormSection* section) {
    QLabel* notice = settingsNote(QString(), true);
    notice->setObjectName(QStringLiteral("storageNotice"));
    notice->setContentsMargins(4, 0, 0, 0);
    // The notice goes below the header if there is one, else at the top. It joins the layout
    // before update() runs, because showing a label that has no parent yet would open it as a
    // window of its own.
    static_cast<QVBoxLayout*>(section->layout())->insertWidget(section->header() ? 1 : 0, notice);
    auto update = [notice] {
        const StorageNotice& storage = StorageNotice::shared();
        notice->setText(storage.title() + u'\n' + storage.message());
        notice->setVisible(!storage.problems().isEmpty());
    };
    // The label is the context object, so its deletion ends the connection and the captured
    // pointer is not used afterwards. The signal reports later changes only, hence the direct call
    // below for the present state.
    connect(&StorageNotice::shared(), &StorageNotice::changed, notice, update);
    update();
}

// Converts to local time first, so `now` may carry any time zone: 12:07:09 UTC in a zone two hours
// ahead ends in _140709.json.
QString SystemDataSettings::exportFileName(const QDateTime& now) {
    return QStringLiteral("Korvel-Layout-") +
           QLocale::c().toString(now.toLocalTime(), QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".json");
}

QString SystemDataSettings::logExportFileName(const QDateTime& now) {
    return QStringLiteral("Korvel-Logs-") +
           QLocale::c().toString(now.toLocalTime(), QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".log");
}

QString SystemDataSettings::summaryMessage(const LayoutImportSummary& summary) {
    // The missing count is mentioned only when it is above zero. The values fill the format by
    // position, so a translation must name apps, then folders, then missing.
    if (summary.missing <= 0)
        return filled(settingsText(QStringLiteral("ImportResultFormat")), {summary.apps, summary.folders});
    return filled(settingsText(QStringLiteral("ImportResultWithMissingFormat")),
                  {summary.apps, summary.folders, summary.missing});
}

std::optional<QString> SystemDataSettings::writeAtomically(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The result of write needs no check here: QSaveFile remembers a write error and commit then
    // fails. The data goes to a temporary file that replaces the target on commit, so a failed
    // export leaves an existing file as it was.
    file.write(text.toUtf8());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

void SystemDataSettings::exportLayout() {
    // The layout is fetched before the file dialog opens, so a failure is reported without asking
    // for a place first, and the file holds the layout as of this moment.
    const std::optional<QString> json = m_operations.onExportLayout();
    if (!json) {
        showResult(QStringLiteral("ExportFailed"), settingsText(QStringLiteral("ExportFailedMessage")));
        return;
    }
    const std::optional<QString> target =
        FileDialogs::shared().chooseSaveLocation(window(), exportFileName(QDateTime::currentDateTime()));
    if (!target)
        return;
    if (const std::optional<QString> error = writeAtomically(*target, *json))
        showResult(QStringLiteral("ExportFailed"), *error);
}

void SystemDataSettings::beginImport() {
    const std::optional<QString> source =
        FileDialogs::shared().chooseFile(window(), QStringLiteral("JSON (*.json)"));
    if (!source)
        return;
    // Bounded: a layout is a few hundred kilobytes; anything past the bound is no layout file.
    const std::optional<QByteArray> data = GuardedFile::read(*source, maxImportBytes);
    if (!data) {
        showResult(QStringLiteral("ImportFailed"), settingsText(QStringLiteral("ImportFailedMessage")));
        return;
    }
    // Only the bytes are kept here. Whether they form a layout is left to onImportLayout after the
    // confirmation, so a wrong file still reaches the question and fails in performImport.
    m_pendingImportData = *data;
    present({Dialog::Kind::confirmImport, settingsText(QStringLiteral("ConfirmImportTitle")),
             settingsText(QStringLiteral("ConfirmImportMessage"))});
}

void SystemDataSettings::performImport() {
    if (!m_pendingImportData)
        return;
    // Taking the bytes empties the member, so a second call for the same file returns above
    // without importing twice. The confirmation needs no dismiss here, since showResult replaces
    // it.
    const QByteArray data = *std::exchange(m_pendingImportData, std::nullopt);
    const std::optional<LayoutImportSummary> summary = m_operations.onImportLayout(data);
    if (!summary)
        showResult(QStringLiteral("ImportFailed"), settingsText(QStringLiteral("ImportFailedMessage")));
    else
        showResult(QStringLiteral("ImportResultTitle"), summaryMessage(*summary));
}

void SystemDataSettings::confirmReset() {
    present({Dialog::Kind::confirmReset, settingsText(QStringLiteral("ConfirmReset")),
             settingsText(QStringLiteral("ResetAlert"))});
}

void SystemDataSettings::performReset() {
    dismiss();
    m_operations.onResetLayout();
}

void SystemDataSettings::exportLogs() {
    const std::optional<QString> target =
        FileDialogs::shared().chooseSaveLocation(window(), logExportFileName(QDateTime::currentDateTime()));
    if (!target)
        return;
    // The log is read after the place is chosen, and the entry below is written after the file, so
    // an export does not contain its own entry.
    if (const std::optional<QString> error = writeAtomically(*target, AppLog::exportContents())) {
        showResult(QStringLiteral("ExportFailed"), *error);
        return;
    }
    AppLog::info(QStringLiteral("diagnostics.export: ") + AppLog::redactedPath(*target));
}

void SystemDataSettings::showResult(const QString& titleKey, const QString& message) {
    present({Dialog::Kind::result, settingsText(titleKey), message});
}

void SystemDataSettings::dismiss() {
    m_dialog.reset();
    if (m_alert) {
        // m_alert is cleared before hiding, so a rejected signal arriving meanwhile finds no match
        // and does not dismiss again. deleteLater is needed because this can run inside the click
        // of one of the alert's own buttons.
        QMessageBox* alert = std::exchange(m_alert, nullptr);
        alert->hide();
        alert->deleteLater();
    }
}

void SystemDataSettings::present(Dialog dialog) {
    dismiss();
    m_dialog = dialog;
    // Window-modal and not run in a nested loop: the page stays responsive to its owner, and a
    // button's click settles the dialog.
    auto* alert =
        new QMessageBox(QMessageBox::NoIcon, dialog.title, dialog.message, QMessageBox::NoButton, this);
    alert->setObjectName(QStringLiteral("dataAlert"));
    // Messages can carry outside text such as a file error, which plain text keeps from being read
    // as markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowModality(Qt::WindowModal);
    switch (dialog.kind) {
    case Dialog::Kind::result:
        connect(alert->addButton(settingsText(QStringLiteral("OK")), QMessageBox::AcceptRole),
                &QPushButton::clicked, this, &SystemDataSettings::dismiss);
        break;
    case Dialog::Kind::confirmReset:
        connect(alert->addButton(settingsText(QStringLiteral("Reset")), QMessageBox::DestructiveRole),
                &QPushButton::clicked, this, &SystemDataSettings::performReset);
        connect(alert->addButton(settingsText(QStringLiteral("Cancel")), QMessageBox::RejectRole),
                &QPushButton::clicked, this, &SystemDataSettings::dismiss);
        break;
    case Dialog::Kind::confirmImport:
        connect(alert->addButton(settingsText(QStringLiteral("Import")), QMessageBox::AcceptRole),
                &QPushButton::clicked, this, &SystemDataSettings::performImport);
        connect(alert->addButton(settingsText(QStringLiteral("Cancel")), QMessageBox::RejectRole),
                &QPushButton::clicked, this, &SystemDataSettings::dismiss);
        break;
    }
    // Covers a rejection that no button handler has settled. The comparison ignores a late signal
    // from an alert already replaced, which would otherwise close its successor.
    connect(alert, &QMessageBox::rejected, this, [this, alert] {
        if (m_alert == alert)
            dismiss();
    });
    m_alert = alert;
    alert->open();
}
