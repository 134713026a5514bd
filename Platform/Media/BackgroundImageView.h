#pragma once

#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

// One background picture, blurred, filling the view while keeping its aspect ratio, under an
// optional scrim colour. The picture is decoded and blurred on the renderer's queue: until the blurred
// bitmap arrives the view shows a quick preview of the thumbnail, blurred by `blur` x 40 points, so
// the picture never shows sharp before it blurs. A new path or version decodes again (what
// was shown stays until the new picture arrives, and stays when it cannot be read); blur changes
// during a render are coalesced into one more render with the last value. The window-size frame is
// drawn once per bitmap, size and scrim, and only copied when painting. Main thread.
class BackgroundImageView : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundImageView(QWidget* parent = nullptr,
                                 std::unique_ptr<BackgroundImageBlurRenderer> renderer = {});
    ~BackgroundImageView() override;

    void setURL(const std::optional<QString>& path);
    void setVersion(int version);
    void setBlur(double blur);
    void setScrim(const QColor& scrim);
    void setOpacity(double opacity);

    const std::optional<QString>& url() const { return m_url; }
    int version() const { return m_version; }
    double blur() const { return m_blur; }
    // The bitmap shown: the blurred one, else the preview; none before the first decode.
    std::optional<QImage> shownBitmap() const;
    bool isRendering() const { return m_isRendering; }

    // The blur of the preview, in points of the view, for a blur setting.
    static double previewRadius(double blur) { return std::clamp(blur, 0.0, 1.0) * 40; }
    // `thumbnail` blurred as it looks filling `viewSize` with previewRadius(blur): scaled down so
    // that the blur takes a few pixels, then box-blurred; the thumbnail itself for a blur too small
    // to show. Cheap enough for the main thread.
    static QImage preview(const QImage& thumbnail, double blur, QSizeF viewSize);
    // The picture scaled to fill `size` points at `scale` pixels per point, centred, under `scrim`.
    static QImage frame(const QImage& bitmap, QSizeF size, double scale, const QColor& scrim);

Q_SIGNALS:
    // A render with this blur value has ended, with or without a bitmap.
    void renderFinished(double blur);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reload();
    void scheduleRender();
    void runRenderLoop();
    void display(const QImage& bitmap, bool isBlurred);

    std::unique_ptr<BackgroundImageBlurRenderer> m_renderer;
    std::optional<QString> m_url;
    int m_version = 0;
    double m_blur = 0.5;
    QColor m_scrim = Qt::transparent;
    double m_opacity = 1;
    QImage m_preview;
    QImage m_blurred;
    std::optional<double> m_scheduledBlur;
    bool m_isRendering = false;
    QImage m_frame;
};
