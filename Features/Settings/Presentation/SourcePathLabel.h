#pragma once

#include <QString>

// The display form of a folder path: "~" for the home folder and the paths inside it, every other
// absolute path without its leading slash ("/Applications" shows as "Applications").
namespace SourcePathLabel {

QString label(const QString& path);
// With the home folder given (the real home folder by default).
QString label(const QString& path, const QString& homePath);

} // namespace SourcePathLabel
