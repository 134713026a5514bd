#pragma once

#include <QString>

// The one form in which app paths are compared: absolute, with "." and ".." resolved and redundant
// or trailing separators removed. Symbolic links are not resolved here.
namespace AppPathCanonicalizer {

QString canonical(const QString& path);

} // namespace AppPathCanonicalizer
