#include "App/StorageNoticePresenter.h"

#include "Host/DesktopNotification.h"
#include "Platform/Persistence/StorageNotice.h"
#include "Support/LogText.h"
#include "Support/SessionBus.h"

#include <QCoreApplication>
#include <QTest>

// The desktop notification of a session that cannot save, over a session bus of the test's own.
class tst_StorageNoticePresenter : public QObject {
    Q_OBJECT

    SessionBus m_bus;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_bus.isValid()); }
    void init() { StorageNotice::shared().clear(); }

    // Nothing listens for notifications: the post says so in the log and nothing waits.
    void withoutAServiceNothingIsPosted() {
        const qsizetype before = logLines(QStringLiteral("notification: no notification service")).size();
        QVERIFY(!DesktopNotification::post(QStringLiteral("title"), QStringLiteral("body")));
        QCOMPARE(logLines(QStringLiteral("notification: no notification service")).size(), before + 1);
    }

    // A problem known at the start, then more of them: one notification in the session, naming the
    // folder and the reason.
    void oneNotificationPerSession() {
        NotificationService service;
        QVERIFY(service.start(m_bus.address()));
        StorageNotice& notice = StorageNotice::shared();
        notice.report(StorageNotice::Kind::store, QStringLiteral("/data/Korvel"),
                      QStringLiteral("Not a directory"));
        StorageNoticePresenter presenter(notice);
        QTRY_COMPARE(service.received.size(), 1);
        QCOMPARE(service.received.first().appName, QCoreApplication::applicationName());
        QCOMPARE(service.received.first().summary, QStringLiteral("Changes are not being saved"));
        QVERIFY(service.received.first().body.startsWith(
            QStringLiteral("The app layout cannot be stored in /data/Korvel: Not a directory\n")));
        notice.report(StorageNotice::Kind::settings, QStringLiteral("/config/Korvel"),
                      QStringLiteral("No space left on device"));
        QCOMPARE(notice.problems().size(), 2);
        QVERIFY(presenter.hasPosted());
        QTest::qWait(200);
        QCOMPARE(service.received.size(), 1);
    }

    void aLaterProblemIsPostedWhenItComes() {
        NotificationService service;
        QVERIFY(service.start(m_bus.address()));
        StorageNoticePresenter presenter(StorageNotice::shared());
        QVERIFY(!presenter.hasPosted());
        StorageNotice::shared().report(StorageNotice::Kind::settings, QStringLiteral("/config/Korvel"),
                                       QStringLiteral("No space left on device"));
        QTRY_COMPARE(service.received.size(), 1);
        QVERIFY(service.received.first().body.contains(
            QStringLiteral("Settings cannot be saved in /config/Korvel: No space left on device")));
    }
};

QTEST_GUILESS_MAIN(tst_StorageNoticePresenter)
#include "tst_StorageNoticePresenter.moc"
