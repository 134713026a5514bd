/*
 * Turns a stored key code and modifier mask into X terms, grabs that combination on the root
 * window, and filters the resulting key events down to single presses. The key code goes through a
 * Qt key and a keysym to the server's key code. A successful registerHotKey leaves its result in
 * m_grab, which handleEvent compares events with and unregisterHotKey uses to release the same
 * combinations. While m_grab is empty, no event is consumed.
 */
#include "Host/X11HotKeyGrabber.h"

#include "Host/KeyCodeMap.h"

#include <QHash>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

// The keysyms of the keys whose Qt key is not their Latin-1 character.
std::optional<xcb_keysym_t> functionKeysym(QKeyCombination key) {
    const int code = key.key();
    // Keypad keys come first because their Qt codes equal those of the main keys; only the
    // modifier tells them apart. Keypad 7 becomes 0xffb0 + 7 = 0xffb7.
    if (key.keyboardModifiers().testFlag(Qt::KeypadModifier)) {
        if (code >= Qt::Key_0 && code <= Qt::Key_9)
            return 0xffb0 + (code - Qt::Key_0); // KP_0 … KP_9
        if (code == Qt::Key_Enter)
            return 0xff8d; // KP_Enter
    }
    // Function keysyms are consecutive, so F5 is 0xffbe + 4 = 0xffc2.
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return 0xffbe + (code - Qt::Key_F1); // F1 …
    static const QHash<int, xcb_keysym_t> keysyms = {
        {Qt::Key_Return, 0xff0d},    {Qt::Key_Enter, 0xff8d},  {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backspace, 0xff08}, {Qt::Key_Escape, 0xff1b}, {Qt::Key_Delete, 0xffff},
        {Qt::Key_Home, 0xff50},      {Qt::Key_End, 0xff57},    {Qt::Key_PageUp, 0xff55},
        {Qt::Key_PageDown, 0xff56},  {Qt::Key_Left, 0xff51},   {Qt::Key_Up, 0xff52},
        {Qt::Key_Right, 0xff53},     {Qt::Key_Down, 0xff54},
    };
    const auto keysym = keysyms.constFind(code);
    if (keysym == keysyms.cend())
        return std::nullopt;
    return *keysym;
}

// Replies from xcb are allocated with malloc, so they must go back through free, not delete. A
// stateless deleter lets XcbReply be built from the pointer alone.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber(xcb_connection_t* connection)
    : m_connection(connection) {
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

X11HotKeyGrabber::~X11HotKeyGrabber() {
    // The connection is only borrowed: the grab is released here, but the connection stays open.
    unregisterHotKey();
}

std::optional<std::uint32_t> X11HotKeyGrabber::keysym(qint64 keyCode) {
    const std::optional<QKeyCombination> key = KeyCodeMap::qtKey(keyCode);
    if (!key)
        return std::nullopt;
    // Letters, digits and space are their Latin-1 characters; a letter's keysym is the small one.
    const int code = key->key();
    // Qt letter codes are the capitals, so A (0x41) becomes 0x61. Keypad digits share the range
    // 0x30 to 0x39 and must skip this branch, or they would resolve to the main row's keys.
    if (!key->keyboardModifiers().testFlag(Qt::KeypadModifier) && code >= 0x20 && code <= 0x7e)
        return std::uint32_t(QChar::toLower(char32_t(code)));
    return functionKeysym(*key);
}

std::optional<std::uint8_t> X11HotKeyGrabber::x11KeyCode(qint64 keyCode) const {
    const std::optional<std::uint32_t> wanted = keysym(keyCode);
    if (!wanted)
        return std::nullopt;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(m_connection), &xcb_key_symbols_free);
    // Several keys may carry the keysym; the list ends with XCB_NO_SYMBOL and the first entry is
    // taken.
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.get(), *wanted));
    if (!codes || *codes == XCB_NO_SYMBOL)
        return std::nullopt;
    return *codes;
}

bool X11HotKeyGrabber::canRegisterKey(qint64 keyCode) const {
    return x11KeyCode(keyCode).has_value();
}

// Command maps to Mod4 and option to Mod1, so command with shift gives 0x40 | 0x01 = 0x41. A
// result of 0 means no modifier was recognised, which registerHotKey refuses.
std::uint16_t X11HotKeyGrabber::x11Modifiers(qint64 modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & HotKeyRegistrar::commandMask)
        mask |= XCB_MOD_MASK_4;
    if (modifiers & HotKeyRegistrar::shiftMask)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & HotKeyRegistrar::optionMask)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & HotKeyRegistrar::controlMask)
        mask |= XCB_MOD_MASK_CONTROL;
    return mask;
}

// The modifier bit Num Lock is mapped to on this server (usually Mod2); 0 when it has none.
std::uint16_t X11HotKeyGrabber::numLockMask() const {
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(m_connection), &xcb_key_symbols_free);
    XcbReply<xcb_keycode_t> numLockCodes(xcb_key_symbols_get_keycode(symbols.get(), numLockKeysym));
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!numLockCodes || !mapping)
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The reply is a flat table of eight rows, one per modifier bit, each keycodes_per_modifier
    // wide. With 4 codes per row, a match at index 16 is in row 4, giving 1 << 4 = 0x10, which is
    // Mod2.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // Unused slots in a row hold 0 and must not count as a match. Num Lock may sit on more
            // than one key, so its whole list is compared.
            for (const xcb_keycode_t* n = numLockCodes.get(); code != 0 && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code)
                    return std::uint16_t(1u << modifier);
            }
        }
    }
    return 0;
}

// Builds every combination of the lock bits by doubling the list once per bit. For 0x12 (Caps Lock
// 0x02, Num Lock 0x10) it goes from {0} to {0, 0x02} to {0, 0x02, 0x10, 0x12}. Without a Num Lock
// bit it stops at two entries.
QList<std::uint16_t> X11HotKeyGrabber::lockVariants(std::uint16_t lockBits) const {
    QList<std::uint16_t> variants{0};
    for (const std::uint16_t bit :
         {std::uint16_t(XCB_MOD_MASK_LOCK), std::uint16_t(lockBits & ~XCB_MOD_MASK_LOCK)}) {
        if (bit == 0)
            continue;
        // The count is fixed before the loop, since the body appends to the list it walks.
        for (qsizetype i = 0, count = variants.size(); i < count; ++i)
            variants.append(variants[i] | bit);
    }
    return variants;
}

int X11HotKeyGrabber::registerHotKey(qint64 keyCode, qint64 modifiers) {
    const auto code = x11KeyCode(keyCode);
    const std::uint16_t mask = x11Modifiers(modifiers);
    // A shortcut without modifiers is refused, because the grab would take a plain key away from
    // every other client.
    if (!code || mask == 0)
        return badValue;
    // The lock bits are stored with the grab, so release and event matching use the values it was
    // made with even if the modifier mapping changes later.
    const Grab grab{*code, mask, std::uint16_t(XCB_MOD_MASK_LOCK | numLockMask())};
    const QList<std::uint16_t> variants = lockVariants(grab.lockBits);
    QList<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : variants) {
        // The checked requests are all sent before any answer is awaited, so the variants do not
        // each cost a round trip.
        cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | variant, grab.keyCode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int status = success;
    for (const xcb_void_cookie_t cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        // Only the first error is reported, but the loop goes on so that each cookie is checked
        // and its error freed.
        if (error && status == success)
            status = error->error_code;
    }
    if (status != success) {
        // Ungrabbing a variant that was refused is harmless: the server releases only grabs we own.
        ungrab(grab, variants);
        return status;
    }
    m_grab = grab;
    m_isDown = false;
    return success;
}

void X11HotKeyGrabber::unregisterHotKey() {
    if (!m_grab)
        return;
    ungrab(*m_grab, lockVariants(m_grab->lockBits));
    m_grab.reset();
    m_isDown = false;
}

void X11HotKeyGrabber::ungrab(const Grab& grab, const QList<std::uint16_t>& variants) {
    for (const std::uint16_t variant : variants)
        xcb_ungrab_key(m_connection, grab.keyCode, m_root, grab.modifiers | variant);
    // The ungrab requests are unchecked and wait in xcb's buffer; the flush makes them take effect
    // now.
    xcb_flush(m_connection);
}

bool X11HotKeyGrabber::handleEvent(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks events sent by another client with SendEvent; it is stripped so that the
    // type compares cleanly.
    const int type = event->response_type & ~0x80;
    if (!m_grab || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE))
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root || key->detail != m_grab->keyCode)
        return false;
    // A release is accepted before the modifiers are looked at: the user may let go of the
    // modifier first, and m_isDown would otherwise stay set and turn the next press into a repeat.
    if (type == XCB_KEY_RELEASE) {
        m_isDown = false;
        m_lastReleaseTime = key->time;
        return true;
    }
    // The low byte of the state holds the modifiers, the bits above it the mouse buttons. With
    // Mod4 and Num Lock held, 0x50 & ~0x12 leaves 0x40, which equals the stored mask.
    const std::uint16_t held = key->state & 0xff & ~m_grab->lockBits;
    if (held != m_grab->modifiers)
        return false;
    // A held key repeats as presses without releases, or, where the server does not report repeats
    // as such, as a release and a press with one time stamp.
    const bool isRepeat = m_isDown || key->time == m_lastReleaseTime;
    m_isDown = true;
    // Repeats are still consumed by returning true, but they do not call onPressed again.
    if (!isRepeat && onPressed)
        onPressed();
    return true;
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    return eventType == "xcb_generic_event_t" && handleEvent(message);
}
