#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// Controls whose title is shown exactly as given: texts already localised, or names such as app and
// collection names. An "&" stays an ampersand instead of marking a mnemonic, and a label never reads
// its text as rich text.
namespace VerbatimControls {

enum class ButtonRole { standard, cancel, destructive };

// The text with every "&" doubled, for Qt texts that treat "&" as a mnemonic marker.
QString escapingMnemonics(const QString& text);

QPushButton* button(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
// A cancel button also answers the Escape key; a destructive one shows its title in the
// destructive colour.
QPushButton* button(const QString& title, ButtonRole role, std::function<void()> action,
                    QWidget* parent = nullptr);
// The title beside the named theme icon (no icon when the theme has none).
QWidget* label(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

} // namespace VerbatimControls
