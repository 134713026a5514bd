#include "Host/X11HotKeyGrabber.h"

#include <QHash>

#include <linux/input-event-codes.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace {

// X key codes are evdev codes + 8 on every current X server (the "evdev" keyboard rules).
constexpr int evdevToX11 = 8;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;

// Virtual key code (ANSI layout) → evdev key, for every key a shortcut can name.
const QHash<int, int>& evdevKeys() {
    static const QHash<int, int> keys = {
        {0, KEY_A},    {11, KEY_B},     {8, KEY_C},       {2, KEY_D},      {14, KEY_E},
        {3, KEY_F},    {5, KEY_G},      {4, KEY_H},       {34, KEY_I},     {38, KEY_J},
        {40, KEY_K},   {37, KEY_L},     {46, KEY_M},      {45, KEY_N},     {31, KEY_O},
        {35, KEY_P},   {12, KEY_Q},     {15, KEY_R},      {1, KEY_S},      {17, KEY_T},
        {32, KEY_U},   {9, KEY_V},      {13, KEY_W},      {7, KEY_X},      {16, KEY_Y},
        {6, KEY_Z},    {18, KEY_1},     {19, KEY_2},      {20, KEY_3},     {21, KEY_4},
        {23, KEY_5},   {22, KEY_6},     {26, KEY_7},      {28, KEY_8},     {25, KEY_9},
        {29, KEY_0},   {36, KEY_ENTER}, {48, KEY_TAB},    {49, KEY_SPACE}, {51, KEY_BACKSPACE},
        {53, KEY_ESC}, {123, KEY_LEFT}, {124, KEY_RIGHT}, {125, KEY_DOWN}, {126, KEY_UP},
    };
    return keys;
}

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
    unregisterHotKey();
}

std::optional<std::uint8_t> X11HotKeyGrabber::x11KeyCode(qint64 keyCode) {
    const auto key = evdevKeys().constFind(int(keyCode));
    if (keyCode < 0 || keyCode > 0xffff || key == evdevKeys().cend())
        return std::nullopt;
    return std::uint8_t(*key + evdevToX11);
}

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
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* n = numLockCodes.get(); code != 0 && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code)
                    return std::uint16_t(1u << modifier);
            }
        }
    }
    return 0;
}

QList<std::uint16_t> X11HotKeyGrabber::lockVariants(std::uint16_t lockBits) const {
    QList<std::uint16_t> variants{0};
    for (const std::uint16_t bit :
         {std::uint16_t(XCB_MOD_MASK_LOCK), std::uint16_t(lockBits & ~XCB_MOD_MASK_LOCK)}) {
        if (bit == 0)
            continue;
        for (qsizetype i = 0, count = variants.size(); i < count; ++i)
            variants.append(variants[i] | bit);
    }
    return variants;
}

int X11HotKeyGrabber::registerHotKey(qint64 keyCode, qint64 modifiers) {
    const auto code = x11KeyCode(keyCode);
    const std::uint16_t mask = x11Modifiers(modifiers);
    if (!code || mask == 0)
        return badValue;
    const Grab grab{*code, mask, std::uint16_t(XCB_MOD_MASK_LOCK | numLockMask())};
    const QList<std::uint16_t> variants = lockVariants(grab.lockBits);
    QList<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : variants) {
        cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | variant, grab.keyCode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int status = success;
    for (const xcb_void_cookie_t cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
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
    xcb_flush(m_connection);
}

bool X11HotKeyGrabber::handleEvent(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    const int type = event->response_type & ~0x80;
    if (!m_grab || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE))
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root || key->detail != m_grab->keyCode)
        return false;
    if (type == XCB_KEY_RELEASE) {
        m_isDown = false;
        m_lastReleaseTime = key->time;
        return true;
    }
    const std::uint16_t held = key->state & 0xff & ~m_grab->lockBits;
    if (held != m_grab->modifiers)
        return false;
    // A held key repeats as presses without releases, or, where the server does not report repeats
    // as such, as a release and a press with one time stamp.
    const bool isRepeat = m_isDown || key->time == m_lastReleaseTime;
    m_isDown = true;
    if (!isRepeat && onPressed)
        onPressed();
    return true;
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    return eventType == "xcb_generic_event_t" && handleEvent(message);
}
