/*
 * Holds the launcher's display state as plain values with getters, comparing setters and change
 * signals, so that a writer need not know who is watching. A writer replaces a value through a
 * setter or edits it in place through a mutate template, and the matching signal tells listeners
 * to read the getter. No setter checks or derives another field, so the writers must keep items,
 * page and open folder consistent; LauncherView does its part by clamping and closing in its
 * slots.
 */
#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

// The one observable record of what the launcher shows. Main thread only. Writing a whole value
// equal to the stored one stores it silently; a different value emits the property's signal.
// In-place modifications (mutate...) always emit. The two triggers are pulses: writers store a
// fresh random UUID, so every write notifies.
class LauncherState : public QObject {
    Q_OBJECT

public:
    explicit LauncherState(QObject* parent = nullptr);

    // The list, text and optional getters return references into this object. A later write
    // changes what they refer to, so a caller that needs the old value across a write must copy
    // it.
    const QList<AppInfo>& apps() const { return m_apps; }
    const QList<FolderInfo>& folders() const { return m_folders; }
    const QList<LauncherItem>& items() const { return m_items; }
    const QList<LauncherItem>& filteredItems() const { return m_filteredItems; }
    const QList<AppCollection>& libraryCollections() const { return m_libraryCollections; }
    int currentPage() const { return m_currentPage; }
    const QString& searchText() const { return m_searchText; }
    bool isSettingsPresented() const { return m_isSettingsPresented; }
    bool isOptionFolderMode() const { return m_isOptionFolderMode; }
    // Empty while no folder is open. It is a value of its own, not a reference into folders(), so
    // writing the folder list leaves it as it was.
    const std::optional<FolderInfo>& openFolder() const { return m_openFolder; }
    bool isFolderNameEditing() const { return m_isFolderNameEditing; }
    bool openFolderActivatedByKeyboard() const { return m_openFolderActivatedByKeyboard; }
    bool isDragCreatingFolder() const { return m_isDragCreatingFolder; }
    const std::optional<AppInfo>& folderCreationTarget() const { return m_folderCreationTarget; }
    bool contentRevealed() const { return m_contentRevealed; }
    bool isBackgroundDimmed() const { return m_isBackgroundDimmed; }
    QSizeF referenceContentSize() const { return m_referenceContentSize; }
    QUuid gridRefreshTrigger() const { return m_gridRefreshTrigger; }
    QUuid searchResetTrigger() const { return m_searchResetTrigger; }

    void setApps(const QList<AppInfo>& value);
    void setFolders(const QList<FolderInfo>& value);
    void setItems(const QList<LauncherItem>& value);
    void setFilteredItems(const QList<LauncherItem>& value);
    void setLibraryCollections(const QList<AppCollection>& value);
    void setCurrentPage(int value);
    void setSearchText(const QString& value);
    void setSettingsPresented(bool value);
    void setOptionFolderMode(bool value);
    void setOpenFolder(const std::optional<FolderInfo>& value);
    void setFolderNameEditing(bool value);
    void setOpenFolderActivatedByKeyboard(bool value);
    void setDragCreatingFolder(bool value);
    void setFolderCreationTarget(const std::optional<AppInfo>& value);
    void setContentRevealed(bool value);
    // Changes the flag alone. LauncherView starts its fade first and then calls this; a direct
    // call makes the dimming jump to its end value.
    void setBackgroundDimmed(bool value);
    void setReferenceContentSize(QSizeF value);
    void setGridRefreshTrigger(const QUuid& value);
    void setSearchResetTrigger(const QUuid& value);

    // In-place changes: announced every time, with no equality test.
    template <typename F> void mutateApps(F&& change) {
        // The callable gets the stored list itself, and the signal follows once it returns.
        // Several edits made in one call therefore cost one signal, and slots see the finished
        // list.
        change(m_apps);
        Q_EMIT appsChanged();
    }
    template <typename F> void mutateFolders(F&& change) {
        change(m_folders);
        Q_EMIT foldersChanged();
    }
    template <typename F> void mutateSearchText(F&& change) {
        // Slots run even when the edit leaves the text as it was, so they must cope with an
        // unchanged text.
        change(m_searchText);
        Q_EMIT searchTextChanged();
    }

    // Page 0, written only when the page is not 0 already.
    void resetCurrentPage();

Q_SIGNALS:
    // The signals carry no value. A slot reads the getter and so gets the state at the time it
    // runs, which over a queued connection can be later than the change.
    void appsChanged();
    void foldersChanged();
    void itemsChanged();
    void filteredItemsChanged();
    void libraryCollectionsChanged();
    void currentPageChanged();
    void searchTextChanged();
    void settingsPresentedChanged();
    void optionFolderModeChanged();
    void openFolderChanged();
    void folderNameEditingChanged();
    void openFolderActivatedByKeyboardChanged();
    void dragCreatingFolderChanged();
    void folderCreationTargetChanged();
    void contentRevealedChanged();
    void backgroundDimmedChanged();
    void referenceContentSizeChanged();
    void gridRefreshTriggerChanged();
    void searchResetTriggerChanged();

private:
    QList<AppInfo> m_apps;
    QList<FolderInfo> m_folders;
    QList<LauncherItem> m_items;
    QList<LauncherItem> m_filteredItems;
    QList<AppCollection> m_libraryCollections;
    int m_currentPage = 0;
    QString m_searchText;
    bool m_isSettingsPresented = false;
    bool m_isOptionFolderMode = false;
    std::optional<FolderInfo> m_openFolder;
    bool m_isFolderNameEditing = false;
    bool m_openFolderActivatedByKeyboard = false;
    bool m_isDragCreatingFolder = false;
    std::optional<AppInfo> m_folderCreationTarget;
    // While this is false the view gives its content an opacity of 0, whatever its fade value is.
    bool m_contentRevealed = false;
    bool m_isBackgroundDimmed = false;
    // The size 0 by 0 means that none is recorded yet; LauncherView then puts its own size here.
    QSizeF m_referenceContentSize{0, 0};
    QUuid m_gridRefreshTrigger = QUuid::createUuid();
    QUuid m_searchResetTrigger = QUuid::createUuid();
};
