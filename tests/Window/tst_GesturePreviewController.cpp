#include "Support/ManualFrameLink.h"

#include "Window/GesturePreviewController.h"

#include <QTest>
#include <QWidget>

// The fade half of the preview, on frames and a clock fired by hand.
class tst_GesturePreviewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previewAlpha_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("alpha");
        QTest::newRow("nothing below the threshold") << 0.1 << 0.0;
        QTest::newRow("threshold") << 0.12 << 0.0;
        QTest::newRow("halfway") << 0.56 << 0.5;
        QTest::newRow("complete") << 1.0 << 1.0;
    }
    void previewAlpha() {
        QFETCH(double, progress);
        QFETCH(double, alpha);
        QCOMPARE(GesturePreviewController::previewAlpha(progress), alpha);
    }

    // The fade takes max(0.08, 0.32 × the change) and shows on the window's opacity.
    void fadeDurations_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("seconds");
        QTest::newRow("full fade in") << 0.0 << 1.0 << 0.32;
        QTest::newRow("full fade out") << 1.0 << 0.0 << 0.32;
        QTest::newRow("small change") << 0.9 << 1.0 << 0.08;
        QTest::newRow("already there") << 1.0 << 1.0 << 0.08;
    }
    void fadeDurations() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, seconds);
        ManualFrameLink link;
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        preview.applyPreviewVisual(from);
        bool done = false;
        preview.animatePreviewVisual(to, BezierCurve::easeInOut(), std::nullopt, [&done] { done = true; });
        link.frame(seconds - 0.005);
        QVERIFY(!done);
        link.frame(0.01);
        QVERIFY(done);
        QCOMPARE(preview.contentOpacity(), to);
        QCOMPARE(window.windowOpacity(), to);
    }

    void aNewFadeStartsWhereTheOldOneIsAndDropsItsCompletion() {
        ManualFrameLink link;
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        preview.applyPreviewVisual(0);
        QStringList done;
        preview.animateShown([&done] { done << QStringLiteral("shown"); });
        link.frames(10);
        const double midway = preview.contentOpacity();
        QVERIFY(midway > 0 && midway < 1);
        preview.animateHidden([&done] { done << QStringLiteral("hidden"); });
        link.frame(0.001);
        QVERIFY(preview.contentOpacity() <= midway);
        link.frames(30);
        QCOMPARE(done, QStringList{QStringLiteral("hidden")});
        QCOMPARE(preview.contentOpacity(), 0.0);
    }

    void withoutAWindowTheCompletionRunsAtOnce() {
        GesturePreviewController preview;
        bool done = false;
        preview.animateShown([&done] { done = true; });
        QVERIFY(done);
    }

    void beginningAShowHidesTheContentOfAVisibleWindow() {
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        QList<GesturePreviewController::Mode> modes;
        preview.onTransitionBegin = [&modes](GesturePreviewController::Mode mode) { modes << mode; };
        preview.beginShownPreview(QRect(0, 0, 844, 638));
        QCOMPARE(preview.contentOpacity(), 0.0);
        QCOMPARE(preview.mode(), std::optional(GesturePreviewController::Mode::showing));
        preview.beginHiddenPreview(QRect(0, 0, 844, 638));
        QCOMPARE(preview.contentOpacity(), 1.0);
        QCOMPARE(modes,
                 (QList{GesturePreviewController::Mode::showing, GesturePreviewController::Mode::hiding}));
        preview.reset();
        QVERIFY(!preview.mode());
        QVERIFY(!preview.targetRect());
    }

    void guardedCompletionsActOnlyWhileTheirTransitionIsCurrent() {
        GesturePreviewController preview;
        std::uint64_t current = 0;
        preview.beginWindowTransition = [&current] { return ++current; };
        preview.isTransitionCurrent = [&current](std::uint64_t token) { return token == current; };
        int finished = 0;
        const auto first = preview.guardedTransitionCompletion([&finished] { ++finished; });
        const auto second = preview.guardedTransitionCompletion([&finished] { finished += 10; });
        first();
        QCOMPARE(finished, 0);
        second();
        QCOMPARE(finished, 10);
    }
};

QTEST_MAIN(tst_GesturePreviewController)
#include "tst_GesturePreviewController.moc"
