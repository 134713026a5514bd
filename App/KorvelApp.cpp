#include "App/KorvelApp.h"

#include "App/AppDelegate.h"
#include "Host/Dispatch.h"
#include "Host/IconTheme.h"
#include "Host/SingleInstance.h"
#include "Host/TerminationSignals.h"
#include "Host/URLSchemeHandler.h"
#include "Platform/AppLifecycle/ApplicationRestarter.h"
#include "Platform/Config/AppConfig.h"
#include "Platform/Logging/AppLog.h"

#include <QApplication>
#include <QIcon>

namespace {

// How long a restarted instance waits for the one it replaces to end.
constexpr int previousInstanceTimeoutMs = 5000;

} // namespace

int KorvelApp::main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop's icon theme, as the platform theme reports it, names the icons of desktop entries.
    IconTheme::shared().setThemeName(QIcon::themeName());

    const AppDelegate::Launch launch = AppDelegate::Launch::current();
    SingleInstance instance(SingleInstance::defaultSocketPath());
    const bool isRestart = ApplicationRestarter::awaitPreviousInstance(previousInstanceTimeoutMs);
    const QByteArray request =
        AppDelegate::dockURL(launch.arguments).value_or(QStringLiteral("reopen")).toUtf8();
    if (!isRestart && instance.handOff(request))
        return 0;
    instance.listen();

    // The delegate lives until the process ends; a normal quit does not tear it down.
    auto* delegate = new AppDelegate(launch);
    QApplication::setApplicationVersion(delegate->composition().appConfig().displayVersion());
    instance.onMessage = [delegate](const QByteArray& message) { delegate->handleInstanceMessage(message); };
    TerminationSignals::install([delegate] { delegate->terminate(); });
    URLSchemeHandler::installForThisProgram();
    DispatchQueue::main().async(delegate, [delegate] { delegate->applicationDidFinishLaunching(); });
    const int status = QApplication::exec();
    AppLog::flush();
    return status;
}
