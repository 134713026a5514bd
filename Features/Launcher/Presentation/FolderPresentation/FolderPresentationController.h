#pragma once

#include "Features/Folder/Public/FolderInfo.h"

#include <QObject>
#include <QRectF>

#include <functional>
#include <optional>

// The open and closed states of the folder presentation, written through three bindings to the open
// folder. It jumps between the states: the opening and closing flight is not drawn yet.
class FolderPresentationController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    std::function<void(const FolderInfo&)> setOpenFolder = [](const FolderInfo&) {};
    std::function<void()> clearOpenFolder = [] {};
    std::function<bool()> isOpenFolderPresent = [] { return false; };

    bool isOpen() const { return m_isOpen; }
    const std::optional<QRectF>& sourceFrame() const { return m_sourceFrame; }

    void open(const FolderInfo& folder, std::optional<QRectF> sourceFrame);
    void close();
    // Closed at once, without calling the bindings.
    void resetClosed();

private:
    bool m_isOpen = false;
    std::optional<QRectF> m_sourceFrame;
};
