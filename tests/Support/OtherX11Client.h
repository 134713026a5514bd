#pragma once

#include <QList>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

// Another X client of a test's display, holding shortcuts the way a second program would: passive
// grabs of one key on the root window.
class OtherX11Client {
public:
    OtherX11Client(const QString& display, std::uint8_t keycode);
    ~OtherX11Client();

    OtherX11Client(const OtherX11Client&) = delete;
    OtherX11Client& operator=(const OtherX11Client&) = delete;

    // True when the server gave this client the grab of the key with exactly these X modifiers.
    bool grab(std::uint16_t modifiers);
    // Returns once the server has released the grab: the program's next request, on its own
    // connection, would otherwise race the release.
    void ungrab(std::uint16_t modifiers);

    // The keysyms the server's keyboard mapping gives `keycode`, one per column.
    QList<std::uint32_t> keysyms(std::uint8_t keycode);
    // Changes the server's keyboard mapping of `keycode`, as a layout switch would; returns once the
    // server has done it.
    void setKeysyms(std::uint8_t keycode, const QList<std::uint32_t>& keysyms);

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    std::uint8_t m_keycode;
};
