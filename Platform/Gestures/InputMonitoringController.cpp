/*
 * Tracks whether the touchpad can be read and waits a while for access that is missing.
 * requestIfNeeded asks once, remembers that in the user defaults, and then runs its callback at
 * once or hands it to pollUntilGranted.
 */
#include "Platform/Gestures/InputMonitoringController.h"

#include "Host/Dispatch.h"
#include "Host/ListenEventAccess.h"
#include "Host/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

// The key is persisted, so renaming it would forget an earlier request.
const QString kRequestedKey = QStringLiteral("inputMonitoringRequested");

InputMonitoringController::Access deviceAccess() {
    // There is no system prompt for device access and no settings pane to open: the user grants it
    // by joining the group that may read the touchpad.
    return {&ListenEventAccess::preflight, [] {}, [] {}};
}

} // namespace

InputMonitoringController::InputMonitoringController(QObject* parent)
    : InputMonitoringController(deviceAccess(), UserDefaults::standard(), parent) {}

InputMonitoringController::InputMonitoringController(Access access, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_access(std::move(access))
    , m_defaults(defaults) {
    // Assigned directly, so construction emits no signal.
    m_isGranted = grantedNow();
    m_didRequest = m_defaults.boolValue(kRequestedKey).value_or(false);
}

bool InputMonitoringController::grantedNow() const {
    return m_access.preflight();
}

void InputMonitoringController::setGranted(bool granted) {
    m_isGranted = granted;
    // Emitted on each refresh, even when the value is the same, so listeners must accept repeats.
    Q_EMIT isGrantedChanged(granted);
}

void InputMonitoringController::refresh() {
    setGranted(grantedNow());
}

void InputMonitoringController::requestIfNeeded(std::function<void()> onGranted) {
    if (!grantedNow()) {
        if (m_didRequest) {
            m_access.openSystemSettings();
        } else {
            // Set before the signal, so a listener that reads didRequest() sees true.
            m_didRequest = true;
            Q_EMIT didRequestChanged(true);
            m_defaults.setBool(kRequestedKey, true);
            m_access.request();
        }
    }
    // Access is read again here, since the request may have changed it.
    refresh();
    if (m_isGranted)
        onGranted();
    else
        pollUntilGranted(12, std::move(onGranted));
}

// Twelve tries 500 ms apart cover about 6 seconds. If access has not arrived by then, the callback
// is dropped without being called.
void InputMonitoringController::pollUntilGranted(int remaining, std::function<void()> onGranted) {
    if (remaining < 1)
        return;
    DispatchQueue::main().asyncAfter(500ms, this, [this, remaining, onGranted = std::move(onGranted)] {
        refresh();
        if (m_isGranted)
            onGranted();
        else
            pollUntilGranted(remaining - 1, onGranted);
    });
}
