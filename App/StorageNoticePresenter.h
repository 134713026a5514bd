#pragma once

#include <QObject>

class StorageNotice;

// Tells the user, once per session, with a desktop notification, that changes are not being saved:
// as soon as it starts when a problem is already known, else at the first one. Main thread.
class StorageNoticePresenter : public QObject {
    Q_OBJECT

public:
    explicit StorageNoticePresenter(StorageNotice& notice, QObject* parent = nullptr);

    bool hasPosted() const { return m_posted; }

private:
    void present();

    StorageNotice& m_notice;
    bool m_posted = false;
};
