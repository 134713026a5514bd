#include "Features/Launcher/Presentation/Folder/FolderKeyFilter.h"

#include "Features/Launcher/Presentation/Folder/FolderKeyboardNavigation.h"

#include <QKeyEvent>

std::optional<int> FolderKeyFilter::keyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FolderKeyboardNavigation::returnKey;
    case Qt::Key_Tab:
        return FolderKeyboardNavigation::tabKey;
    case Qt::Key_Escape:
        return FolderKeyboardNavigation::escapeKey;
    case Qt::Key_Left:
        return FolderKeyboardNavigation::leftKey;
    case Qt::Key_Right:
        return FolderKeyboardNavigation::rightKey;
    case Qt::Key_Down:
        return FolderKeyboardNavigation::downKey;
    case Qt::Key_Up:
        return FolderKeyboardNavigation::upKey;
    default:
        return std::nullopt;
    }
}
