#pragma once

#include <optional>

class QKeyEvent;

// The key code the open folder reads from a key press: Return and keypad Enter both as Return, and
// no code for Shift+Tab (Backtab), which is not Tab here.
namespace FolderKeyFilter {

std::optional<int> keyCode(const QKeyEvent& event);

} // namespace FolderKeyFilter
