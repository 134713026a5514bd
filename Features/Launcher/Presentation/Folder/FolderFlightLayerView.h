#pragma once

#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderFlightRendering.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class FolderPresentationController;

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

    // Draws the flight at `progress` with the panel glass at `panelGlassAlpha`; what `icons` and
    // `labels` lack is left out. Used by the widget and the benchmark.
    static void paint(QPainter& painter, const QRectF& bounds, const FolderFlightLayerContent& content,
                      const FolderFlightFrame& frame, double panelGlassAlpha, double materialOpacity,
                      const QList<std::optional<QImage>>& icons, const QList<std::optional<QImage>>& labels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveImages();
    bool wantsLabel(const FolderFlightLayerItem& item) const;

    QPointer<FolderPresentationController> m_presentation;
    std::optional<FolderFlightLayerContent> m_content;
    QList<QSizeF> m_labelBoxes;
    QList<std::optional<QImage>> m_icons;
    QList<std::optional<QImage>> m_labels;
    double m_progress = 0;
    bool m_coversPanel = true;
};
