#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"

#include "Features/Launcher/Public/DockContainerMetrics.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr double panelPadding = 24;

// Stand-in content of the popup: the collection titles on a rounded translucent plate.
class PlaceholderPanel : public QWidget {
public:
    PlaceholderPanel()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("Korvel.DockContainer"));
    }
    void setTitles(const QStringList& titles) {
        m_titles = titles;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(plate, QColor(30, 30, 34, 225));
        painter.setPen(QColor(255, 255, 255, 40));
        painter.drawPath(plate);
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(16, 12, -16, -12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_titles.join(QLatin1Char('\n')));
    }

private:
    QStringList m_titles;
};

qint64 clampedGrid(qint64 value) {
    return std::clamp<qint64>(value, 2, 10);
}

} // namespace

DockContainerPanelController::DockContainerPanelController() = default;

DockContainerPanelController::~DockContainerPanelController() {
    delete m_panel;
}

QSizeF DockContainerPanelController::panelSize(const LauncherPreferences* preferences) {
    const int columns = preferences ? int(clampedGrid(preferences->popColumns())) : 4;
    const int rows = preferences ? int(clampedGrid(preferences->popRows())) : 2;
    const double contentHeight = rows * cellHeight + (rows - 1) * rowSpacing;
    return {DockContainerMetrics::pageWidth(columns), contentHeight + panelPadding};
}

void DockContainerPanelController::show(const QStringList& sectionTitles, const QPointF& anchor,
                                        const LauncherPreferences* preferences) {
    ++m_visibilityToken;
    if (!m_panel)
        m_panel = new PlaceholderPanel;
    auto* panel = static_cast<PlaceholderPanel*>(m_panel.data());
    panel->setTitles(sectionTitles);
    const QSize size = panelSize(preferences).toSize();
    // Bottom centre just above the anchor, inside the available area of the anchor's screen.
    QRect frame(QPoint(qRound(anchor.x() - size.width() / 2.0), qRound(anchor.y()) - size.height()), size);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.toPoint())
                                    ? QGuiApplication::screenAt(anchor.toPoint())
                                    : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(
            std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        frame.moveTop(
            std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    panel->setGeometry(frame);
    panel->setWindowOpacity(1.0);
    panel->show();
    panel->raise();
    if (onVisibilityChanged)
        onVisibilityChanged(true);
}

void DockContainerPanelController::update(const QStringList& sectionTitles) {
    if (isVisible())
        static_cast<PlaceholderPanel*>(m_panel.data())->setTitles(sectionTitles);
}

void DockContainerPanelController::hide() {
    if (!isVisible())
        return;
    const quint64 token = ++m_visibilityToken;
    m_panel->setWindowOpacity(0.0);
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(fadeOutMs), [this, token, panel = m_panel] {
        if (panel && token == m_visibilityToken)
            orderOut();
    });
}

void DockContainerPanelController::hideImmediately() {
    if (!isVisible())
        return;
    ++m_visibilityToken;
    orderOut();
}

bool DockContainerPanelController::isVisible() const {
    return m_panel && m_panel->isVisible();
}

void DockContainerPanelController::orderOut() {
    m_panel->hide();
    m_panel->setWindowOpacity(1.0);
    if (onVisibilityChanged)
        onVisibilityChanged(false);
}
