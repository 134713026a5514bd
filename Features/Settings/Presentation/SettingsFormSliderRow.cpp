/*
 * Maps a range of real numbers onto an integer slider and back. A move of the slider becomes a
 * value and a signal, while setValue moves the slider silently. m_value keeps the exact number it
 * was given, not the one rounded to a slider step.
 */
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"

#include "Platform/DesignSystem/AppTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

SettingsFormSliderRow::SettingsFormSliderRow(const QString& title, Range range, double value, QWidget* parent)
    : QWidget(parent)
    , m_range(range)
    , m_value(std::clamp(value, range.lower, range.upper)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_title->setFont(AppTypography::body());
    layout->addWidget(m_title, 1);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, steps);
    m_slider->setMinimumWidth(160);
    m_slider->setValue(position(m_value));
    m_slider->setAccessibleName(title);
    layout->addWidget(m_slider, 1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // In a range of 0.5 to 2.0, position 500 of 1000 gives 0.5 + 1.5 * 500 / 1000 = 1.25.
        const double value = m_range.lower + (m_range.upper - m_range.lower) * position / steps;
        m_value = value;
        Q_EMIT valueChanged(value);
    });
}

void SettingsFormSliderRow::setValue(double value) {
    const double clamped = std::clamp(value, m_range.lower, m_range.upper);
    if (clamped == m_value)
        return;
    m_value = clamped;
    // Unblocked, the handler above would emit valueChanged and replace m_value with the rounded
    // step: 0.12345 in a range of 0 to 1 sits at position 123 and would come back as 0.123.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(position(clamped));
}

int SettingsFormSliderRow::position(double value) const {
    const double span = m_range.upper - m_range.lower;
    // A range whose ends are equal would divide by zero, so the slider rests at its start.
    if (span <= 0)
        return 0;
    return int(std::lround((value - m_range.lower) / span * steps));
}
