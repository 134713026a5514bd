/*
 * Builds push buttons and icon-with-text rows that show their titles literally. The button
 * overload without a role forwards to the one with a role, which escapes the title and wires the
 * action.
 */
#include "Platform/DesignSystem/VerbatimControls.h"

#include "Platform/DesignSystem/AppColor.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

QString VerbatimControls::escapingMnemonics(const QString& text) {
    QString escaped = text;
    // "R&D" becomes "R&&D", which a button draws as "R&D".
    return escaped.replace(u'&', QStringLiteral("&&"));
}

QPushButton* VerbatimControls::button(const QString& title, std::function<void()> action, QWidget* parent) {
    return button(title, ButtonRole::standard, std::move(action), parent);
}

QPushButton* VerbatimControls::button(const QString& title, ButtonRole role, std::function<void()> action,
                                      QWidget* parent) {
    auto* button = new QPushButton(escapingMnemonics(title), parent);
    // An empty function is left unconnected, as calling it would throw. With the button as
    // context, the connection ends when the button is destroyed.
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    if (role == ButtonRole::cancel)
        button->setShortcut(Qt::Key_Escape);
    if (role == ButtonRole::destructive) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, AppColor::destructive(palette));
        button->setPalette(palette);
    }
    return button;
}

QWidget* VerbatimControls::label(const QString& title, const QString& systemImage, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    const QIcon icon = QIcon::fromTheme(systemImage);
    if (!icon.isNull()) {
        auto* image = new QLabel(widget);
        const int side = widget->fontMetrics().height();
        image->setPixmap(icon.pixmap(side, side));
        layout->addWidget(image);
    }
    auto* text = new QLabel(widget);
    // Without this, QLabel would guess the format and could render a title containing tags as rich
    // text. A label with no buddy shows "&" as it is, so the title is not escaped.
    text->setTextFormat(Qt::PlainText);
    text->setText(title);
    layout->addWidget(text);
    layout->addStretch();
    return widget;
}
