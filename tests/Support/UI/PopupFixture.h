#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QColor>
#include <QList>
#include <QTemporaryDir>

// Preferences in a temporary folder and apps with plain coloured icons, for the Dock popup's tests.
struct PopupFixture {
    QTemporaryDir dir;
    UserDefaults defaults;
    LauncherPreferences preferences;

    PopupFixture();

    // `count` apps "<prefix> 1"... at "/Apps/<prefix>-<n>.app", each icon a rounded square of a hue.
    static QList<AppInfo> apps(const QString& prefix, int count);
    static AppCollection collection(const QString& id, const QString& name);
};
