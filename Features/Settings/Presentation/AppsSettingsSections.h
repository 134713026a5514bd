#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsRebuildingPage.h"

class QDialog;
class QLineEdit;
class SettingsAppPickerColumn;
class SettingsFormSection;

// Two sections of the apps page: the folders the catalog looks in (the default and the user's own)
// and the hidden apps, with a sheet in which more apps are hidden. Each value draws one half.
class AppsSettingsSections : public SettingsRebuildingPage {
    Q_OBJECT

public:
    enum class Part { sources, hidden };

    struct SourceItem {
        QString id;
        QString path;
        bool isDefault = false;
        int index = 0;
        bool operator==(const SourceItem&) const = default;
    };

    AppsSettingsSections(Part part, const SettingsContext& context, QWidget* parent = nullptr);

    // Default folders first, then the custom ones, each in its stored order.
    static QList<SourceItem> sourceItems(const QStringList& defaults, const QStringList& custom);
    // A custom folder is always available; a default one while something exists at its path.
    static bool isAvailable(const SourceItem& item);

    void removeSource(const SourceItem& item);
    // The hidden apps still installed under a search folder, in the catalog's order.
    QList<AppInfo> hiddenApps() const;
    // The sheet's list: the apps matching its search text that are not hidden yet.
    QList<AppInfo> addableApps() const;
    void showAddHiddenApps();
    QDialog* addHiddenAppsSheet() const { return m_sheet; }
    QLineEdit* sheetSearchField() const { return m_sheetSearch; }
    SettingsAppPickerColumn* sheetColumn() const { return m_sheetColumn; }

private:
    QWidget* makeContent() override;
    void contentDidChange() override;
    void buildSources(SettingsFormSection& section);
    void buildHidden(SettingsFormSection& section);
    void closeSheet();

    Part m_part;
    LauncherPreferences& m_preferences;
    SettingsOperations m_operations;
    QDialog* m_sheet = nullptr;
    QLineEdit* m_sheetSearch = nullptr;
    SettingsAppPickerColumn* m_sheetColumn = nullptr;
};
