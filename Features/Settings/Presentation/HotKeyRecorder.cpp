/*
 * Records a keyboard shortcut by watching the whole application's events between a click on the
 * shortcut button and the next usable key press. While recording, key presses are consumed; Escape
 * cancels, and a mapped key with a modifier ends the recording and is reported. The recorder does
 * not adopt the new shortcut itself: it keeps showing the old one until the owner calls
 * setShortcut. Recording also ends when the widget is hidden or destroyed, which takes the filter
 * off the application.
 */
#include "Features/Settings/Presentation/HotKeyRecorder.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Host/KeyCodeMap.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/HotKey/HotKeyFormatting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// A modifier pressed alone is only the start of a combination, so the filter swallows it and goes
// on waiting.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

HotKeyRecorder::HotKeyRecorder(qint64 keyCode, qint64 modifiers, Change onChange,
                               std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
    , m_keyCode(keyCode)
    , m_modifiers(modifiers)
    , m_onChange(std::move(onChange))
    , m_onClear(std::move(onClear)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_shortcut = new QPushButton;
    m_shortcut->setObjectName(QStringLiteral("shortcut"));
    m_shortcut->setFlat(true);
    m_shortcut->setMinimumWidth(96);
    m_shortcut->setFont(AppTypography::label(12, QFont::Medium));
    // The colours are written into the style sheet as fixed text, so it has to be built again when
    // the palette changes. HexArgb keeps their transparency.
    followPalette(m_shortcut, [shortcut = m_shortcut] {
        const QPalette palette = QGuiApplication::palette();
        shortcut->setStyleSheet(
            QStringLiteral(
                "QPushButton { padding: 4px 10px; border-radius: 6px; background: %1; color: %2; }")
                .arg(AppColor::subtleFill(palette).name(QColor::HexArgb),
                     AppColor::textSecondary(palette).name(QColor::HexArgb)));
    });
    m_clear = new QPushButton(settingsText(QStringLiteral("Clear")));
    m_clear->setObjectName(QStringLiteral("clear"));
    layout->addWidget(m_shortcut);
    layout->addWidget(m_clear);
    connect(m_shortcut, &QPushButton::clicked, this, [this] {
        if (m_recording)
            stopRecording();
        else
            startRecording();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    refresh();
}

HotKeyRecorder::~HotKeyRecorder() {
    // The buttons are still alive here, since child widgets are deleted later by the base
    // destructor, so the refresh inside can use them.
    stopRecording();
}

void HotKeyRecorder::setShortcut(qint64 keyCode, qint64 modifiers) {
    m_keyCode = keyCode;
    m_modifiers = modifiers;
    refresh();
}

// The check decides by key code alone, without the modifiers. With none set, any key is accepted.
void HotKeyRecorder::setKeyCheck(std::function<bool(qint64 keyCode)> accepts,
                                 std::function<void(qint64 keyCode)> onRefused) {
    m_accepts = std::move(accepts);
    m_onRefused = std::move(onRefused);
}

void HotKeyRecorder::startRecording() {
    if (m_recording)
        return;
    m_recording = true;
    // Installed on the application, so keys are caught whichever widget has the focus.
    qApp->installEventFilter(this);
    refresh();
}

void HotKeyRecorder::stopRecording() {
    if (!m_recording)
        return;
    qApp->removeEventFilter(this);
    m_recording = false;
    refresh();
}

bool HotKeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!m_recording)
        return QWidget::eventFilter(watched, event);
    // A shortcut the program's own menus or a button would take must reach nothing either.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<quint16> code = KeyCodeMap::keyCode(key->key(), key->modifiers());
    // Tested before a modifier is required, so plain Escape works. An unmapped key gives an empty
    // code, which never equals Escape.
    if (code == KeyCodeMap::escape) {
        stopRecording();
        return true;
    }
    if (isModifierKey(key->key()) || !code)
        return true;
    const int mask = HotKeyFormatting::carbonModifiers(key->modifiers());
    // A plain letter has a code but a zero mask, so it is swallowed and recording continues; the
    // same letter with a modifier gets past this point.
    if (mask == 0)
        return true;
    // The recorder may be rebuilt by what it reports: stop first.
    stopRecording();
    // A refused key goes to onRefused only, and recording stays off until the button is clicked
    // again.
    if (m_accepts && !m_accepts(*code)) {
        if (m_onRefused)
            m_onRefused(*code);
    } else if (m_onChange) {
        m_onChange(*code, mask);
    }
    return true;
}

void HotKeyRecorder::hideEvent(QHideEvent* event) {
    stopRecording();
    QWidget::hideEvent(event);
}

void HotKeyRecorder::refresh() {
    m_shortcut->setText(m_recording ? settingsText(QStringLiteral("HotKeyRecording"))
                                    : HotKeyFormatting::displayString(m_keyCode, m_modifiers));
    // A negative key code means that no shortcut is set and there is nothing to clear; 0 counts as
    // a real key.
    m_clear->setEnabled(m_keyCode >= 0);
}
