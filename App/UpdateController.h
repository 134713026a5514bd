#pragma once

#include <QVariant>

// Software updates of the directly distributed build. On this platform the program is updated by
// the system's package manager, so the "updater" only tells the user where updates come from; it
// exists, as before, only when the bundle's channel lower-cased is "direct".
class UpdateController {
public:
    // Reads "DISTRIBUTION_CHANNEL" from the main bundle's Info.plist.
    UpdateController();
    // The Info.plist value as read (any type; only a string can enable updates).
    explicit UpdateController(const QVariant& channelValue);

    bool isAvailable() const { return m_hasUpdater; }
    void checkForUpdates();

private:
    bool m_hasUpdater = false;
};
