/*
 * Raises real signals and starts a real process to check how the program ends and restarts:
 * signals become one callback on the event loop, and a restarted program waits for the process
 * whose id an environment variable holds. The callback is installed once, before any test, because
 * the default action of these signals would end the test program.
 */
#include "Host/TerminationSignals.h"
#include "Platform/AppLifecycle/ApplicationRestarter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <signal.h>

class tst_TerminationSignals : public QObject {
    Q_OBJECT

    int m_terminations = 0;

private Q_SLOTS:
    void initTestCase() {
        TerminationSignals::install([this] { ++m_terminations; });
    }

    // Signals arrive on any thread at any time; the program hears of them once, on its main loop.
    void termAndIntTerminateOnceOnTheMainLoop() {
        ::raise(SIGTERM);
        ::raise(SIGINT);
        ::raise(SIGTERM);
        // raise() returns after the handler has run, so a zero here shows that the callback waits
        // for the loop.
        QCOMPARE(m_terminations, 0);
        QTRY_COMPARE(m_terminations, 1);
        // Leaves time for a second, unwanted callback to arrive.
        QTest::qWait(50);
        QCOMPARE(m_terminations, 1);
    }

    void restartMarkWaitsForTheOldInstanceToEnd() {
        qint64 pid = 0;
        QVERIFY(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("0.3")}, {}, &pid));
        qputenv(ApplicationRestarter::restartedFromVariable, QByteArray::number(pid));
        QVERIFY(ApplicationRestarter::awaitPreviousInstance(10000));
        // Signal 0 sends nothing and only looks the process up; -1 means it is gone.
        QCOMPARE(::kill(pid_t(pid), 0), -1);
        QVERIFY(!qEnvironmentVariableIsSet(ApplicationRestarter::restartedFromVariable));
    }

    void aStartThatIsNoRestartDoesNotWait() {
        QVERIFY(!ApplicationRestarter::awaitPreviousInstance(10000));
        // The mark is removed even when it holds no process id.
        qputenv(ApplicationRestarter::restartedFromVariable, "not a pid");
        QVERIFY(!ApplicationRestarter::awaitPreviousInstance(10000));
        QVERIFY(!qEnvironmentVariableIsSet(ApplicationRestarter::restartedFromVariable));
    }
};

QTEST_GUILESS_MAIN(tst_TerminationSignals)
#include "tst_TerminationSignals.moc"
