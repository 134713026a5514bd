#pragma once

#include <QWidget>

#include <functional>

// The transparent layer under an open folder's flight and panel, over the whole launcher: a click
// on it (outside the panel) calls `onTap`. It exists only while a folder is open.
class FolderScrimHitLayer : public QWidget {
    Q_OBJECT

public:
    explicit FolderScrimHitLayer(QWidget* parent = nullptr);

    std::function<void()> onTap = [] {};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
