/*
 * Checks how raw wheel and touchpad input becomes a stream of ScrollEvents with phases.
 * ScrollPhaseSynthesizer is fed by hand, with a manual clock firing its idle timeout, and
 * ScrollEventCatcher is tried on real windows. Both hand their output to a Recorder, and
 * describe() turns the recorded list into one string, so a row can state a whole sequence with its
 * order, deltas, flags and times.
 */
#include "Features/Launcher/Presentation/Navigation/ScrollEventCatcher.h"
#include "Features/Launcher/Presentation/Navigation/ScrollGestureEnding.h"

#include "Support/ManualClock.h"

#include <QApplication>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

using namespace std::chrono_literals;
using Phase = ScrollEvent::Phase;
using Input = ScrollPhaseSynthesizer::Input;

namespace {

// The sink captures this, so a Recorder has to stay where it is for as long as something may still
// call the sink.
struct Recorder {
    QList<ScrollEvent> events;
    std::function<void(const ScrollEvent&)> sink() {
        return [this](const ScrollEvent& event) { events << event; };
    }
};

// Writes an event as phase(dx,dy), then p for precise and m for momentum, then @ and the time in
// seconds, as in "changed(0,-2)pm@1".
QString describe(const QList<ScrollEvent>& events) {
    QStringList parts;
    for (const ScrollEvent& e : events) {
        // Indexed by the numeric value of the phase, so the names must stay in the order of the
        // enum. A new phase needs its name here at the same place.
        static const char* names[] = {"began", "changed", "ended", "cancelled", "other"};
        parts << QStringLiteral("%1(%2,%3)%4%5@%6")
                     .arg(QLatin1String(names[int(e.phase)]))
                     .arg(e.deltaX)
                     .arg(e.deltaY)
                     .arg(e.isPrecise ? QStringLiteral("p") : QString())
                     .arg(e.isMomentum ? QStringLiteral("m") : QString())
                     .arg(e.timestamp);
    }
    return parts.join(QLatin1Char(' '));
}

// A wheel notch at (50, 50) of `window`, one second into the session.
void sendNotch(QWindow* window, QPoint angle) {
    // No pixel delta and no scroll phase: this is what a plain mouse wheel reports. An angle of
    // 120 is one notch.
    QWheelEvent event(QPointF(50, 50), window->mapToGlobal(QPointF(50, 50)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(1000);
    // As the window system delivers it: a spontaneous event goes on to the parents that ignore it
    // (sendEvent would make it a synthesised one).
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
}

} // namespace

class tst_ScrollEventCatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each step feeds one event ("w" a wheel notch, "t" a precise touchpad delta, "B"/"U"/"E"/"M"
    // Qt's own phases) or waits ("+N" milliseconds); the output is what the engines receive.
    void synthesiser_data() {
        // 120 units of angle become 16 pt, so -120 gives -16 and -60 gives -8.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a wheel notch has no phase") << "w -120"
                                                    << "other(0,-16)@1";
        QTest::newRow("a silent wheel is dropped") << "w 0"
                                                   << "";
        // The gesture ends 80 ms after its last delta. The ended event carries the time of that
        // delta, 1.03 s, and not the time at which the timeout fired.
        QTest::newRow("precise: began, changed, ended after the idle timeout")
            << "t 3 +30 t 5 +79 +1"
            << "began(0,3)p@1 changed(0,5)p@1.03 ended(0,0)p@1.03";
        // The first gesture runs out during the 100 ms wait, so the second delta opens a new one
        // at 1.1 s where it would otherwise have continued the old.
        QTest::newRow("a pause longer than the timeout starts a new gesture")
            << "t 3 +100 t 2 +80"
            << "began(0,3)p@1 ended(0,0)p@1 began(0,2)p@1.1 ended(0,0)p@1.1";
        // The ended event has to come before the notch, or a receiver would see a wheel event in
        // the middle of an open gesture.
        QTest::newRow("a notch ends an open gesture") << "t 3 w -120"
                                                      << "began(0,3)p@1 ended(0,0)p@1 other(0,-16)@1";
        QTest::newRow("fractional angles are precise") << "a -60 +80"
                                                       << "began(0,-8)p@1 ended(0,0)p@1";
        // Qt's own phases are passed on without help from the timer: after 200 ms of silence no
        // further ended event appears. Momentum comes out as a changed event with its flag set.
        QTest::newRow("the platform's phases as they come")
            << "B 0 U -4 E 0 M -2 +200"
            << "began(0,0)p@1 changed(0,-4)p@1 ended(0,0)p@1 changed(0,-2)pm@1";
    }
    void synthesiser() {
        QFETCH(QString, steps);
        ManualClock clock;
        ScrollPhaseSynthesizer synthesizer;
        Recorder recorder;
        synthesizer.onScroll = recorder.sink();
        const QStringList words = steps.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Starts at 1000 so that the first event reads @1. It has to advance together with the
        // clock below: the clock fires the timeout, while this value stamps the input.
        ulong ms = 1000;
        for (int i = 0; i < words.size(); ++i) {
            const QString& word = words[i];
            if (word.startsWith(QLatin1Char('+'))) {
                const int wait = word.mid(1).toInt();
                clock.advance(std::chrono::milliseconds(wait));
                ms += wait;
                continue;
            }
            // Any word that is not a wait is followed by its value, so this takes the next word
            // and moves the loop past it.
            const int value = words[++i].toInt();
            Input input;
            input.timestamp = ms / 1000.0;
            // "w" and "a" fill the same field; the synthesizer tells them apart by whether the
            // angle makes whole notches. The remaining letters set pixels.
            if (word == QLatin1String("w"))
                input.angleDelta = QPoint(0, value);
            else if (word == QLatin1String("a"))
                input.angleDelta = QPoint(0, value);
            else
                input.pixelDelta = QPointF(0, value);
            if (word == QLatin1String("t"))
                input.isTouchpad = true;
            if (word == QLatin1String("B"))
                input.phase = Qt::ScrollBegin;
            if (word == QLatin1String("U"))
                input.phase = Qt::ScrollUpdate;
            if (word == QLatin1String("E"))
                input.phase = Qt::ScrollEnd;
            if (word == QLatin1String("M"))
                input.phase = Qt::ScrollMomentum;
            synthesizer.feed(input);
        }
        QTEST(describe(recorder.events), "expected");
    }

    // An event is coarse when its angle is a multiple of 120, it has no pixel delta and it does
    // not come from a touchpad. Each of the last three rows breaks one of these conditions: 15 is
    // an eighth of a notch.
    void precision_data() {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPointF>("pixels");
        QTest::addColumn<bool>("touchpad");
        QTest::addColumn<bool>("precise");
        QTest::newRow("whole notches") << QPoint(0, -240) << QPointF() << false << false;
        QTest::newRow("a horizontal notch") << QPoint(120, 0) << QPointF() << false << false;
        QTest::newRow("part of a notch") << QPoint(0, 15) << QPointF() << false << true;
        QTest::newRow("pixels") << QPoint(0, -120) << QPointF(0, -3) << false << true;
        QTest::newRow("a touchpad") << QPoint(0, -120) << QPointF() << true << true;
    }
    void precision() {
        QFETCH(QPoint, angle);
        QFETCH(QPointF, pixels);
        QFETCH(bool, touchpad);
        Input input;
        input.angleDelta = angle;
        input.pixelDelta = pixels;
        input.isTouchpad = touchpad;
        QTEST(ScrollPhaseSynthesizer::isPrecise(input), "precise");
    }

    // Takes two phases, and ended in either one suffices. A pair of other counts as an ending as
    // well, since input without phases has no later event to wait for. A changed in either place
    // means that the gesture is still going on.
    void gestureEnding() {
        QVERIFY(ScrollGestureEnding::isEnding(Phase::ended, Phase::other));
        QVERIFY(ScrollGestureEnding::isEnding(Phase::other, Phase::ended));
        QVERIFY(ScrollGestureEnding::isEnding(Phase::other, Phase::other));
        QVERIFY(!ScrollGestureEnding::isEnding(Phase::changed, Phase::other));
        QVERIFY(!ScrollGestureEnding::isEnding(Phase::other, Phase::changed));
    }

    // The catcher watches its own window's wheel events and lets them go on: the scroll area
    // under the pointer still scrolls.
    void theCatcherOnlyWatches() {
        ManualClock clock;
        QWidget window;
        window.resize(300, 300);
        auto* area = new QScrollArea(&window);
        area->setGeometry(0, 0, 300, 300);
        auto* tall = new QWidget;
        // Ten times the height of the area, so the notch has something to scroll.
        tall->resize(280, 3000);
        area->setWidget(tall);
        auto* view = new QWidget(&window);
        // The catcher's view takes up no room, which shows that it works on the whole window and
        // not on events that hit the view.
        view->setGeometry(0, 0, 0, 0);
        ScrollEventCatcher catcher(view);
        Recorder recorder;
        catcher.onScroll = recorder.sink();
        // A top-level widget has no native window until it is shown, so there is nothing to watch
        // yet.
        QVERIFY(!catcher.watchedWindow());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(catcher.watchedWindow(), window.windowHandle());

        sendNotch(window.windowHandle(), QPoint(0, -120));
        // The notch is recorded, and the scroll bar has moved as well: watching must not consume
        // the event.
        QCOMPARE(describe(recorder.events), QStringLiteral("other(0,-16)@1"));
        QVERIFY(area->verticalScrollBar()->value() > 0);

        // Another window's events are never seen.
        QWidget other;
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        sendNotch(other.windowHandle(), QPoint(0, -120));
        // Still the one event from the first window. A filter on the whole application would need
        // to tell windows apart to pass this.
        QCOMPARE(recorder.events.size(), 1);
    }
};

QTEST_MAIN(tst_ScrollEventCatcher)
#include "tst_ScrollEventCatcher.moc"
