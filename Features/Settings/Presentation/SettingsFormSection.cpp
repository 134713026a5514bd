/*
 * Lays out a settings page as nested columns: a form stacks sections and loose widgets above a
 * stretch, a section stacks an optional header, a plate and its footers, and the plate stacks rows
 * with dividers between them. Parent links own the widgets while the layouts decide their order.
 * The plate and the dividers read their colours from the palette while painting and keep no colour
 * of their own.
 */
#include "Features/Settings/Presentation/SettingsFormSection.h"

#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int plateRadius = 8;
constexpr int rowInset = 12;

// The rounded plate behind a section's rows.
class SectionPlate : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the path, so the half-unit inset keeps the outline inside the
        // widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppColor::borderSubtle(palette()), 1));
        painter.setBrush(AppColor::surface(palette()));
        painter.drawRoundedRect(bounds, plateRadius, plateRadius);
    }
};

} // namespace

SettingsDivider::SettingsDivider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void SettingsDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColor::borderSubtle(palette()));
}

SettingsFormSection::SettingsFormSection(const QString& header, QWidget* parent)
    : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    if (!header.isEmpty()) {
        m_header = new QLabel(this);
        m_header->setTextFormat(Qt::PlainText);
        m_header->setText(header);
        QFont font = AppTypography::body();
        font.setWeight(QFont::DemiBold);
        m_header->setFont(font);
        m_header->setContentsMargins(4, 0, 0, 0);
        m_layout->addWidget(m_header);
    }
    m_plate = new SectionPlate(this);
    m_rows = new QVBoxLayout(m_plate);
    m_rows->setContentsMargins(rowInset, 4, rowInset, 4);
    m_rows->setSpacing(0);
    m_layout->addWidget(m_plate);
    // An empty plate would still paint its outline, so it stays hidden until addRow brings the
    // first row.
    m_plate->hide();
}

void SettingsFormSection::addRow(QWidget* row) {
    if (m_rowCount > 0)
        m_rows->addWidget(new SettingsDivider(Qt::Horizontal, m_plate));
    row->setParent(m_plate);
    // Replaces margins the row had set on itself; those of the row's own layout are separate and
    // stay.
    row->setContentsMargins(0, 6, 0, 6);
    m_rows->addWidget(row);
    ++m_rowCount;
    m_plate->show();
}

void SettingsFormSection::addFooter(QWidget* widget) {
    m_layout->addWidget(widget);
}

SettingsForm::SettingsForm(QWidget* parent)
    : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(18);
    m_layout->addStretch(1);
}

SettingsFormSection* SettingsForm::addSection(const QString& header) {
    auto* section = new SettingsFormSection(header, this);
    addWidget(section);
    return section;
}

void SettingsForm::addWidget(QWidget* widget) {
    // The stretch must stay last to push the widgets up: with two widgets count() is 3, so the
    // next one goes in at index 2.
    m_layout->insertWidget(m_layout->count() - 1, widget);
}
