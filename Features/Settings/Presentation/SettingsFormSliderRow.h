#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QSlider;

// A labelled row with a continuous slider over a range of real numbers, at least 160 points wide.
// Moving the slider reports every new value; a value set from outside is shown clamped to the range
// and reported to no one, so a stored value outside the range is not written back by showing it.
class SettingsFormSliderRow : public QWidget {
    Q_OBJECT

public:
    struct Range {
        double lower;
        double upper;
    };

    SettingsFormSliderRow(const QString& title, Range range, double value, QWidget* parent = nullptr);

    // Binds the row to a property of `object`: shows its value, follows its change signal and writes
    // every slider move through the setter.
    template <typename Object, typename Value>
    static SettingsFormSliderRow* bound(const QString& title, Range range, Object& object,
                                        Value (Object::*getter)() const, void (Object::*setter)(Value),
                                        void (Object::*changed)(Value), QWidget* parent = nullptr) {
        auto* row = new SettingsFormSliderRow(title, range, double((object.*getter)()), parent);
        QObject::connect(&object, changed, row, [row](Value value) { row->setValue(double(value)); });
        QObject::connect(row, &SettingsFormSliderRow::valueChanged, &object,
                         [&object, setter](double value) { (object.*setter)(Value(value)); });
        return row;
    }

    double value() const { return m_value; }
    Range range() const { return m_range; }
    QSlider* slider() const { return m_slider; }
    QLabel* titleLabel() const { return m_title; }

public Q_SLOTS:
    void setValue(double value);

Q_SIGNALS:
    // Only for moves of the slider.
    void valueChanged(double value);

private:
    static constexpr int steps = 1000;

    int position(double value) const;

    Range m_range;
    double m_value;
    QLabel* m_title = nullptr;
    QSlider* m_slider = nullptr;
};
