/*
 * Plays short sequences of claims and releases on the arbiter and checks who owns input afterwards
 * and how often the change was announced. Library and drag claims are recorded separately, and a
 * running drag outranks the library, which outranks the grid. Healing brings the records back in
 * line with what the optional providers report.
 */
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"

#include <QSignalSpy>
#include <QTest>

using Owner = InteractionArbiter::Owner;

class tst_InteractionArbiter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Steps: L+/L- set and release the library, D+/D- start and end a drag, H heals.
    void transitions_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("notifications");
        QTest::newRow("fresh") << QString() << int(Owner::grid) << 0;
        QTest::newRow("library claims") << "L+" << int(Owner::library) << 1;
        QTest::newRow("library releases") << "L+ L-" << int(Owner::grid) << 2;
        QTest::newRow("a drag takes over the library") << "L+ D+" << int(Owner::drag) << 2;
        // Ownership goes to the library, to the drag and back to the library: three changes, three
        // signals.
        QTest::newRow("a drag ends on the claimed library") << "L+ D+ D-" << int(Owner::library) << 3;
        // The release is recorded but silent, because the drag still owns input. It only shows
        // when the drag ends, on the grid.
        QTest::newRow("a release during a drag ends on the grid") << "L+ D+ L- D-" << int(Owner::grid) << 3;
        QTest::newRow("a claim during a drag waits for its end") << "D+ L+" << int(Owner::drag) << 1;
        QTest::newRow("ending no drag changes nothing") << "L+ D-" << int(Owner::library) << 1;
        // With no provider to confirm the drag, healing drops it.
        QTest::newRow("heal without a drag provider") << "D+ H" << int(Owner::grid) << 2;
        QTest::newRow("heal with the library claimed") << "L+ D+ H" << int(Owner::library) << 3;
        QTest::newRow("heal on the grid") << "H" << int(Owner::grid) << 0;
        QTest::newRow("equal writes notify once") << "D+ D+ L+ L+" << int(Owner::drag) << 1;
    }
    void transitions() {
        QFETCH(QString, steps);
        InteractionArbiter arbiter;
        QSignalSpy changes(&arbiter, &InteractionArbiter::ownerChanged);
        // Skipping empty parts turns the empty string into no steps at all.
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("L+"))
                arbiter.setLibrary(true);
            else if (step == QLatin1String("L-"))
                arbiter.setLibrary(false);
            else if (step == QLatin1String("D+"))
                arbiter.setDrag(true);
            else if (step == QLatin1String("D-"))
                arbiter.setDrag(false);
            else
                arbiter.heal();
        }
        QTEST(int(arbiter.owner()), "owner");
        QTEST(int(changes.size()), "notifications");
        QCOMPARE(arbiter.allowsPageTurn(), arbiter.owner() == Owner::grid);
    }

    void providersOverrideTheRecords() {
        InteractionArbiter arbiter;
        bool dragging = true;
        bool libraryWants = false;
        // The lambdas capture the flags by reference, so changing a flag later changes the
        // provider's answer.
        arbiter.dragActiveProvider = [&] { return dragging; };
        arbiter.setDrag(true);
        arbiter.heal();
        QCOMPARE(arbiter.owner(), Owner::drag); // the drag really still runs
        dragging = false;
        arbiter.heal();
        QCOMPARE(arbiter.owner(), Owner::grid);

        // A library left claimed but no longer active.
        arbiter.setLibrary(true);
        arbiter.libraryActiveProvider = [&] { return libraryWants; };
        // The provider overrides the recorded claim at once, while the owner is corrected by
        // healing.
        QVERIFY(!arbiter.libraryIsActive());
        arbiter.heal();
        QCOMPARE(arbiter.owner(), Owner::grid);
    }
};

QTEST_MAIN(tst_InteractionArbiter)
#include "tst_InteractionArbiter.moc"
