#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Bundle;
struct DesktopEntry;

// One language app names are looked up in, lower-cased, with its language code ("zh" of "zh-hans").
struct AppNameLanguage {
    QString full;
    std::optional<QString> primary;
};
using AppNameLanguages = QList<AppNameLanguage>;

// The launcher's UI language (or the main bundle's first preferred localization), then the user's
// preferred languages; each once. They depend on the launcher and the user, not on the bundle, so a
// scan takes them once for all its bundles.
AppNameLanguages appNameLanguages();

// The name an app is shown by: the bundle's own InfoPlist.strings name in the launcher's UI language
// or the user's preferred languages, then the info dictionaries, then the file name; cleaned of
// surrounding white space and a trailing ".app". Stateless; safe on any thread.
QString localizedAppName(const QString& bundlePath);
// The same for a bundle already opened.
QString localizedAppName(const Bundle& bundle);
// The same with the languages taken beforehand.
QString localizedAppName(const Bundle& bundle, const AppNameLanguages& languages);

// The locales a desktop entry's Name is looked up in, best first: the launcher's UI language, then
// the user's preferred languages, each as <lang>_<COUNTRY> ("zh_CN" for zh-Hans), then <lang>.
QStringList desktopEntryLocales();
// The name a desktop entry read from `path` is shown by: its Name, else the file name without
// ".desktop"; cleaned as a bundle's name is.
QString localizedAppName(const DesktopEntry& entry, const QString& path);
