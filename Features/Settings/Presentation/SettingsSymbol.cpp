#include "Features/Settings/Presentation/SettingsSymbol.h"

#include <QLabel>

QIcon SettingsSymbol::icon(const QString& name) {
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    return QIcon::fromTheme(name);
}

QLabel* SettingsSymbol::label(const QString& name, int side, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(side, side);
    const QIcon symbol = icon(name);
    if (!symbol.isNull())
        label->setPixmap(symbol.pixmap(side, side));
    return label;
}
