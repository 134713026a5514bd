#pragma once

#include <QString>

// Where tests put the screenshots of what they draw: build/screenshots/ of this build.
namespace Screenshots {

// The full path for `fileName`, its folder created.
QString path(const QString& fileName);

} // namespace Screenshots
