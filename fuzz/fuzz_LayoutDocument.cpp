// Feeds arbitrary bytes to the layout document reader. Whatever it accepts must write out and read
// back as the same document.
#include "Features/Launcher/Application/Layout/LayoutDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const LayoutDocument::DecodeResult result = LayoutDocument::decode(bytes);
    const auto* document = std::get_if<LayoutDocument>(&result);
    if (!document)
        return 0;
    const LayoutDocument::DecodeResult again = LayoutDocument::decode(document->encoded());
    const auto* reread = std::get_if<LayoutDocument>(&again);
    if (!reread || !(*reread == *document))
        std::abort();
    return 0;
}
