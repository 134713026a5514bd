// Font descriptions come from the desktop's settings (GNOME's font-name, KDE's kdeglobals); no value
// may crash the readers or give a family that is empty.
#include "Host/InterfaceFont.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& font : {InterfaceFont::fromGnome(text), InterfaceFont::fromKde(text)}) {
        if (font && (font->family.isEmpty() || font->pointSize < 0))
            std::abort();
    }
    return 0;
}
