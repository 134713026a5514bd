#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class Bundle;

// The build flavour, written into Info.plist by the build ("DISTRIBUTION_CHANNEL").
enum class DistributionChannel { appStore, direct };

QString rawValue(DistributionChannel channel);
std::optional<DistributionChannel> distributionChannelFromRawValue(QStringView raw);

// The build configuration from the bundle's Info.plist: version, build number, channel and the
// About section's links. Read once at start.
struct AppConfig {
    QString version;
    QString build;
    DistributionChannel distributionChannel = DistributionChannel::appStore;
    std::optional<QUrl> projectURL;
    std::optional<QUrl> termsURL;
    std::optional<QUrl> privacyURL;
    std::optional<QString> supportEmail;
    std::optional<QString> appStoreID;

    // Each value only when it is a string, trimmed of white space and line breaks; an empty result
    // counts as missing. A URL that does not parse counts as missing. The channel is `direct` only
    // for exactly "direct".
    static AppConfig load(const Bundle& bundle);

    // "2.1 (57)", or the version alone when the build is empty.
    QString displayVersion() const;

    bool operator==(const AppConfig&) const = default;
};
