#pragma once

#include <QString>

#include <functional>
#include <optional>

// The custom background picture as the views see it. Main thread only.
class BackgroundImageLibrary {
public:
    using ImportCompletion = std::function<void(bool)>;

    virtual ~BackgroundImageLibrary() = default;

    // The stored picture's file; absent when there is none.
    virtual std::optional<QString> imageURL() const = 0;
    // Raised by one at every change of the stored picture.
    virtual int version() const = 0;
    // Posted on the default notification centre after every change.
    virtual QString didChangeNotification() const = 0;
    // Replaces the stored picture with a scaled copy of the file at `source`; `completion` later
    // receives whether it worked, on the main thread.
    virtual void importImage(const QString& source, ImportCompletion completion) = 0;
    // Deletes the stored picture.
    virtual void removeImage() = 0;

    bool hasImage() const { return imageURL().has_value(); }
};
