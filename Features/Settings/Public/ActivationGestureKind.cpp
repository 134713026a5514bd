/*
 * Maps each gesture to its stored string and its title key through one table, with the
 * enumerator's number as index.
 */
#include "Features/Settings/Public/ActivationGestureKind.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

namespace {

// Indexed by ActivationGestureKind::Value.
constexpr EnumCaseNames kNames[] = {
    {"pinch", "ActivationGestureKindPinch"},
    {"fourFingerTap", "ActivationGestureKindTap"},
};

} // namespace

std::optional<ActivationGestureKind> ActivationGestureKind::fromRawValue(QStringView raw) {
    return enumFromRawValue<ActivationGestureKind>(raw);
}

// No range check: a new enumerator needs its row at the same position, as fourFingerTap is 1 and
// reads row 1.
QString ActivationGestureKind::rawValue() const {
    return QString::fromLatin1(kNames[m_value].rawValue);
}

QString ActivationGestureKind::title() const {
    return localizedTitle(QString::fromLatin1(kNames[m_value].titleKey));
}
