#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QObject>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class KeyboardNavigationController;
class LauncherRenameController;
class LauncherViewModel;
class QKeyEvent;

// The launcher's one key handler while its view is on screen: an application event filter that sees
// every key press the program receives, once, where it reaches a window, and decides by a fixed
// order of rules whether it closes the open folder, hides the launcher, turns a page, starts, moves
// or activates the keyboard selection, starts a search by typing, or is passed on untouched. Keys it
// consumes are also claimed in their shortcut override, so no shortcut takes them first. It keeps
// no state of its own.
class LauncherKeyHandler : public QObject {
    Q_OBJECT

public:
    // What the handler reads and acts through, given by the root view.
    struct Access {
        std::function<bool()> isFolderOpen = [] { return false; };
        std::function<void()> closeOpenFolder = [] {};
        std::function<void(const LauncherItem&)> activateItem = [](const LauncherItem&) {};
        std::function<bool()> isSearchFieldFocused = [] { return false; };
        std::function<void()> focusSearchField = [] {};
        // An input method composes in the search field.
        std::function<bool()> isComposing = [] { return false; };
        // The search field itself, to tell it from other text editors.
        std::function<const QObject*()> searchField = [] { return nullptr; };
    };

    // Bits of the modifier flags that keep a key from typing into the search: Control, command and
    // Function.
    static constexpr quint64 typeToSearchBlockMask = 0x940000;

    LauncherKeyHandler(LauncherViewModel& appStore, KeyboardNavigationController& keyboard,
                       const LauncherRenameController& rename, Access access, QObject* parent = nullptr);
    ~LauncherKeyHandler() override;

    // Installs the filter on the application; a second call leaves exactly one installed.
    void install();
    void remove();
    bool isInstalled() const { return m_isInstalled; }

    // The rules for one key press: true consumes it. With `apply` false nothing is changed: the
    // answer alone, for the shortcut override.
    bool handleKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool apply);

    // The text a key press adds to a search typed into the grid: none with Control, command or
    // Function held, without characters, or with a control or format character among them.
    static std::optional<QString> typeToSearchText(quint64 modifierFlags, const QString& characters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEditingText() const;
    bool isComposingInSearchField() const;

    LauncherViewModel& m_appStore;
    KeyboardNavigationController& m_keyboard;
    const LauncherRenameController& m_rename;
    Access m_access;
    bool m_isInstalled = false;
};
