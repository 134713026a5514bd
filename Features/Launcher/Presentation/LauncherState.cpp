/*
 * Writes values into the launcher's shared record and announces a property when its new value
 * compares unequal to the old one. Most setters are stamped out by one macro around a
 * compare-and-store helper; the page and the content size have hand-written setters that return
 * before touching the field. On each path the field is updated before the signal goes out, so a
 * slot that reads the state back sees the new value.
 */
#include "Features/Launcher/Presentation/LauncherState.h"

namespace {

// Stores the value; answers whether it differed from the stored one.
template <typename T> bool store(T& field, const T& value) {
    // Compared before the assignment, since afterwards the two would match. Equality is the type's
    // own operator==, so a difference that operator ignores is stored without a signal.
    const bool changed = !(field == value);
    field = value;
    return changed;
}

} // namespace

LauncherState::LauncherState(QObject* parent)
    : QObject(parent) {}

// Defines one setter. With "a" stored as the search text, writing "a" again emits nothing and
// writing "ab" emits once. A type with a comma outside parentheses cannot be passed here, as the
// preprocessor would split it into two arguments.
#define KORVEL_STATE_SETTER(Setter, Type, field, signal)                                                     \
    void LauncherState::Setter(Type value) {                                                                 \
        if (store(field, value))                                                                             \
            Q_EMIT signal();                                                                                 \
    }

KORVEL_STATE_SETTER(setApps, const QList<AppInfo>&, m_apps, appsChanged)
KORVEL_STATE_SETTER(setFolders, const QList<FolderInfo>&, m_folders, foldersChanged)
KORVEL_STATE_SETTER(setItems, const QList<LauncherItem>&, m_items, itemsChanged)
KORVEL_STATE_SETTER(setFilteredItems, const QList<LauncherItem>&, m_filteredItems, filteredItemsChanged)
KORVEL_STATE_SETTER(setLibraryCollections, const QList<AppCollection>&, m_libraryCollections,
                    libraryCollectionsChanged)
KORVEL_STATE_SETTER(setSearchText, const QString&, m_searchText, searchTextChanged)
KORVEL_STATE_SETTER(setSettingsPresented, bool, m_isSettingsPresented, settingsPresentedChanged)
KORVEL_STATE_SETTER(setOptionFolderMode, bool, m_isOptionFolderMode, optionFolderModeChanged)
KORVEL_STATE_SETTER(setOpenFolder, const std::optional<FolderInfo>&, m_openFolder, openFolderChanged)
KORVEL_STATE_SETTER(setFolderNameEditing, bool, m_isFolderNameEditing, folderNameEditingChanged)
KORVEL_STATE_SETTER(setOpenFolderActivatedByKeyboard, bool, m_openFolderActivatedByKeyboard,
                    openFolderActivatedByKeyboardChanged)
KORVEL_STATE_SETTER(setDragCreatingFolder, bool, m_isDragCreatingFolder, dragCreatingFolderChanged)
KORVEL_STATE_SETTER(setFolderCreationTarget, const std::optional<AppInfo>&, m_folderCreationTarget,
                    folderCreationTargetChanged)
KORVEL_STATE_SETTER(setContentRevealed, bool, m_contentRevealed, contentRevealedChanged)
KORVEL_STATE_SETTER(setBackgroundDimmed, bool, m_isBackgroundDimmed, backgroundDimmedChanged)
KORVEL_STATE_SETTER(setGridRefreshTrigger, const QUuid&, m_gridRefreshTrigger, gridRefreshTriggerChanged)
KORVEL_STATE_SETTER(setSearchResetTrigger, const QUuid&, m_searchResetTrigger, searchResetTriggerChanged)

#undef KORVEL_STATE_SETTER

void LauncherState::setCurrentPage(int value) {
    // A slot that writes the same page back ends here instead of starting another round of
    // signals. The range is not checked: the value is stored as given.
    if (m_currentPage == value)
        return;
    m_currentPage = value;
    Q_EMIT currentPageChanged();
}

void LauncherState::setReferenceContentSize(QSizeF value) {
    // QSizeF's own == is a fuzzy comparison; comparing width and height as plain numbers lets the
    // smallest change count.
    if (m_referenceContentSize.width() == value.width() && m_referenceContentSize.height() == value.height())
        return;
    m_referenceContentSize = value;
    Q_EMIT referenceContentSizeChanged();
}

void LauncherState::resetCurrentPage() {
    setCurrentPage(0);
}
