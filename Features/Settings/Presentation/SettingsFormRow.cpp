/*
 * Builds one form row, with the text taking the spare width and the control keeping to the right
 * edge. Both constructors end in the same layout code.
 */
#include "Features/Settings/Presentation/SettingsFormRow.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Passes an empty subtitle, for which no label is made, so subtitleLabel() stays null.
SettingsFormRow::SettingsFormRow(const QString& title, QWidget* trailing, QWidget* parent)
    : SettingsFormRow(title, QString(), trailing, parent) {}

SettingsFormRow::SettingsFormRow(const QString& title, const QString& subtitle, QWidget* trailing,
                                 QWidget* parent)
    : QWidget(parent)
    , m_trailing(trailing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_title->setFont(AppTypography::body());
    label->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setText(subtitle);
        m_subtitle->setFont(AppTypography::caption());
        // Wrapping lets a long subtitle grow downwards instead of pushing the control aside.
        m_subtitle->setWordWrap(true);
        followPalette(m_subtitle, QPalette::WindowText, &AppColor::textSecondary);
        label->addWidget(m_subtitle);
    }
    layout->addLayout(label, 1);
    if (m_trailing) {
        // The row becomes the control's parent and deletes it with itself; with a null control the
        // text simply fills the row.
        m_trailing->setParent(this);
        layout->addWidget(m_trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
}
