#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QString>

// The order of app lists shown to the user: ascending by name under the system locale's
// case-insensitive collation, equal names keeping their relative order. Usable from any thread
// (each thread has its own collator).
namespace AppNameOrder {

int compare(const QString& a, const QString& b);
void sort(QList<AppInfo>& apps);

} // namespace AppNameOrder
