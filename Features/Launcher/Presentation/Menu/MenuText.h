#pragma once

#include <QString>

// Texts of the launcher's menus, looked up by key in the main bundle's strings.
namespace MenuText {

QString text(const char* key);
// "Page 3" for the page index 2: the format "PageNumberFormat" with the page number.
QString pageTitle(int pageIndex);
// A whole number through the format "%lld".
QString number(qint64 value);

} // namespace MenuText
