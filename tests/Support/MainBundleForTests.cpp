// Every test sees the built Korvel.app as its main bundle, as the program does when it runs from
// the bundle, so configuration and localised texts come from the real Info.plist and strings files.
#include "Host/Bundle.h"

namespace {

const bool mainBundleIsSet = [] {
    Bundle::setMainBundlePath(QStringLiteral(KORVEL_TEST_BUNDLE_DIR));
    return true;
}();

} // namespace
