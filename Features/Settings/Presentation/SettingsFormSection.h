#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A one-pixel line in the subtle border colour, across (horizontal) or down (vertical) its parent.
class SettingsDivider : public QWidget {
public:
    explicit SettingsDivider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// One group of a settings page: an optional header above a rounded plate whose rows are separated
// by thin dividers. Pages stack their sections in a `SettingsForm`.
class SettingsFormSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsFormSection(const QString& header = {}, QWidget* parent = nullptr);

    // Appends a row to the plate (a divider goes before every row but the first); the section
    // takes ownership.
    void addRow(QWidget* row);
    // Appends a widget below the plate, outside it (a button under a list, a hint).
    void addFooter(QWidget* widget);
    QLabel* header() const { return m_header; }
    int rowCount() const { return m_rowCount; }

private:
    QLabel* m_header = nullptr;
    QWidget* m_plate = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_rowCount = 0;
};

// A settings page's body: sections stacked top to bottom with the page's margins, the rest of the
// height left empty.
class SettingsForm : public QWidget {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsFormSection* addSection(const QString& header = {});
    void addWidget(QWidget* widget);

private:
    QVBoxLayout* m_layout = nullptr;
};
