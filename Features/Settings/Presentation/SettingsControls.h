#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QToolButton;

// A choice offered by a picker: the stored value it stands for and its localised title.
struct SettingsChoice {
    QString id;
    QString title;
};

// The choices of an enumeration's cases, by their ids and titles.
template <typename Case> QList<SettingsChoice> settingsChoices(const QList<Case>& cases) {
    QList<SettingsChoice> choices;
    for (const Case& value : cases)
        choices.append({value.id(), value.title()});
    return choices;
}

// Radio buttons stacked under each other, one per choice. A selection that names no offered choice
// checks no button (a stored value this page does not offer is shown as no choice, not rewritten).
// Only a click reports `selected`.
class SettingsRadioGroup : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRadioGroup(const QList<SettingsChoice>& choices, QWidget* parent = nullptr);

    void setSelection(const QString& id);
    // The checked choice's id, empty when none is checked.
    QString selection() const;
    QList<SettingsChoice> choices() const { return m_choices; }
    QButtonGroup* buttons() const { return m_group; }

Q_SIGNALS:
    void selected(const QString& id);

private:
    QList<SettingsChoice> m_choices;
    QButtonGroup* m_group = nullptr;
};

// A pop-up menu of choices; an unknown selection shows the first choice without reporting it.
// Only the user's choice reports `selected`.
class SettingsMenuPicker : public QComboBox {
    Q_OBJECT

public:
    explicit SettingsMenuPicker(const QList<SettingsChoice>& choices, QWidget* parent = nullptr);

    void setSelection(const QString& id);
    QString selection() const;

Q_SIGNALS:
    void selected(const QString& id);
};

// A stepper over whole numbers: its value as a label between a decrement and an increment button,
// each disabled at its end of the range. The label is the localised "%lld" text of the value.
class SettingsStepper : public QWidget {
    Q_OBJECT

public:
    SettingsStepper(qint64 lower, qint64 upper, qint64 value, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    // Shows `value` clamped, reporting nothing.
    void setValue(qint64 value);
    QToolButton* decrementButton() const { return m_down; }
    QToolButton* incrementButton() const { return m_up; }
    QLabel* label() const { return m_label; }

Q_SIGNALS:
    // Only for steps taken by the user.
    void valueChanged(qint64 value);

private:
    void step(qint64 by);
    void refresh();

    qint64 m_lower;
    qint64 m_upper;
    qint64 m_value;
    QToolButton* m_down = nullptr;
    QToolButton* m_up = nullptr;
    QLabel* m_label = nullptr;
};

// The localised text of `key`.
QString settingsText(const QString& key);
// "%lld" of the localised table with `value` in it.
QString settingsNumber(qint64 value);

// Switches and steppers bound to one property of `object`: they show its value, follow its change
// signal, and write each of the user's changes through the setter. The control's own signals are
// blocked while it follows the object, so nothing is written back by showing a value.
template <typename Object>
QCheckBox* boundSwitch(const QString& title, Object& object, bool (Object::*getter)() const,
                       void (Object::*setter)(bool), void (Object::*changed)(bool),
                       QWidget* parent = nullptr) {
    auto* box = new QCheckBox(title, parent);
    box->setChecked((object.*getter)());
    QObject::connect(&object, changed, box, [box](bool on) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    });
    QObject::connect(box, &QCheckBox::toggled, &object, [&object, setter](bool on) { (object.*setter)(on); });
    return box;
}

template <typename Object>
SettingsStepper* boundStepper(qint64 lower, qint64 upper, Object& object, qint64 (Object::*getter)() const,
                              void (Object::*setter)(qint64), void (Object::*changed)(qint64),
                              QWidget* parent = nullptr) {
    auto* stepper = new SettingsStepper(lower, upper, (object.*getter)(), parent);
    QObject::connect(&object, changed, stepper, [stepper](qint64 value) { stepper->setValue(value); });
    QObject::connect(stepper, &SettingsStepper::valueChanged, &object,
                     [&object, setter](qint64 value) { (object.*setter)(value); });
    return stepper;
}

// A caption-sized note in the secondary text colour, or in the destructive colour.
QLabel* settingsNote(const QString& text, bool destructive = false, QWidget* parent = nullptr);

// Runs `apply` now and again whenever the application's palette changes (a live switch of the
// appearance), so colours a widget was given from the tokens follow the new look at once.
void followPalette(QWidget* widget, std::function<void()> apply);
// Keeps one colour role of `widget` at a colour token of the application's palette.
void followPalette(QWidget* widget, QPalette::ColorRole role, QColor (*token)(const QPalette&));
