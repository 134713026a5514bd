#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringView>

// The colour tokens views use. The named colours have a light and a dark value each; the dark one is
// used when the palette's window colour is dark. The text colours follow the palette.
namespace AppColor {

bool isDark(const QPalette& palette = QGuiApplication::palette());

// A named colour ("Colors/Background/Canvas", ...). An unknown name gives a neutral grey, or a loud
// magenta while KORVEL_DEV is "1" so that a missing colour shows during development.
QColor named(QStringView name, const QPalette& palette = QGuiApplication::palette());

QColor canvas(const QPalette& palette = QGuiApplication::palette());
QColor surface(const QPalette& palette = QGuiApplication::palette());
QColor subtleFill(const QPalette& palette = QGuiApplication::palette());
QColor borderSubtle(const QPalette& palette = QGuiApplication::palette());
QColor indicatorActive(const QPalette& palette = QGuiApplication::palette());
QColor indicatorInactive(const QPalette& palette = QGuiApplication::palette());
QColor scrim(const QPalette& palette = QGuiApplication::palette());
QColor destructive(const QPalette& palette = QGuiApplication::palette());

QColor accent(const QPalette& palette = QGuiApplication::palette());
QColor textPrimary(const QPalette& palette = QGuiApplication::palette());
QColor textSecondary(const QPalette& palette = QGuiApplication::palette());
// The third level of the foreground: the primary text colour, fainter.
QColor textTertiary(const QPalette& palette = QGuiApplication::palette());

} // namespace AppColor
