/*
 * Turns a chosen picture into one bounded JPEG and tells the views when it changes. An import
 * fixes its destination on the calling thread, decodes and writes on the import queue, then
 * returns to the main queue to raise the version, post the notification and call the completion. A
 * failed import leaves version and notification alone but still reports false.
 */
#include "Features/Settings/Data/FileBackgroundImageLibrary.h"

#include "Host/Dispatch.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"
#include "Platform/Logging/AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>

namespace {

// Bounds what one decode may allocate, so a hostile or huge file cannot exhaust memory. Formats
// that decode at a reduced size (JPEG) stay far below it.
constexpr int allocationLimitMegabytes = 512;

// One queue for every import, so two imports never write the file at the same time.
DispatchQueue& importQueue() {
    static DispatchQueue queue(QStringLiteral("app.background.import"));
    return queue;
}

// The factor brings the longer side to maxPixelSize: 5120 x 2880 gives 0.5 and so 2560 x 1440. A
// 10000 x 1 strip would round to a height of 0, which qMax lifts to 1.
QSize boundedSize(const QSize& size) {
    const int longer = qMax(size.width(), size.height());
    if (longer <= FileBackgroundImageLibrary::maxPixelSize)
        return size;
    const double factor = double(FileBackgroundImageLibrary::maxPixelSize) / longer;
    return QSize(qMax(1, qRound(size.width() * factor)), qMax(1, qRound(size.height() * factor)));
}

QImage downsampled(const QString& source) {
    QImageReader reader(source);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // The stored size is before the orientation is applied; scaling keeps the aspect, so the
    // bound holds after rotation too.
    const QSize stored = reader.size();
    // The size is invalid when the reader cannot tell it before decoding; the check after read()
    // then does the scaling.
    if (stored.isValid() && boundedSize(stored) != stored)
        reader.setScaledSize(boundedSize(stored));
    QImage image = reader.read();
    if (!image.isNull() && boundedSize(image.size()) != image.size())
        image = image.scaled(boundedSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

FileBackgroundImageLibrary::FileBackgroundImageLibrary(QObject* parent)
    : QObject(parent) {}

QString FileBackgroundImageLibrary::fileURL() {
    QString folder = Paths::applicationSupport();
    if (!QDir().mkpath(folder))
        folder = Paths::temporary();
    return folder + QStringLiteral("/Korvel/Background.custom.jpg");
}

bool FileBackgroundImageLibrary::writeDownsampled(const QString& source, const QString& destination) {
    const QImage image = downsampled(source);
    if (image.isNull()) {
        AppLog::error(QStringLiteral("background.import: downsample failed"));
        return false;
    }
    // QSaveFile does not create missing folders, so the first import needs this.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(jpegQuality);
    // commit() puts the finished temporary file in place of the destination. Returning without it
    // discards the temporary file.
    if (!writer.write(image) || !file.commit()) {
        AppLog::error(QStringLiteral("background.import: write failed"));
        return false;
    }
    return true;
}

std::optional<QString> FileBackgroundImageLibrary::imageURL() const {
    const QString path = fileURL();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QString FileBackgroundImageLibrary::didChangeNotification() const {
    return QStringLiteral("KorvelBackgroundImageDidChange");
}

void FileBackgroundImageLibrary::importImage(const QString& source, ImportCompletion completion) {
    const QString destination = fileURL();
    // The worker uses only copied strings and a static method, so the library may be destroyed
    // meanwhile; `self` is first looked at back on the main queue.
    importQueue().async([self = QPointer(this), source, destination, completion = std::move(completion)] {
        const bool ok = writeDownsampled(source, destination);
        DispatchQueue::main().async([self, ok, completion] {
            if (!self)
                return;
            if (ok) {
                // Comes before the completion, which therefore already sees the new version.
                self->raiseVersion();
                AppLog::info(QStringLiteral("background.import: ok version=%1").arg(self->m_version));
            }
            if (completion)
                completion(ok);
        });
    });
}

void FileBackgroundImageLibrary::removeImage() {
    QFile::remove(fileURL());
    raiseVersion();
    AppLog::info(QStringLiteral("background.remove: version=%1").arg(m_version));
}

void FileBackgroundImageLibrary::raiseVersion() {
    // Counted before posting, so an observer that reads version() gets the new number.
    ++m_version;
    NotificationCenter::defaultCenter().post(didChangeNotification());
}
