#include "Support/OtherX11Client.h"

#include <xcb/xcb.h>

#include <cstdlib>

OtherX11Client::OtherX11Client(const QString& display, std::uint8_t keycode)
    : m_connection(xcb_connect(qPrintable(display), nullptr))
    , m_keycode(keycode) {
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

OtherX11Client::~OtherX11Client() {
    xcb_disconnect(m_connection);
}

bool OtherX11Client::grab(std::uint16_t modifiers) {
    const auto cookie = xcb_grab_key_checked(m_connection, 0, m_root, modifiers, m_keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    std::free(error);
    return !error;
}

void OtherX11Client::ungrab(std::uint16_t modifiers) {
    std::free(
        xcb_request_check(m_connection, xcb_ungrab_key_checked(m_connection, m_keycode, m_root, modifiers)));
}
