#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QWidget>

class QLabel;

// One app in a settings list: its icon, its name (and, when asked, its bundle path elided in the
// middle), then the trailing control at the row's end.
class SettingsAppRow : public QWidget {
    Q_OBJECT

public:
    // The row takes ownership of `trailing` (which may be null).
    SettingsAppRow(const AppInfo& app, bool showsPath, int iconSize, QWidget* trailing = nullptr,
                   QWidget* parent = nullptr);

    const AppInfo& app() const { return m_app; }
    QLabel* nameLabel() const { return m_name; }
    // Null unless the path is shown.
    QLabel* pathLabel() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void elidePath();

    AppInfo m_app;
    QLabel* m_name = nullptr;
    QLabel* m_path = nullptr;
};
