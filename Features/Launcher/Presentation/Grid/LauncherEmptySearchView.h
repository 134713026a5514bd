#pragma once

#include <QWidget>

// The notice a search without a match shows in the grid area: a magnifier over "No apps found".
class LauncherEmptySearchView : public QWidget {
    Q_OBJECT

public:
    explicit LauncherEmptySearchView(QWidget* parent = nullptr);

    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
