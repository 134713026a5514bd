// "korvel-dock:" URLs come from any process that opens one. Whatever the text, the parser answers: a
// URL of the scheme, in any letter case, always gives a request, and an anchor or time it gives is a
// finite number.
#include "Features/Launcher/Application/DockContainerURL.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString url = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<DockContainerURL::Request> request = DockContainerURL::parse(url);
    if (url.startsWith(QLatin1String("korvel-dock:"), Qt::CaseInsensitive) != request.has_value())
        __builtin_trap();
    if (!request)
        return 0;
    if (request->anchor && !(std::isfinite(request->anchor->x()) && std::isfinite(request->anchor->y())))
        __builtin_trap();
    if (request->issuedAt && !std::isfinite(*request->issuedAt))
        __builtin_trap();
    return 0;
}
