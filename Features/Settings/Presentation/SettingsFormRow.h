#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A labelled row of a settings section: the title (and below it an optional subtitle that wraps
// onto more lines rather than widening the row) on the leading side, the control at the end.
class SettingsFormRow : public QWidget {
    Q_OBJECT

public:
    // The row takes ownership of `trailing` (which may be null).
    SettingsFormRow(const QString& title, const QString& subtitle, QWidget* trailing,
                    QWidget* parent = nullptr);
    SettingsFormRow(const QString& title, QWidget* trailing, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // Null without a subtitle.
    QLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* trailing() const { return m_trailing; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_trailing = nullptr;
};
