/*
 * Shows apps as a scrolling list of clickable rows under a faded title, with a text standing in
 * when there are none. The constructor builds the fixed parts once, and setApps then swaps the
 * rows in front of them. Each click passes from a PickerRowButton through its stored callback to
 * m_action, which may call setApps again, so old rows are deleted late rather than at once.
 */
#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"

#include "Features/Settings/Presentation/SettingsAppRow.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsSymbol.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int rowIconSize = 18;

QLabel* fadedCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(AppTypography::caption());
    label->setWordWrap(true);
    followPalette(label, QPalette::WindowText, [](const QPalette& palette) {
        QColor color = AppColor::textPrimary(palette);
        color.setAlphaF(0.6);
        return color;
    });
    return label;
}

// A whole-row click target: the row highlights under the pointer and reports a click on release.
class PickerRowButton : public QWidget {
public:
    PickerRowButton(const AppInfo& app, QWidget* row, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick)) {
        setObjectName(QStringLiteral("SettingsAppPickerRow"));
        setToolTip(app.name);
        setAccessibleName(app.name);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        row->setParent(this);
        // Lets presses over the icon, the labels or the symbol reach this button instead of the
        // row's own widgets.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::subtleFill(palette()));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // Entering and leaving only ask for a repaint; paintEvent then reads underMouse() to draw the
    // highlight or nothing.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // A plain QWidget ignores a press, which would pass it to the parent along with the release.
    // Accepting it keeps the release here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // The release arrives even when the pointer was dragged off the row, so the position check
    // lets the user cancel a click that way.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

SettingsAppPickerColumn::SettingsAppPickerColumn(const QString& title, const QString& emptyText,
                                                 const QString& iconName, bool showsPath,
                                                 std::function<void(const AppInfo&)> action, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_showsPath(showsPath)
    , m_action(std::move(action)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(fadedCaption(title, this));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list still scrolls by wheel or trackpad with the bar hidden.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(0, 4, 12, 4);
    m_list->setSpacing(2);
    m_empty = fadedCaption(emptyText, m_content);
    m_empty->setContentsMargins(0, 12, 0, 12);
    m_list->addWidget(m_empty);
    // Takes up the spare height below, so a short list stays at the top.
    m_list->addStretch(1);
    m_scroll->setWidget(m_content);
    // QScrollArea::setWidget turns autoFillBackground on, so it has to be switched off after that
    // call for the content to stay transparent.
    m_content->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    layout->addWidget(m_scroll, 1);
}

void SettingsAppPickerColumn::setApps(const QList<AppInfo>& apps) {
    m_apps = apps;
    // A row may be the one whose click led here: it goes once its event is over.
    for (QWidget* row : std::as_const(m_rows)) {
        // Leaves the layout now, since deletion comes later; hiding the row keeps it from being
        // drawn over its successors in the meantime.
        m_list->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_empty->setVisible(apps.isEmpty());
    int at = 0;
    for (const AppInfo& app : apps) {
        auto* symbol = SettingsSymbol::label(m_iconName, 14, 0.5);
        auto* row = new SettingsAppRow(app, m_showsPath, rowIconSize, symbol);
        // The callback holds its own copy of the app, so it does not depend on m_apps, which a
        // later setApps replaces.
        auto* button = new PickerRowButton(
            app, row, [this, app] { m_action(app); }, m_content);
        // Rows go in before the empty label and the stretch: with two apps they take positions 0
        // and 1, and the label moves to 2.
        m_list->insertWidget(at++, button);
        m_rows.append(button);
    }
}
