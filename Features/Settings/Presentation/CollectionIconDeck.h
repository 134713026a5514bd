#pragma once

#include "Host/IconImage.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// A collection's fanned deck of icons: 38-point icons 20 points apart, each later one above the
// earlier, tilted by the collection's own pattern and every second one 3 points lower; with an add
// target a "+" tile ends the deck. Icons are drawn from the shared icon rasterizer's bitmaps, again after it
// drops some. Main thread.
class CollectionIconDeck : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSide = 38;
    static constexpr int step = 20;
    static constexpr int height = 46;
    static constexpr int trailingInset = 8;

    // One icon: the app's icon and the key the shared icon rasterizer keeps its bitmaps under (the
    // app's path, as every grid uses), so dropping an app's bitmaps reaches the deck's as well.
    struct Icon {
        QString key;
        IconImage image;
    };

    // The deck's width for a number of slots (icons plus the add tile).
    static int deckWidth(int slots);

    CollectionIconDeck(const QList<Icon>& icons, const QString& deckID, bool hasAddTile,
                       QWidget* parent = nullptr);

    // A click on the add tile.
    std::function<void()> onAdd = [] {};

    int slotCount() const { return int(m_icons.size()) + (m_hasAddTile ? 1 : 0); }
    // Where icon (or the add tile at index iconCount) `index` lies before its tilt.
    QRectF slotRect(int index) const;
    QSize sizeHint() const override;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QRectF addTileRect() const;

    QList<Icon> m_icons;
    QString m_deckID;
    bool m_hasAddTile;
    QList<QImage> m_bitmaps;
    quint64 m_bitmapGeneration = 0;
    double m_bitmapScale = 0;
};
