/*
 * Names the three looks for storage and display and applies one to the whole application by
 * setting its palette. A light or dark look gets a complete fixed palette, built from four
 * colours, while the system look gets an empty one that leaves the colours to the desktop theme.
 * The name table is read by the enumerator's number, so its order must follow the enum.
 */
#include "Features/Settings/Public/AppearancePreference.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Indexed by AppearancePreference::Value.
constexpr EnumCaseNames kNames[] = {
    {"system", "AppearanceSystem"},
    {"light", "AppearanceLight"},
    {"dark", "AppearanceDark"},
};

} // namespace

std::optional<AppearancePreference> AppearancePreference::fromRawValue(QStringView raw) {
    return enumFromRawValue<AppearancePreference>(raw);
}

QString AppearancePreference::rawValue() const {
    return QString::fromLatin1(kNames[m_value].rawValue);
}

QString AppearancePreference::title() const {
    return localizedTitle(QString::fromLatin1(kNames[m_value].titleKey));
}

std::optional<QString> AppearancePreference::appearanceName() const {
    switch (m_value) {
    case system:
        return std::nullopt;
    case light:
        return QStringLiteral("light");
    case dark:
        return QStringLiteral("dark");
    }
    // Reached only if m_value holds a number outside the enumerators; such a value is treated like
    // system.
    return std::nullopt;
}

namespace {

// A complete palette, every role set, from the look's few base colours.
QPalette fixedPalette(const QColor& window, const QColor& text, const QColor& base, const QColor& muted) {
    // This constructor derives the shades not set below, such as the light and dark edges of
    // buttons, from the window colour.
    QPalette palette(window);
    const QColor highlight(0x30, 0x8c, 0xc6);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor foreground = disabled ? muted : text;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::ToolTipBase, base);
        palette.setColor(group, QPalette::WindowText, foreground);
        palette.setColor(group, QPalette::Text, foreground);
        palette.setColor(group, QPalette::ButtonText, foreground);
        // Tooltip text keeps the full text colour in the disabled group too, unlike the three
        // roles above.
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Highlight, disabled ? muted : highlight);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, highlight);
        // A factor of 120 divides the brightness by 1.2, here from 198 to 165.
        palette.setColor(group, QPalette::LinkVisited, highlight.darker(120));
    }
    return palette;
}

} // namespace

void AppearancePreference::apply(AppearancePreference preference) {
    // Without an application object the call does nothing and is not repeated later, so the look
    // must be applied after that object is created.
    if (!qGuiApp)
        return;
    switch (preference) {
    case system:
        // A palette with no role set resolves every role against the desktop theme, and keeps
        // following it when the theme changes.
        QGuiApplication::setPalette(QPalette());
        return;
    case light:
        QGuiApplication::setPalette(fixedPalette(QColor(0xec, 0xec, 0xec), QColor(0x1d, 0x1d, 0x1f),
                                                 Qt::white, QColor(0x8e, 0x8e, 0x93)));
        return;
    case dark:
        QGuiApplication::setPalette(fixedPalette(QColor(0x2b, 0x2b, 0x2d), QColor(0xf2, 0xf2, 0xf7),
                                                 QColor(0x1e, 0x1e, 0x20), QColor(0x8e, 0x8e, 0x93)));
        return;
    }
}
