#include "App/AppComposition.h"
#include "App/MainMenuBuilder.h"
#include "App/UpdateController.h"
#include "Host/IconTheme.h"
#include "Platform/Logging/AppLog.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop's icon theme, as the platform theme reports it, names the icons of desktop entries.
    IconTheme::shared().setThemeName(QIcon::themeName());

    // The composition root lives until the process ends; a normal quit does not tear it down.
    auto* composition = new AppComposition;
    QApplication::setApplicationVersion(composition->appConfig().displayVersion());
    UpdateController updates;
    MainMenuBuilder::install({{}, [&updates] { updates.checkForUpdates(); }}, updates.isAvailable());
    const int status = app.exec();
    AppLog::flush();
    return status;
}
