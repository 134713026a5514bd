/*
 * Turns a key code and the panel's current context into an action, changing the selection and the
 * active flag on the way. While inactive, the first Return, Tab or Down only activates and selects
 * the first app; from then on the arrows move and Return launches. The caller carries out close
 * and launch itself.
 */
#include "Features/Launcher/Presentation/Folder/FolderKeyboardNavigation.h"

#include <algorithm>

bool FolderKeyboardNavigation::isNavigationKey(int keyCode) {
    switch (keyCode) {
    case returnKey:
    case tabKey:
    case leftKey:
    case rightKey:
    case downKey:
    case upKey:
        return true;
    default:
        return false;
    }
}

FolderKeyboardNavigation::Action FolderKeyboardNavigation::handle(int keyCode, const Context& context) {
    // Tested before Escape, so Escape passes on too while the settings are shown or the title has
    // focus.
    if (context.isSettingsPresented || context.isTitleFocused)
        return Action::pass;
    if (keyCode == escapeKey)
        return Action::close;
    // Comes after Escape, which still closes the folder when navigation is off.
    if (!context.isNavigationEnabled && isNavigationKey(keyCode))
        return Action::consume;
    switch (keyCode) {
    case returnKey:
        if (!m_isActive) {
            activate(context.appCount);
            return Action::consume;
        }
        // The app count can have shrunk since the selection was made; an index outside it passes
        // the key on.
        if (m_selectedIndex && *m_selectedIndex >= 0 && *m_selectedIndex < context.appCount)
            return Action::launch;
        return Action::pass;
    case tabKey:
        if (m_isActive)
            return Action::pass;
        activate(context.appCount);
        return Action::consume;
    case downKey:
        if (m_isActive)
            moveSelection(0, 1, context.columns, context.appCount);
        else
            activate(context.appCount);
        return Action::consume;
    case leftKey:
    case rightKey:
    case upKey:
        if (!m_isActive)
            return Action::pass;
        if (keyCode == upKey)
            moveSelection(0, -1, context.columns, context.appCount);
        else
            moveSelection(keyCode == leftKey ? -1 : 1, 0, context.columns, context.appCount);
        return Action::consume;
    default:
        return Action::pass;
    }
}

void FolderKeyboardNavigation::setUp(bool openedByKeyboard, int appCount) {
    setupInitialSelection(appCount);
    m_isActive = false;
    if (openedByKeyboard) {
        m_isActive = true;
        setSelectionToStart(appCount);
    }
}

void FolderKeyboardNavigation::activate(int appCount) {
    m_isActive = true;
    setSelectionToStart(appCount);
    clampSelection(appCount);
}

// A move past either end is dropped. With 4 columns and 6 apps, down from 1 gives 5, down from 3
// would give 7 and stays at 3, and left from 4 crosses to 3 in the row above.
void FolderKeyboardNavigation::moveSelection(int dx, int dy, int columns, int appCount) {
    if (!m_selectedIndex)
        return;
    const int target = dy != 0 ? *m_selectedIndex + dy * std::max(1, columns) : *m_selectedIndex + dx;
    if (target >= 0 && target < appCount)
        m_selectedIndex = target;
}

void FolderKeyboardNavigation::setupInitialSelection(int appCount) {
    if (!m_selectedIndex && appCount > 0)
        m_selectedIndex = 0;
}

void FolderKeyboardNavigation::setSelectionToStart(int appCount) {
    if (appCount > 0)
        m_selectedIndex = 0;
}

// An empty list clears the selection; index 5 with 3 apps left becomes 2.
void FolderKeyboardNavigation::clampSelection(int appCount) {
    if (appCount <= 0) {
        m_selectedIndex.reset();
        return;
    }
    if (!m_selectedIndex)
        m_selectedIndex = 0;
    else
        m_selectedIndex = std::clamp(*m_selectedIndex, 0, appCount - 1);
}
