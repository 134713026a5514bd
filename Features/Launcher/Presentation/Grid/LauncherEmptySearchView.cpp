/*
 * Draws a magnifier above one line of localized text, with sizeHint() and paintEvent() each adding
 * up glyph, spacing and font height, so a change to the stack has to reach both.
 */
#include "Features/Launcher/Presentation/Grid/LauncherEmptySearchView.h"

#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double glyphSide = 34;
constexpr double stackSpacing = 20;
constexpr double titleSize = 22;
// Room around the stack for the antialiased edges.
constexpr double margin = 4;

} // namespace

LauncherEmptySearchView::LauncherEmptySearchView(QWidget* parent)
    : QWidget(parent)
    , m_text(Bundle::main().localizedString(QStringLiteral("NoAppsFound"))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize LauncherEmptySearchView::sizeHint() const {
    const QFontMetricsF metrics(AppTypography::label(titleSize));
    const double width = std::max(metrics.horizontalAdvance(m_text), glyphSide) + 2 * margin;
    const double height = glyphSide + stackSpacing + metrics.height() + 2 * margin;
    // toSize() rounds to the nearest whole number, so 150.4 would come out short as 150; the extra
    // pixel keeps the hint at least as large as the measured size, here 151.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

void LauncherEmptySearchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = AppTypography::label(titleSize);
    const double textHeight = QFontMetricsF(font).height();
    const double top = (height() - glyphSide - stackSpacing - textHeight) * 0.5;
    const QColor colour = AppColor::textTertiary();
    const double ring = glyphSide * 0.66;
    // The ring, 22.44 across, sits 4.08 left of the middle to leave room for the handle at its
    // lower right; the 2 keeps the outer half of the pen, 1.75, below the top of the stack.
    const QPointF centre(width() * 0.5 - glyphSide * 0.12, top + ring * 0.5 + 2);
    painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(centre, ring * 0.5, ring * 0.5);
    const QPointF handle = centre + QPointF(ring * 0.36, ring * 0.36);
    painter.drawLine(handle, handle + QPointF(glyphSide * 0.3, glyphSide * 0.3));
    painter.setFont(font);
    painter.drawText(QRectF(0, top + glyphSide + stackSpacing, width(), textHeight), Qt::AlignCenter, m_text);
}
