#include "Features/Launcher/Public/AppNameOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

QCollator& collator() {
    thread_local QCollator instance = [] {
        QCollator made(QLocale::system());
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return instance;
}

} // namespace

int AppNameOrder::compare(const QString& a, const QString& b) {
    return collator().compare(a, b);
}

void AppNameOrder::sort(QList<AppInfo>& apps) {
    QCollator& order = collator();
    std::stable_sort(apps.begin(), apps.end(), [&order](const AppInfo& a, const AppInfo& b) {
        return order.compare(a.name, b.name) < 0;
    });
}
