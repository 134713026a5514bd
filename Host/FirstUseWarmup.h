#pragma once

// What the first frames would wait for on first use, loaded on a worker while the main thread
// connects to the display, opens the store and builds the windows: the font configuration, Qt's font
// database and the index of the image format plugins. Each call starts its work and returns at once;
// a caller that needs the same thing meanwhile waits for it rather than doing it twice.
namespace FirstUseWarmup {

// Fontconfig's configuration and caches; needs no application object.
void startFonts();
// Qt's font database and the image format plugins; once the application object exists.
void startToolkit();

} // namespace FirstUseWarmup
