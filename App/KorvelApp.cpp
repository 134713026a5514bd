#include "App/KorvelApp.h"

#include "App/AppDelegate.h"
#include "Host/Dispatch.h"
#include "Host/FirstUseWarmup.h"
#include "Host/IconTheme.h"
#include "Host/Paths.h"
#include "Host/SingleInstance.h"
#include "Host/TerminationSignals.h"
#include "Host/URLSchemeHandler.h"
#include "Platform/AppLifecycle/ApplicationRestarter.h"
#include "Platform/Config/AppConfig.h"
#include "Platform/Logging/AppLog.h"

#include <QApplication>
#include <QIcon>

#include <memory>

namespace {

// How long a restarted instance waits for the one it replaces to end.
constexpr int previousInstanceTimeoutMs = 5000;

} // namespace

int KorvelApp::main(int argc, char* argv[]) {
    // A later start hands its request over before it builds anything (no display connection, no
    // store), so that many starts at once cost little and the running instance hears of each soon.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool isRestart = ApplicationRestarter::awaitPreviousInstance(previousInstanceTimeoutMs);
    const QByteArray request = AppDelegate::dockURL(arguments).value_or(QStringLiteral("reopen")).toUtf8();
    QString reason;
    const std::optional<QString> runtime = Paths::runtime(&reason);
    // Ends before the application object, whose event loop its listener uses.
    auto instance = std::make_unique<SingleInstance>(runtime.value_or(QString()));
    if (!runtime) {
        AppLog::error(QStringLiteral("single-instance: no private runtime folder (") + reason +
                      QStringLiteral("); this start runs on its own"));
    } else if (const auto role = instance->claim(request, isRestart); role != SingleInstance::Role::running) {
        AppLog::flush();
        return role == SingleInstance::Role::handedOver ? 0 : 1;
    }

    FirstUseWarmup::startFonts();
    QApplication app(argc, argv);
    FirstUseWarmup::startToolkit();
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop's icon theme, as the platform theme reports it, names the icons of desktop entries.
    IconTheme::shared().setThemeName(QIcon::themeName());
    if (runtime)
        instance->listen();

    const AppDelegate::Launch launch = AppDelegate::Launch::current();
    // The delegate lives until the process ends; a normal quit does not tear it down.
    auto* delegate = new AppDelegate(launch);
    QApplication::setApplicationVersion(delegate->composition().appConfig().displayVersion());
    instance->onMessage = [delegate](const QByteArray& message) { delegate->handleInstanceMessage(message); };
    TerminationSignals::install([delegate] { delegate->terminate(); });
    URLSchemeHandler::installForThisProgram();
    DispatchQueue::main().async(delegate, [delegate] { delegate->applicationDidFinishLaunching(); });
    const int status = QApplication::exec();
    instance.reset();
    AppLog::flush();
    return status;
}
