#pragma once

#include <QPointF>
#include <QString>

#include <optional>

// Reads a "korvel-dock:" URL that another process opened to show the Dock popup: which collection,
// where to anchor the popup, and when the request was issued.
struct DockContainerURL {
    struct Request {
        std::optional<QString> containerID;
        // Present only when both coordinates are.
        std::optional<QPointF> anchor;
        // The sender's time, seconds since 1970.
        std::optional<double> issuedAt;

        bool operator==(const Request&) const = default;
    };

    // The URL is taken as raw text; its scheme is compared without regard to case, as URL schemes
    // are. None when the URL has no scheme or another one; a "korvel-dock" URL always gives a request.
    static std::optional<Request> parse(const QString& url);
};
