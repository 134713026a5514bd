#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The desktop's interface font, the one its own programs write with: GNOME's
// org.gnome.desktop.interface font-name, KDE's kdeglobals [General] font, else fontconfig's
// sans-serif. Read once per call; main thread.
namespace InterfaceFont {

struct Description {
    QString family;
    double pointSize = 0; // 0 when the description names none
    bool operator==(const Description&) const = default;
};

// A font description as GNOME writes it ("Cantarell 11", "Noto Sans Bold Italic 10"): the family,
// the trailing style words left out, and the size in points.
std::optional<Description> fromGnome(const QString& description);
// A font as KDE writes it, in Qt's own form ("Noto Sans,10,-1,5,50,0,0,0,0,0").
std::optional<Description> fromKde(const QString& description);
// The family fontconfig gives "sans-serif".
std::optional<Description> fontconfigSansSerif();

// The desktop's font: by the session's desktop, else fontconfig's.
std::optional<Description> current();

// Makes the desktop's font the application's, its family and, where the desktop names one, its size;
// the views' font tokens start from it.
void apply();

} // namespace InterfaceFont
