/*
 * Keeps the launcher window's native state, shape and children in step with its size.
 * m_requestedSize separates the sizes the program sets from those that come from outside:
 * resizeEvent stays silent when the two match, and otherwise corrects the aspect ratio and emits
 * resized. Level and size hints are applied again after each show, while key changes and close
 * requests leave as signals for the owner to act on.
 */
#include "Window/LauncherPanel.h"

#include "Host/X11WindowHost.h"
#include "Window/AppWindowIdentifier.h"
#include "Window/WindowGeometry.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWindow>

#include <cmath>

// A thin invisible strip along one edge or corner that hands a press to the window manager as an
// interactive resize from that edge.
class LauncherPanel::EdgeGrip : public QWidget {
public:
    EdgeGrip(Qt::Edges edges, QWidget* parent)
        : QWidget(parent)
        , m_edges(edges) {
        // An edge pair touching both axes is a corner. Opposite corners share one diagonal, hence
        // one cursor.
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical)
            setCursor((edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
                          ? Qt::SizeFDiagCursor
                          : Qt::SizeBDiagCursor);
        else
            setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The grip is a child widget, so the resize is started on the panel's native window. The
        // sizes that result come back through the panel's resizeEvent.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemResize(m_edges);
    }

private:
    Qt::Edges m_edges;
};

namespace {

constexpr int gripThickness = 6;
constexpr int cornerGripSize = 24;

// In an 800x600 panel the right edge gets (794, 24, 6, 552), the top edge (24, 0, 752, 6) and the
// bottom right corner (776, 576, 24, 24). Edge strips stop where the corners begin, so no two
// grips compete for a press.
QRect gripRect(Qt::Edges edges, QSize size) {
    const int w = size.width();
    const int h = size.height();
    const int x = edges & Qt::LeftEdge ? 0 : edges & Qt::RightEdge ? w - cornerGripSize : cornerGripSize;
    const int y = edges & Qt::TopEdge ? 0 : edges & Qt::BottomEdge ? h - cornerGripSize : cornerGripSize;
    const bool corner = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
    if (corner)
        return {x, y, cornerGripSize, cornerGripSize};
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return {edges & Qt::LeftEdge ? 0 : w - gripThickness, cornerGripSize, gripThickness,
                h - 2 * cornerGripSize};
    return {cornerGripSize, edges & Qt::TopEdge ? 0 : h - gripThickness, w - 2 * cornerGripSize,
            gripThickness};
}

QRegion roundedRegion(QSize size, int radius) {
    QBitmap bitmap(size);
    // A new bitmap has undefined contents, and each color1 pixel becomes part of the region.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(), size), radius, radius);
    // The painter has to finish before the bitmap is read.
    painter.end();
    return QRegion(bitmap);
}

} // namespace

LauncherPanel::LauncherPanel(X11WindowHost& windows)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_windows(windows)
    , m_translucent(windows.isCompositing()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Has to be set before the native window exists, so the choice is made once here and holds for
    // the panel's lifetime.
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    const Qt::Edges all[8] = {Qt::LeftEdge,
                              Qt::RightEdge,
                              Qt::TopEdge,
                              Qt::BottomEdge,
                              Qt::TopEdge | Qt::LeftEdge,
                              Qt::TopEdge | Qt::RightEdge,
                              Qt::BottomEdge | Qt::LeftEdge,
                              Qt::BottomEdge | Qt::RightEdge};
    for (int i = 0; i < 8; ++i) {
        m_grips[i] = new EdgeGrip(all[i], this);
        // Children not hidden explicitly would appear together with the panel; setResizable shows
        // them.
        m_grips[i]->hide();
    }
    AppWindowIdentifier::assign(*this, AppWindowIdentifier::launcher());
    // Forces the native window into being, so that windowHandle() below is not null.
    winId();
    m_windows.setNormalWindowType(windowHandle());
}

LauncherPanel::~LauncherPanel() = default;

void LauncherPanel::setContent(QWidget* content) {
    m_content = content;
    content->setParent(this);
    content->setGeometry(rect());
    // Keeps the content beneath the grips, which would otherwise get no presses.
    content->lower();
    // Changing the parent hides a widget, so it needs showing again.
    content->show();
}

void LauncherPanel::setLevel(int level) {
    m_level = level;
    // QWidget::setWindowFlags would re-create and unmap the window: only the flags are noted here,
    // and the native window is told while it is mapped (told while unmapped, Qt re-creates it at
    // the next show).
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, level > 0));
    if (isVisible())
        applyNativeLevel();
}

void LauncherPanel::applyNativeLevel() {
    if (QWindow* native = windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, m_level > 0);
}

void LauncherPanel::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (!visible)
        return;
    // Catches up on a level that was set while the panel was hidden.
    applyNativeLevel();
    // Qt rewrites the size hints when it maps the window.
    applySizeHints();
}

void LauncherPanel::setResizable(bool resizable) {
    m_resizable = resizable;
    for (EdgeGrip* grip : m_grips)
        grip->setVisible(resizable);
    applySizeHints();
}

void LauncherPanel::setCornerRadius(int radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    applyShape();
}

void LauncherPanel::setFrame(const QRect& frame) {
    // Recorded before setGeometry, because the resize event that follows compares against it and
    // would otherwise report this size as the user's.
    m_requestedSize = frame.size();
    setGeometry(frame);
    // A hidden widget gets its resize event only when shown; the shape must be right before that.
    applyShape();
    applySizeHints();
}

void LauncherPanel::applySizeHints() {
    if (!windowHandle())
        return;
    // The minimum size holds in either mode; the ratio is locked only while the panel is
    // resizable.
    m_windows.setSizeHints(windowHandle(), WindowGeometry::minimumContentSize,
                           m_resizable ? std::optional(WindowGeometry::windowModeAspectRatio) : std::nullopt);
}

void LauncherPanel::applyShape() {
    if (m_translucent || cornerRadius() == 0 || size().isEmpty())
        clearMask();
    else
        setMask(roundedRegion(size(), cornerRadius()));
    update();
}

// Brings a size to the fixed ratio without going below the minimum. With a ratio of 3:2, say, and
// a last size of 900x600, a drag to 960x600 gives 960x640, because only the width moved.
QSize LauncherPanel::aspectCorrected(QSize size) const {
    const double aspect = double(WindowGeometry::windowModeAspectRatio.width()) /
                          WindowGeometry::windowModeAspectRatio.height();
    const QSize minimum = WindowGeometry::minimumContentSize;
    int width = std::max(size.width(), minimum.width());
    int height = std::max(size.height(), minimum.height());
    // The tolerance is worth one pixel of height, so a size that was merely rounded to whole
    // pixels counts as correct.
    if (std::abs(height * aspect - width) <= aspect)
        return {width, height};
    // Follow the side that moved the more; the other one follows the ratio.
    const bool widthLeads = std::abs(width - m_requestedSize.width()) * 1.0 >=
                            std::abs(height - m_requestedSize.height()) * aspect;
    if (widthLeads)
        height = qRound(width / aspect);
    else
        width = qRound(height * aspect);
    // The side just derived can fall below its minimum. It is then raised and the other side
    // derived from it again.
    if (width < minimum.width()) {
        width = minimum.width();
        height = qRound(width / aspect);
    }
    if (height < minimum.height()) {
        height = minimum.height();
        width = qRound(height * aspect);
    }
    return {width, height};
}

void LauncherPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    for (EdgeGrip* grip : m_grips)
        grip->setGeometry(gripRect(grip->edges(), size()));
    applyShape();
    // Only a size the user or the window manager chose is reported (and held to the aspect ratio).
    if (!isVisible() || size() == m_requestedSize)
        return;
    // A full-screen or maximized size belongs to the window manager: it is reported but not
    // corrected.
    const bool managedSize = windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized);
    if (m_resizable && !managedSize) {
        const QSize corrected = aspectCorrected(size());
        // Stored before resize, so the event for the corrected size returns early and resized is
        // emitted once per change.
        m_requestedSize = corrected;
        if (corrected != size())
            resize(corrected);
    }
    Q_EMIT resized();
}

bool LauncherPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        Q_EMIT becameKey();
        break;
    case QEvent::WindowDeactivate:
        Q_EMIT resignedKey();
        break;
    default:
        break;
    }
    // The signals come first, then QWidget handles the event as usual.
    return QWidget::event(event);
}

void LauncherPanel::closeEvent(QCloseEvent* event) {
    // The window manager's close goes through the controller's hide, like every other hide.
    event->ignore();
    // The panel stays open until a receiver of this signal hides it.
    Q_EMIT closeRequested();
}
