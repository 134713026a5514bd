#include "Window/SettingsWindowController.h"

#include "Host/Bundle.h"
#include "Window/SystemChromeController.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

constexpr QSize windowSize(720, 520);

// The settings window reports a close through its controller instead of being destroyed.
class SettingsWindow : public QWidget {
public:
    explicit SettingsWindow(std::function<void()> onClose)
        : m_onClose(std::move(onClose)) {
        setObjectName(QStringLiteral("Korvel.Settings"));
        setWindowTitle(Bundle::main().localizedString(QStringLiteral("MenuSettings")));
        resize(windowSize);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        m_onClose();
    }

private:
    std::function<void()> m_onClose;
};

} // namespace

SettingsWindowController::SettingsWindowController(SystemChromeController& systemChrome,
                                                   std::function<void()> onWindowClosed)
    : m_systemChrome(systemChrome)
    , m_onWindowClosed(std::move(onWindowClosed)) {}

SettingsWindowController::~SettingsWindowController() {
    delete m_window;
}

void SettingsWindowController::show() {
    if (!m_window)
        m_window = new SettingsWindow([this] { close(); });
    m_systemChrome.setSecondarySurface(SystemChromeSurface::settings, true);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::hide() {
    if (m_window)
        m_window->hide();
    m_systemChrome.setSecondarySurface(SystemChromeSurface::settings, false);
}

void SettingsWindowController::close() {
    hide();
    if (m_onWindowClosed)
        m_onWindowClosed();
}

bool SettingsWindowController::isVisible() const {
    return m_window && m_window->isVisible();
}
