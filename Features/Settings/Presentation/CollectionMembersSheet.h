#pragma once

#include "Features/Settings/Presentation/CollectionListOperations.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class SettingsAppPickerColumn;

// The sheet that edits one collection's apps: a searchable column of the apps that can be added
// beside the column of its members; a click moves an app across and is stored at once. The search
// matches names only, in any letter case, and is taken as typed (not trimmed). Main thread.
class CollectionMembersSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 520;
    static constexpr int columnsHeight = 320;

    CollectionMembersSheet(AppCollection collection, const CollectionListOperations& operations,
                           QWidget* parent = nullptr);

    // The collections the list shows, and what a change stored.
    std::function<QList<AppCollection>()> currentCollections;
    std::function<void(const QList<AppCollection>&)> onCollectionsChanged;

    static bool matchesSearch(const AppInfo& app, const QString& search);

    // Builds both columns from the current state.
    void rebuild();
    AppCollection currentCollection() const;
    QLineEdit* searchField() const { return m_search; }
    SettingsAppPickerColumn* addableColumn() const { return m_addable; }
    SettingsAppPickerColumn* memberColumn() const { return m_members; }

private:
    void apply(const QList<AppCollection>& stored);

    AppCollection m_collection;
    CollectionListOperations m_ops;
    QList<AppCollection> m_lastStored;
    bool m_hasStored = false;
    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    SettingsAppPickerColumn* m_addable = nullptr;
    SettingsAppPickerColumn* m_members = nullptr;
};
