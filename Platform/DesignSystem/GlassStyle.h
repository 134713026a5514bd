#pragma once

// How glass surfaces are drawn: the opacity of the tint under them and the corner radius carried
// with the style. The root launcher view builds it from the preferences and hands it to its views.
struct GlassStyle {
    double materialOpacity = 0.72;
    double cornerRadius = 24;

    static constexpr GlassStyle standard() { return {}; }

    friend constexpr bool operator==(const GlassStyle&, const GlassStyle&) = default;
};
