/*
 * Opens a second connection to the test's X server, so that its key grabs compete with the
 * program's as another client's would. Requests that change server state are sent in their checked
 * form and followed by xcb_request_check(), which waits for the server's verdict.
 */
#include "Support/OtherX11Client.h"

#include <xcb/xcb.h>

#include <cstdlib>

OtherX11Client::OtherX11Client(const QString& display, std::uint8_t keycode)
    : m_connection(xcb_connect(qPrintable(display), nullptr))
    , m_keycode(keycode) {
    // Grabs are made on the root window of the display's first screen.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

OtherX11Client::~OtherX11Client() {
    xcb_disconnect(m_connection);
}

bool OtherX11Client::grab(std::uint16_t modifiers) {
    const auto cookie = xcb_grab_key_checked(m_connection, 0, m_root, modifiers, m_keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // A null result means success; an error, such as another client already holding this
    // combination, comes back as an allocated struct the caller must free.
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    std::free(error);
    return !error;
}

void OtherX11Client::ungrab(std::uint16_t modifiers) {
    std::free(
        xcb_request_check(m_connection, xcb_ungrab_key_checked(m_connection, m_keycode, m_root, modifiers)));
}

QList<std::uint32_t> OtherX11Client::keysyms(std::uint8_t keycode) {
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, keycode, 1), nullptr);
    QList<std::uint32_t> found;
    if (!reply)
        return found;
    // The array lies inside the reply, so its values are copied out before the reply is freed.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    for (int i = 0; i < reply->keysyms_per_keycode; ++i)
        found.append(keysyms[i]);
    std::free(reply);
    return found;
}

// One keycode is changed, so the list's size is the number of columns: two keysyms make a mapping
// two columns wide.
void OtherX11Client::setKeysyms(std::uint8_t keycode, const QList<std::uint32_t>& keysyms) {
    std::free(xcb_request_check(
        m_connection, xcb_change_keyboard_mapping_checked(
                          m_connection, 1, keycode, std::uint8_t(keysyms.size()), keysyms.constData())));
}
