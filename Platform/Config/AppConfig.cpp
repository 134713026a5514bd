/*
 * Turns Info.plist entries into an AppConfig and converts the channel to and from text. load reads
 * each entry through stringValue, which folds absent and blank text into nullopt, and links go on
 * through urlValue. The fallbacks are chosen in load alone, so a missing key leaves a default or
 * an empty optional, not a failure.
 */
#include "Platform/Config/AppConfig.h"

#include "Host/Bundle.h"

namespace {

std::optional<QString> stringValue(const Bundle& bundle, const char* key) {
    const std::optional<QString> value = bundle.infoString(QLatin1String(key));
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QUrl> urlValue(const Bundle& bundle, const char* key) {
    const std::optional<QString> text = stringValue(bundle, key);
    if (!text)
        return std::nullopt;
    // StrictMode rejects malformed text that QUrl's default tolerant mode would try to repair.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

QString rawValue(DistributionChannel channel) {
    return channel == DistributionChannel::direct ? QStringLiteral("direct") : QStringLiteral("appStore");
}

std::optional<DistributionChannel> distributionChannelFromRawValue(QStringView raw) {
    if (raw == u"direct")
        return DistributionChannel::direct;
    if (raw == u"appStore")
        return DistributionChannel::appStore;
    return std::nullopt;
}

AppConfig AppConfig::load(const Bundle& bundle) {
    AppConfig config;
    // A missing version becomes a dash to show, while a missing build stays empty so that
    // displayVersion can leave out the brackets.
    config.version = stringValue(bundle, "CFBundleShortVersionString").value_or(QStringLiteral("\u2014"));
    config.build = stringValue(bundle, "CFBundleVersion").value_or(QString());
    const std::optional<QString> channel = stringValue(bundle, "DISTRIBUTION_CHANNEL");
    // Absent and unrecognised text both end as appStore; the match is case-sensitive, so "Direct"
    // does too.
    config.distributionChannel =
        channel ? distributionChannelFromRawValue(*channel).value_or(DistributionChannel::appStore)
                : DistributionChannel::appStore;
    config.projectURL = urlValue(bundle, "APP_PROJECT_URL");
    config.termsURL = urlValue(bundle, "APP_LEGAL_TERMS_URL");
    config.privacyURL = urlValue(bundle, "APP_LEGAL_PRIVACY_URL");
    config.supportEmail = stringValue(bundle, "APP_SUPPORT_EMAIL");
    config.appStoreID = stringValue(bundle, "APP_STORE_ID");
    return config;
}

QString AppConfig::displayVersion() const {
    return build.isEmpty() ? version : version + QStringLiteral(" (") + build + u')';
}
