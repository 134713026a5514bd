/*
 * Hands slow library initialisation to the global dispatch queue as two fire-and-forget tasks;
 * results are dropped, the libraries' own caches stay filled.
 */
#include "Host/FirstUseWarmup.h"

#include "Host/Dispatch.h"

#include <QFontDatabase>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

namespace FirstUseWarmup {

void startFonts() {
    DispatchQueue::global().async([] { FcInit(); });
}

void startToolkit() {
    DispatchQueue::global().async([] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    });
}

} // namespace FirstUseWarmup
