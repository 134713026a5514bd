#pragma once

#include <QObject>

// Gives every window the program creates on the screen's own visual the screen's default colormap.
// Qt creates a colormap of its own for each top-level window, even one on the root visual. On a
// TrueColor screen the pixels shown are the same either way, but a reader that composes the screen
// window by window, colormap by colormap (xwd -root, screen recorders built on it), then takes the
// part of a lower window hidden under a higher one from the lower window itself, where nothing is
// drawn: a settings window or a menu over the launcher window reads back as a black box. With the
// default colormap every such window is read straight from the screen. Windows on another visual
// (32-bit ARGB windows) keep the colormap they need. Does nothing off X11. Main thread.
class X11ScreenColormap : public QObject {
public:
    // Watches, for the rest of the process, every window created from now on.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    X11ScreenColormap() = default;
};
