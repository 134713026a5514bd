/*
 * Posts notifications by name and records which observers hear them, until the context object is
 * destroyed or the observer's token is removed.
 */
#include "Host/NotificationCenter.h"

#include <QTest>

class tst_NotificationCenter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deliversByNameUntilTheContextDies() {
        NotificationCenter center;
        auto context = std::make_unique<QObject>();
        QStringList seen;
        center.addObserver(QStringLiteral("A"), context.get(), [&](const Notification& n) {
            seen << n.name + QLatin1Char(':') + n.userInfo.value(QStringLiteral("k")).toString();
        });
        center.post(QStringLiteral("B"));
        center.post(QStringLiteral("A"), nullptr, {{QStringLiteral("k"), QStringLiteral("v")}});
        QCOMPARE(seen, QStringList{QStringLiteral("A:v")});
        // Destroying the context ends the observation without a call to removeObserver, so the
        // second "A" leaves `seen` at one entry.
        context.reset();
        center.post(QStringLiteral("A"));
        QCOMPARE(seen.size(), 1);
    }

    void removedObserverIsNotCalled() {
        NotificationCenter center;
        int calls = 0;
        // With a null context no object's lifetime ends the observation, so the token is the way
        // to stop it.
        const auto token =
            center.addObserver(QStringLiteral("A"), nullptr, [&](const Notification&) { ++calls; });
        center.post(QStringLiteral("A"));
        center.removeObserver(token);
        center.post(QStringLiteral("A"));
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(tst_NotificationCenter)
#include "tst_NotificationCenter.moc"
