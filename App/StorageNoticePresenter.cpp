/*
 * Turns the first known storage problem into a single desktop notification, guarded by one flag.
 */
#include "App/StorageNoticePresenter.h"

#include "Host/DesktopNotification.h"
#include "Platform/Persistence/StorageNotice.h"

StorageNoticePresenter::StorageNoticePresenter(StorageNotice& notice, QObject* parent)
    : QObject(parent)
    , m_notice(notice) {
    connect(&m_notice, &StorageNotice::changed, this, &StorageNoticePresenter::present);
    // Covers a problem that was recorded before the connection above was made.
    present();
}

void StorageNoticePresenter::present() {
    if (m_posted || m_notice.problems().isEmpty())
        return;
    m_posted = true;
    DesktopNotification::post(m_notice.title(), m_notice.message());
}
