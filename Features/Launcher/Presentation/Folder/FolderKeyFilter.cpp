#include "Features/Launcher/Presentation/Folder/FolderKeyFilter.h"

#include "Host/KeyCodeMap.h"

#include <QKeyEvent>

std::optional<int> FolderKeyFilter::keyCode(const QKeyEvent& event) {
    // Shift+Tab arrives as Backtab, which the shared map gives Tab's code: in the folder it is no Tab.
    if (event.key() == Qt::Key_Backtab)
        return std::nullopt;
    const std::optional<quint16> code = KeyCodeMap::keyCode(event.key(), event.modifiers());
    if (!code)
        return std::nullopt;
    // The keypad's Enter opens the selected app as Return does.
    return *code == KeyCodeMap::keypadEnter ? KeyCodeMap::returnKey : *code;
}
