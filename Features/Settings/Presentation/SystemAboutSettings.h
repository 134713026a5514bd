#pragma once

#include "Platform/Config/AppConfig.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// The about page: the program's icon, name, version and description, the feedback mail link, the
// privacy and terms links and the copyright line, all from the build configuration.
class SystemAboutSettings : public QWidget {
    Q_OBJECT

public:
    struct AboutLink {
        QString id;
        QString title;
        QString iconName;
        QUrl url;
        bool operator==(const AboutLink&) const = default;
    };
    using Opener = std::function<void(const QUrl&)>;

    // `open` receives the URL of an activated link; by default the desktop opens it.
    explicit SystemAboutSettings(const AppConfig& config, Opener open = {}, QWidget* parent = nullptr);

    // A mailto link to the support address whose subject and body name the version and the system;
    // none without an address or when the address makes no valid link.
    static std::optional<QUrl> feedbackURL(const AppConfig& config);
    static QList<AboutLink> primaryLinks(const AppConfig& config);
    static QList<AboutLink> legalLinks(const AppConfig& config);
    // Only web pages and mail links are opened.
    static bool mayOpen(const QUrl& url);
    // "v" and the display version, "—" when the bundle has none.
    static QString versionText(const AppConfig& config);

private:
    Opener m_open;
};
