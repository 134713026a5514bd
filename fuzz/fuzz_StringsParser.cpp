// Strings files and property lists come from every scanned bundle; no input may crash the readers.
#include "Host/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PropertyList::parseStrings(bytes);
    PropertyList::parse(bytes);
    return 0;
}
