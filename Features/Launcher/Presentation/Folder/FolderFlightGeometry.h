#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// One flying app of the folder flight.
struct FolderFlightLayerItem {
    QString id;        // the app's path
    QPointF collapsed; // centre in the folder icon's preview (or the icon glass's centre)
    QPointF expanded;  // centre of the icon box in the panel grid
    double previewTile = 0;
    bool isPreviewSlot = false; // one of the first nine, visible in the folder icon
    QString key;                // icon cache key
    double pointSize = 0;       // of the cached icon
    double scale = 1;           // of the cached icon
    std::optional<QString> labelText;
    double labelFontSize = 13;

    friend bool operator==(const FolderFlightLayerItem&, const FolderFlightLayerItem&) = default;
};

// Everything the flight draws, besides the progress. Coordinates are the overlay's, origin top left.
struct FolderFlightLayerContent {
    QList<FolderFlightLayerItem> items;
    QRectF collapsedGlass;
    QRectF expandedGlass;
    double collapsedRadius = 0;
    double expandedRadius = 0;
    double targetIcon = 0;
    QSizeF labelSize; // cell width × label height in the panel
    double labelGap = 0;
    double materialOpacity = 0; // compared, not drawn
    double scrimMaxAlpha = 0.5;
    bool isFullscreen = false;
    QColor containerFill;
    QColor containerStroke;
    QColor scrimColor;

    friend bool operator==(const FolderFlightLayerContent&, const FolderFlightLayerContent&) = default;
};

// The flight at one progress, as numbers: what the flight layer paints.
struct FolderFlightFrame {
    struct Item {
        QRectF icon;
        double iconOpacity = 0;
        QRectF label; // empty when the item has no label
        double labelOpacity = 0;
    };
    double scrimOpacity = 0; // 0 in full screen: there is no scrim
    QRectF glass;
    double glassRadius = 0;
    double glassOpacity = 0;
    QList<Item> items;
};

namespace FolderFlightGeometry {

// The folder labels' font and colour: the flight's assets, its warm-up and the panel's tiles share
// them, so each label is drawn once.
QFont labelFont(double pointSize);
QColor labelColor();

// The label bitmap's box for each item (text width + 8 when the text is wider than the cell), taken
// once per content: the frames only place them. Empty for an item without label text.
QList<QSizeF> labelBoxes(const FolderFlightLayerContent& content);
// `progress` is clamped to [0, 1]. While `coversPanel` the icons stay opaque over the panel; the
// plate always fades with the hand-off.
FolderFlightFrame frame(const FolderFlightLayerContent& content, const QList<QSizeF>& labelBoxes,
                        double progress, bool coversPanel);

} // namespace FolderFlightGeometry
