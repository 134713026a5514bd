#pragma once

#include <QString>

class Bundle;

// The name an app is shown by: the bundle's own InfoPlist.strings name in the launcher's UI language
// or the user's preferred languages, then the info dictionaries, then the file name; cleaned of
// surrounding white space and a trailing ".app". Stateless; safe on any thread.
QString localizedAppName(const QString& bundlePath);
// The same for a bundle already opened.
QString localizedAppName(const Bundle& bundle);
