/*
 * Keeps a window rectangle as four numbers under one defaults key. load() treats the entry as all
 * or nothing: one missing or unusable number makes the whole frame absent, so callers fall back to
 * their own placement.
 */
#include "Window/WindowFrameStore.h"

#include "Host/JsonValue.h"
#include "Host/UserDefaults.h"

#include <QJsonObject>

#include <cmath>

WindowFrameStore::WindowFrameStore(QString defaultsKey)
    : WindowFrameStore(std::move(defaultsKey), UserDefaults::standard()) {}

WindowFrameStore::WindowFrameStore(QString defaultsKey, UserDefaults& defaults)
    : m_defaultsKey(std::move(defaultsKey))
    , m_defaults(defaults) {}

std::optional<QRect> WindowFrameStore::load() const {
    const std::optional<QJsonObject> stored = m_defaults.dictionaryValue(m_defaultsKey);
    if (!stored)
        return std::nullopt;
    double values[4];
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = JsonValue::number(stored->value(QLatin1String(keys[i])));
        // The limit of one million also keeps the values well inside the range of int, which
        // qRound() below depends on.
        if (!value || !std::isfinite(*value) || std::abs(*value) > 1e6)
            return std::nullopt;
        values[i] = *value;
    }
    const QRect frame(qRound(values[0]), qRound(values[1]), qRound(values[2]), qRound(values[3]));
    // Tested after rounding, so a width of 0.4, which becomes 0, is rejected too.
    if (frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    return frame;
}

void WindowFrameStore::save(std::optional<QRect> frame) {
    if (!frame) {
        m_defaults.remove(m_defaultsKey);
        return;
    }
    // The key names must stay the same as those load() reads.
    m_defaults.setDictionary(m_defaultsKey, QJsonObject{{QStringLiteral("x"), frame->x()},
                                                        {QStringLiteral("y"), frame->y()},
                                                        {QStringLiteral("width"), frame->width()},
                                                        {QStringLiteral("height"), frame->height()}});
}
