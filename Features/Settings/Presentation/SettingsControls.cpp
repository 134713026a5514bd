/*
 * Supplies the controls of the settings pages, along with their localised text and
 * palette-following colours. Pages set a control's value through setSelection or setValue, which
 * report nothing; a user's action goes through the click handlers and ends in selected or
 * valueChanged. That split lets a control be tied both ways to a stored value without echoing it
 * back. Colours are applied once and then again from one shared watch on the application.
 */
#include "Features/Settings/Presentation/SettingsControls.h"

#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

QString settingsText(const QString& key) {
    return Bundle::main().localizedString(key);
}

// The number is put in place of %1 when the looked-up text has one. Any other text, such as a bare
// "%lld", is passed over and 5 is shown as plain "5".
QString settingsNumber(qint64 value) {
    const QString format = settingsText(QStringLiteral("%lld"));
    return format.contains(QLatin1String("%1")) ? format.arg(value) : QString::number(value);
}

QLabel* settingsNote(const QString& text, bool destructive, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(AppTypography::caption());
    followPalette(label, QPalette::WindowText,
                  destructive ? &AppColor::destructive : &AppColor::textSecondary);
    return label;
}

namespace {

// Announces each change of the application's palette, which the application object itself is told
// of (widgets under a style sheet are not). One filter on the application serves every follower.
class ApplicationPaletteWatch : public QObject {
    Q_OBJECT

public:
    // Made on first use and owned by qApp, so the application object must exist before the first
    // followPalette call.
    static ApplicationPaletteWatch& shared() {
        static auto* watch = new ApplicationPaletteWatch(qApp);
        return *watch;
    }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application sees the events of every object in it, hence the check on
        // the receiver as well as the type. The event itself is passed on.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            Q_EMIT changed();
        return QObject::eventFilter(watched, event);
    }

private:
    explicit ApplicationPaletteWatch(QObject* application)
        : QObject(application) {
        application->installEventFilter(this);
    }
};

} // namespace

// The widget is the connection's context, so the connection ends with it and `apply` may capture
// the bare pointer. The first call must come before `apply` is moved away.
void followPalette(QWidget* widget, std::function<void()> apply) {
    apply();
    QObject::connect(&ApplicationPaletteWatch::shared(), &ApplicationPaletteWatch::changed, widget,
                     std::move(apply));
}

void followPalette(QWidget* widget, QPalette::ColorRole role, QColor (*token)(const QPalette&)) {
    followPalette(widget, [widget, role, token] {
        // Starts from the widget's current palette so its other roles are kept, while the token
        // reads the application's palette, which this widget's own override does not touch.
        QPalette palette = widget->palette();
        palette.setColor(role, token(QGuiApplication::palette()));
        widget->setPalette(palette);
    });
}

SettingsRadioGroup::SettingsRadioGroup(const QList<SettingsChoice>& choices, QWidget* parent)
    : QWidget(parent)
    , m_choices(choices)
    , m_group(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int index = 0; index < m_choices.size(); ++index) {
        auto* button = new QRadioButton(m_choices[index].title, this);
        button->setObjectName(m_choices[index].id);
        // The button's id in the group is its index in m_choices; the click handler, setSelection
        // and selection all rely on this match.
        m_group->addButton(button, index);
        layout->addWidget(button);
    }
    // idClicked comes from a click, not from setChecked, so setSelection does not lead here.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        if (index >= 0 && index < m_choices.size())
            Q_EMIT selected(m_choices[index].id);
    });
}

void SettingsRadioGroup::setSelection(const QString& id) {
    const auto found = std::find_if(m_choices.cbegin(), m_choices.cend(),
                                    [&id](const SettingsChoice& choice) { return choice.id == id; });
    const QSignalBlocker block(m_group);
    if (found == m_choices.cend()) {
        // An exclusive group keeps one button checked; unchecking the last one needs it open.
        m_group->setExclusive(false);
        for (QAbstractButton* button : m_group->buttons())
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    // The offset from the start is the button's id: the second of three choices gives 1. The
    // exclusive group unchecks the previous button itself.
    m_group->button(int(found - m_choices.cbegin()))->setChecked(true);
}

QString SettingsRadioGroup::selection() const {
    // checkedId is -1 when no button is checked, which gives the empty string.
    const int index = m_group->checkedId();
    return index >= 0 && index < m_choices.size() ? m_choices[index].id : QString();
}

SettingsMenuPicker::SettingsMenuPicker(const QList<SettingsChoice>& choices, QWidget* parent)
    : QComboBox(parent) {
    for (const SettingsChoice& choice : choices)
        addItem(choice.title, choice.id);
    // activated is sent for the user's choice and not for setCurrentIndex. It also comes when the
    // current item is chosen again, so selected does not imply a change.
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT selected(itemData(index).toString()); });
}

void SettingsMenuPicker::setSelection(const QString& id) {
    const QSignalBlocker block(this);
    // findData gives -1 for an unknown id, and max turns that into 0, the first choice.
    setCurrentIndex(std::max(0, findData(id)));
}

QString SettingsMenuPicker::selection() const {
    return currentData().toString();
}

// The upper bound is raised to the lower one if needed, because std::clamp requires ordered
// bounds: 3 and 1 become the range 3 to 3. The members rely on being declared in the order lower,
// upper, value.
SettingsStepper::SettingsStepper(qint64 lower, qint64 upper, qint64 value, QWidget* parent)
    : QWidget(parent)
    , m_lower(lower)
    , m_upper(std::max(lower, upper))
    , m_value(std::clamp(value, m_lower, m_upper)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_down = new QToolButton(this);
    m_down->setText(QStringLiteral("−"));
    m_down->setAutoRepeat(true);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    // Reserves room for the upper bound's text, so the buttons do not shift as the value gains
    // digits on the way up.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(settingsNumber(m_upper)) + 8);
    m_up = new QToolButton(this);
    m_up->setText(QStringLiteral("+"));
    m_up->setAutoRepeat(true);
    layout->addWidget(m_down);
    layout->addWidget(m_label);
    layout->addWidget(m_up);
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    refresh();
}

void SettingsStepper::setValue(qint64 value) {
    m_value = std::clamp(value, m_lower, m_upper);
    refresh();
}

// A step that clamps back to the same value reports nothing. Otherwise the value and label are
// updated before the signal, so a receiver reads the new state and may call setValue in reply
// without starting a loop.
void SettingsStepper::step(qint64 by) {
    const qint64 next = std::clamp(m_value + by, m_lower, m_upper);
    if (next == m_value)
        return;
    m_value = next;
    refresh();
    Q_EMIT valueChanged(m_value);
}

// Must follow every change of m_value, as it also sets which buttons work; both are disabled when
// the bounds are equal.
void SettingsStepper::refresh() {
    m_label->setText(settingsNumber(m_value));
    m_down->setEnabled(m_value > m_lower);
    m_up->setEnabled(m_value < m_upper);
}

#include "SettingsControls.moc"
