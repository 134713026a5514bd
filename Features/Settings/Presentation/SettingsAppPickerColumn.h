#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// A titled, scrolling column of apps, each one row wide click target with a trailing symbol; a
// click reports the app. An empty list shows only the empty text.
class SettingsAppPickerColumn : public QWidget {
    Q_OBJECT

public:
    SettingsAppPickerColumn(const QString& title, const QString& emptyText, const QString& iconName,
                            bool showsPath, std::function<void(const AppInfo&)> action,
                            QWidget* parent = nullptr);

    // Replaces the rows.
    void setApps(const QList<AppInfo>& apps);
    const QList<AppInfo>& apps() const { return m_apps; }
    // The row buttons in order (none while the list is empty).
    const QList<QWidget*>& rows() const { return m_rows; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    QString m_iconName;
    bool m_showsPath;
    std::function<void(const AppInfo&)> m_action;
    QList<AppInfo> m_apps;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QList<QWidget*> m_rows;
};
