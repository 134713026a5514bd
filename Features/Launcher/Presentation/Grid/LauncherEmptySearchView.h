#pragma once

#include <QWidget>

// The notice a search without a match shows in the grid area: a magnifier over "No apps found",
// centred in the widget. The widget is laid out at its size hint, centred in the grid area, so that
// showing it repaints the notice rather than the whole window.
class LauncherEmptySearchView : public QWidget {
    Q_OBJECT

public:
    explicit LauncherEmptySearchView(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
