#pragma once

// Where a quick menu sits: the main window's search row or the Dock popup's header.
enum class QuickMenuPlacement { mainWindow, dockPopup };
