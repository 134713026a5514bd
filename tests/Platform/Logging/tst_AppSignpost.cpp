/*
 * Captures the system log while one interval is opened, an event sent within it and the interval
 * closed.
 */
#include "Platform/Logging/AppSignpost.h"

#include "Host/SystemLog.h"

#include <QTest>

#include <syslog.h>

class tst_AppSignpost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void intervalsAndEventsReachTheSystemLog() {
        QList<QPair<int, QByteArray>> entries;
        SystemLog::setSinkForTesting([&](int priority, const QByteArray& entry) {
            entries.append({priority, entry});
        });
        const AppSignpost::IntervalState state = AppSignpost::begin("window.show");
        QVERIFY(state.isOpen);
        AppSignpost::event("folder.reveal");
        AppSignpost::end("window.show", state);
        // Takes the lambda out before the list it writes to goes away.
        SystemLog::setSinkForTesting({});

        // The event is sent without the state, yet carries the same id as the interval's begin and
        // end.
        const QByteArray id = " id=" + QByteArray::number(quint64(state.id));
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0], qMakePair(LOG_DEBUG, "signpost.begin window.show" + id));
        QCOMPARE(entries[1].second, "signpost.event folder.reveal" + id);
        QCOMPARE(entries[2].second, "signpost.end window.show" + id);
    }
};

QTEST_GUILESS_MAIN(tst_AppSignpost)
#include "tst_AppSignpost.moc"
