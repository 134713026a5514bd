#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The order of app lists shown to the user: ascending by name under the ICU collation of the
// user's collation locale, case ignored, equal names keeping their relative order. The C and POSIX
// locales use the root collation, so accented names still sort beside their base letters. Usable
// from any thread (each thread has its own collator).
namespace AppNameOrder {

int compare(const QString& a, const QString& b);
void sort(QList<AppInfo>& apps);

// The ICU locale of a POSIX locale name ("de_DE.UTF-8@euro" gives "de_DE"); "" (the root) for C,
// POSIX and an empty name.
QByteArray collationLocale(const QByteArray& posixName);
// The collation locale of this process: LC_ALL, else LC_COLLATE, else LANG.
QByteArray environmentCollationLocale();

// Compares under the collation of one ICU locale, case ignored.
int compare(const QString& a, const QString& b, const QByteArray& icuLocale);

} // namespace AppNameOrder
