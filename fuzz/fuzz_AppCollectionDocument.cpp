// Feeds arbitrary bytes to the readers of the collections file and the state file. Whatever they
// accept must write out and read back as the same document.
#include "Features/Launcher/Data/AppCollectionDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto collections = AppCollectionDocument::decode(bytes)) {
        // A collection read without a date is dated at the time of reading, to the millisecond; the
        // written form keeps whole seconds, so the comparison is of what is written.
        const QByteArray written = AppCollectionDocument::encode(*collections);
        const auto reread = AppCollectionDocument::decode(written);
        if (!reread || reread->size() != collections->size() ||
            AppCollectionDocument::encode(*reread) != written)
            std::abort();
    }
    if (const auto id = AppCollectionDocument::decodeActiveID(bytes)) {
        if (AppCollectionDocument::decodeActiveID(AppCollectionDocument::encodeActiveID(*id)) != id)
            std::abort();
    }
    return 0;
}
