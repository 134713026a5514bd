#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;

// The input devices of a folder (/dev/input) and their comings and goings, through inotify: a
// device node created, one whose attributes changed (its permissions are set after it appears, so
// only then may it become readable) and one deleted. When the folder does not exist yet, its
// parent is watched until it does. Main thread.
class TouchpadDeviceScanner : public QObject {
    Q_OBJECT

public:
    explicit TouchpadDeviceScanner(QString folder = QStringLiteral("/dev/input"), QObject* parent = nullptr);
    ~TouchpadDeviceScanner() override;

    // The event device nodes ("event*") there are now.
    QStringList devices() const;

    // A device node appeared or its attributes changed (it may be readable now).
    std::function<void(const QString& path)> onDeviceChanged = [](const QString&) {};
    std::function<void(const QString& path)> onDeviceRemoved = [](const QString&) {};

    // Starts watching; false when inotify cannot watch the folder or its parent.
    bool watch();

private:
    void readEvents();
    bool watchFolder();
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    QString m_folder;
    int m_inotify = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    QSocketNotifier* m_notifier = nullptr;
};
