#pragma once

#include "Features/Settings/Data/BackgroundImageLibrary.h"

// The empty library that views get when they were given none: no picture, nothing ever changes.
class NoBackgroundImageLibrary final : public BackgroundImageLibrary {
public:
    // The one instance that views fall back to, created on first use.
    static NoBackgroundImageLibrary& shared();

    std::optional<QString> imageURL() const override { return std::nullopt; }
    int version() const override { return 0; }
    QString didChangeNotification() const override;
    // Answers false at once, touching no file.
    void importImage(const QString& source, ImportCompletion completion) override;
    void removeImage() override {}
};
