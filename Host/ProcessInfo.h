#pragma once

#include <QString>

namespace ProcessInfo {

// The operating system's version as the process reports it, for example
// "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64)".
QString operatingSystemVersionString();

} // namespace ProcessInfo
