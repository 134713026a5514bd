#include "App/AppRootView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The backdrop shown until the launcher view takes the root: a dark, slightly lit glass tone with
// a hairline border, rounded like the window.
class PlaceholderRootView : public QWidget {
public:
    explicit PlaceholderRootView(const AppRootView& owner)
        : m_owner(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = m_owner.cornerRadius();
        QLinearGradient tint(bounds.topLeft(), bounds.bottomLeft());
        tint.setColorAt(0, QColor(58, 64, 82));
        tint.setColorAt(1, QColor(28, 31, 42));
        painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
        painter.setBrush(tint);
        painter.drawRoundedRect(bounds, radius, radius);
    }

private:
    const AppRootView& m_owner;
};

} // namespace

AppRootView::AppRootView(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(environment) {
    setRoot(new PlaceholderRootView(*this));
}

AppRootView::~AppRootView() = default;

void AppRootView::setRoot(QWidget* root) {
    delete m_root;
    m_root = root;
    root->setParent(this);
    root->setGeometry(rect());
    root->show();
}

void AppRootView::setCornerRadius(int radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    m_root->update();
}

void AppRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_root->setGeometry(rect());
}
