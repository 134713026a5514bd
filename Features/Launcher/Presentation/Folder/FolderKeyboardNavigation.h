#pragma once

#include "Host/KeyCodeMap.h"

#include <optional>

// The keyboard in an open folder's panel: Escape closes the folder, the arrows, Tab and Return move a
// selection through the folder's apps in their flat order, and Return opens the selected app. Keys
// are the platform's virtual key codes. Navigation starts inactive (no ring) unless the folder was
// opened from the keyboard; Return, Tab or Down activate it.
class FolderKeyboardNavigation {
public:
    static constexpr int returnKey = KeyCodeMap::returnKey;
    static constexpr int tabKey = KeyCodeMap::tab;
    static constexpr int escapeKey = KeyCodeMap::escape;
    static constexpr int leftKey = KeyCodeMap::leftArrow;
    static constexpr int rightKey = KeyCodeMap::rightArrow;
    static constexpr int downKey = KeyCodeMap::downArrow;
    static constexpr int upKey = KeyCodeMap::upArrow;

    struct Context {
        bool isSettingsPresented = false;
        bool isTitleFocused = false;
        bool isNavigationEnabled = true;
        int columns = 1;
        int appCount = 0;
    };

    enum class Action {
        pass,    // the key goes on to the rest of the launcher
        consume, // handled (or swallowed) here
        close,   // close the folder; consumed
        launch,  // open the app at selectedIndex(); consumed
    };

    static bool isNavigationKey(int keyCode);

    Action handle(int keyCode, const Context& context);

    const std::optional<int>& selectedIndex() const { return m_selectedIndex; }
    bool isActive() const { return m_isActive; }

    // The state when the panel is first shown.
    void setUp(bool openedByKeyboard, int appCount);
    // Ends navigation (the preference turned off); the selection stays.
    void deactivate() { m_isActive = false; }
    void moveSelection(int dx, int dy, int columns, int appCount);
    void setupInitialSelection(int appCount);
    void setSelectionToStart(int appCount);
    // After the app list changed.
    void clampSelection(int appCount);

private:
    void activate(int appCount);

    std::optional<int> m_selectedIndex;
    bool m_isActive = false;
};
