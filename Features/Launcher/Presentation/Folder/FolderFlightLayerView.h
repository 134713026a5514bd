#pragma once

#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderFlightRendering.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class FolderPresentationController;

// The bitmaps the flight draws, per item: the cached icon and label (none until the caches hold
// them), and smaller copies of the icon made from it as the flight first needs them, so that no
// frame scales an icon by more than a few percent.
struct FolderFlightImages {
    QList<std::optional<QImage>> icons;
    QList<std::optional<QImage>> labels;

    explicit FolderFlightImages(qsizetype count = 0);
    qsizetype size() const { return icons.size(); }
    // The copy of item `index`'s icon to draw `pixels` wide: the smallest at least that wide.
    const QImage* icon(qsizetype index, double pixels);

private:
    QList<QHash<int, QImage>> m_levels;
};

// The folder flight in one painted widget over the whole launcher: the scrim (not in full screen),
// the panel's glass fading in at the end, the glass plate growing from the folder icon to the panel,
// and the folder's icons flying from the icon's preview into the panel's grid with their labels fading
// in near the end. It draws only bitmaps the caches already hold, looking each up until found, and
// takes no mouse events. While attached it is the presentation's flight renderer.
class FolderFlightLayerView : public QWidget, public FolderFlightRendering {
    Q_OBJECT

public:
    FolderFlightLayerView(FolderPresentationController& presentation, QWidget* parent = nullptr);
    ~FolderFlightLayerView() override;

    // New content rebuilds the image lookups; equal content only re-applies the progress.
    void configure(const FolderFlightLayerContent& content);
    void setCoversPanel(bool covers);
    void apply(double progress) override;

    double progress() const { return m_progress; }
    bool coversPanel() const { return m_coversPanel; }
    const std::optional<FolderFlightLayerContent>& content() const { return m_content; }
    // The frame the next paint draws.
    FolderFlightFrame currentFrame() const;
    // The icons and labels the content asks for that the caches did not hold at the last look-up.
    int missingImages() const;

    // Draws the flight at `progress` with the panel glass at `panelGlassAlpha`; what `images` lack is
    // left out. Used by the widget and the benchmark.
    static void paint(QPainter& painter, const QRectF& bounds, const FolderFlightLayerContent& content,
                      const FolderFlightFrame& frame, double panelGlassAlpha, double materialOpacity,
                      FolderFlightImages& images);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveImages();
    bool wantsLabel(const FolderFlightLayerItem& item) const;

    QPointer<FolderPresentationController> m_presentation;
    std::optional<FolderFlightLayerContent> m_content;
    QList<QSizeF> m_labelBoxes;
    FolderFlightImages m_images;
    double m_progress = 0;
    bool m_coversPanel = true;
};
