#pragma once

#include "Features/Settings/Data/BackgroundImageLibrary.h"

#include <QObject>

// Keeps one downsampled JPEG copy of the chosen picture in the program's data folder. Decoding,
// scaling and encoding run on a background queue, one import at a time; the new file replaces the
// old one only once it is complete, so a failed import leaves the previous picture in place.
class FileBackgroundImageLibrary final : public QObject, public BackgroundImageLibrary {
    Q_OBJECT

public:
    static constexpr int maxPixelSize = 2560;
    static constexpr int jpegQuality = 90;

    explicit FileBackgroundImageLibrary(QObject* parent = nullptr);

    // "Korvel/Background.custom.jpg" in the application-support folder (in the temporary folder
    // when that cannot be made).
    static QString fileURL();

    // Decodes `source` scaled so that its longer side is at most maxPixelSize, with its
    // orientation applied, and writes it to `destination` as a JPEG. Any thread.
    static bool writeDownsampled(const QString& source, const QString& destination);

    std::optional<QString> imageURL() const override;
    int version() const override { return m_version; }
    QString didChangeNotification() const override;
    void importImage(const QString& source, ImportCompletion completion) override;
    void removeImage() override;

private:
    void raiseVersion();

    int m_version = 0;
};
