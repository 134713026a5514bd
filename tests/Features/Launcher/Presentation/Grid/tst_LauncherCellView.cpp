/*
 * Exercises one launcher cell: which content changes repaint or animate it, what its static paint
 * draws, and which callbacks the pointer and its frame set off. A helper builds a plain app's
 * content; each test alters a few fields and hands it to setContent, whose result tells whether
 * anything changed. Animation tests hold a ManualFrameLink, so time passes only when they step it.
 * Pointer tests send mouse events straight to the cell and read their counters right after,
 * without showing the window.
 */
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Platform/DesignSystem/AppMotion.h"

#include "Support/ManualFrameLink.h"

#include <QPainter>

#include <QMouseEvent>
#include <QTest>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget, which therefore still paints while
        // it is being counted.
        return false;
    }
};

// Every call makes a new image, and the cell tells icons apart by image object, not by pixels. A
// test that needs equal content has to take the icon over from the cell.
LauncherCellView::Content appContent() {
    QImage icon(90, 90, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::blue);
    LauncherCellView::Content content;
    content.itemID = QStringLiteral("app_/A.app");
    content.itemName = QStringLiteral("A");
    content.icon = icon;
    content.iconSize = 90;
    content.isEnabled = true;
    content.canActivate = true;
    content.canDrag = true;
    return content;
}

void send(QWidget& widget, QEvent::Type type, QPointF at) {
    // Qt's convention is followed here: buttons holds what is down after the event, so it is empty
    // on release, while button names the one that caused the event, which a move does not have.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapTo(widget.window(), at), widget.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent returns only once the widget has handled the event, so callers can check the
    // outcome at once.
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

class tst_LauncherCellView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void equalContentChangesNothing() {
        ManualFrameLink link; // the selection's spring moves only when the test says
        QWidget window;
        window.resize(200, 200);
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(10, 10, 100, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(cell->setContent(appContent()));
        // Lets the paints from showing the window and from the first content happen before the
        // counter is installed.
        QCoreApplication::processEvents();
        PaintCounter counter;
        cell->installEventFilter(&counter);
        LauncherCellView::Content same = appContent();
        same.icon = cell->content().icon; // the same image object
        QVERIFY(!cell->setContent(same));
        // Any repaint wrongly asked for would be delivered here, before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        same.isSelected = true;
        QVERIFY(cell->setContent(same));
        // One paint only: the manual clock stands still, so the spring asks for no further frames.
        QTRY_COMPARE(counter.paints, 1);
        // An equal-looking but separately made image is another image.
        same.icon = QImage(*same.icon).copy();
        QVERIFY(cell->setContent(same));
    }

    // Selecting springs the icon to 1.25 along the selection spring, and a cell armed as a drop
    // target grows the glass in along the reorder spring, frame by frame on the manual clock; a cell
    // made selected starts there.
    void selectionAndTheDropTargetAnimate() {
        // Declared before the window and so destroyed after it: the clock outlives the cell that
        // animates on it.
        ManualFrameLink link;
        QWidget window;
        window.resize(200, 200);
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(10, 10, 100, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LauncherCellView::Content content = appContent();
        cell->setContent(content);
        content.isSelected = true;
        cell->setContent(content);
        // The change of content only starts the spring; before the first frame the icon keeps its
        // old size.
        QCOMPARE(cell->motion().iconScale, 1.0);
        double highest = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            link.frame(1.0 / 60);
            // After n frames the spring has run n/60 seconds. A progress of 0.5 would mean a scale
            // of 1 + 0.25 x 0.5 = 1.125, and a progress above 1 goes past 1.25.
            const double expected = 1 + 0.25 * AppMotion::selection.progress(frame / 60.0);
            QVERIFY2(qAbs(cell->motion().iconScale - expected) < 1e-6,
                     qPrintable(QStringLiteral("frame %1: %2 instead of %3")
                                    .arg(frame)
                                    .arg(cell->motion().iconScale)
                                    .arg(expected)));
            highest = std::max(highest, cell->motion().iconScale);
        }
        QVERIFY(highest > 1.25); // the spring overshoots a little
        link.frames(60);
        // Once settled, the scale is the target itself and not a value still swinging near it.
        QCOMPARE(cell->motion().iconScale, 1.25);

        content.isDropTarget = true;
        cell->setContent(content);
        QCOMPARE(cell->motion().dropGlass, 0.0);
        link.frame(0.1);
        QCOMPARE(cell->motion().dropGlass, AppMotion::reorder.progress(0.1));
        link.frames(120);
        QCOMPARE(cell->motion().dropGlass, 1.0);
        // Both are released in one change. A tenth of a second later each value must lie strictly
        // between its ends, so neither may jump back.
        content.isDropTarget = false;
        content.isSelected = false;
        cell->setContent(content);
        link.frame(0.1);
        QVERIFY(cell->motion().dropGlass > 0 && cell->motion().dropGlass < 1);
        QVERIFY(cell->motion().iconScale > 1 && cell->motion().iconScale < 1.25);

        auto* fresh = new LauncherCellView(&window);
        LauncherCellView::Content selected = appContent();
        selected.isSelected = true;
        fresh->setContent(selected);
        QCOMPARE(fresh->motion().iconScale, 1.25);
    }

    // The drop-target glass stands behind the icon, centred on it: the glass of a folder of 1.25
    // times the icon's size.
    void theDropTargetGlassStandsBehindTheIcon() {
        LauncherCellView::Content content = appContent();
        // With no label and no room kept for one, the icon and its glass stay centred in the
        // bounds, which the coordinates below rely on.
        content.showsLabel = false;
        content.reservesLabelSpace = false;
        QImage clear(90, 90, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        content.icon = clear; // so that only the glass draws
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        const QRectF bounds(50, 50, 100, 100); // the 90-point icon stands at 55...145, centred on 100
        // Paints the cell on a cleared image and gives the alpha of one pixel. Clearing each time
        // keeps the glass of one call out of the next. The motion's two values are the icon's
        // scale and the glass's appearance from 0 to 1.
        const auto alphaAt = [&](LauncherCellView::Motion motion, QPoint at) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            LauncherCellView::paint(painter, bounds, content, motion);
            // The painter has to finish with the image before its pixels are read.
            painter.end();
            return qAlpha(image.pixel(at));
        };
        // A folder's glass of 112.5 points shows 90.5 of them: 54.75...145.25.
        for (const QPoint at : {QPoint(58, 100), QPoint(142, 100), QPoint(100, 58), QPoint(100, 142)}) {
            QCOMPARE(alphaAt({1, 0}, at), 0);
            QVERIFY(alphaAt({1, 1}, at) > 0);
        }
        // This point is inside the bounds but left of 54.75, so the glass does not simply fill the
        // cell.
        QCOMPARE(alphaAt({1, 1}, QPoint(50, 100)), 0);
        // Half appeared: fainter, and grown from 0.85.
        QVERIFY(alphaAt({1, 0.5}, QPoint(100, 100)) < alphaAt({1, 1}, QPoint(100, 100)));
        // The left edge stands at 54.75 when fully grown and would stand at 100 - 45.25 x 0.85 =
        // 61.5 at the start. Half way it lies between the two, still to the right of 56.
        QCOMPARE(alphaAt({1, 0.5}, QPoint(56, 100)), 0);
        content.isDropTarget = true;
        // The full glass of 112.5 points is wider than the 100-point cell, by 6.25 on each side,
        // so an armed cell has to report room past its left edge.
        QVERIFY(LauncherCellView::overflow(content, QSizeF(100, 100)).left() > 0);
    }

    void pointerTravelDecidesBetweenLaunchAndDrag_data() {
        QTest::addColumn<double>("travel");
        QTest::addColumn<int>("drags");
        QTest::addColumn<int>("launches");
        QTest::newRow("3.9 points launches") << 3.9 << 0 << 1;
        // Exactly 4 points already count as a drag. The release still launches, because no
        // callback is given here that suppresses the click.
        QTest::newRow("4.0 points drags once") << 4.0 << 1 << 1;
    }

    void pointerTravelDecidesBetweenLaunchAndDrag() {
        QFETCH(double, travel);
        QWidget window;
        window.resize(200, 200);
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(10, 10, 100, 120);
        int drags = 0;
        int launches = 0;
        QRectF launchedFrame;
        // The callbacks are given by position: launch, start of a drag, report of the frame, and
        // the question whether a click is to be suppressed.
        cell->setCallbacks({[&](const QString&, QRectF frame) {
                                ++launches;
                                launchedFrame = frame;
                            },
                            [&](const QString&, QPointF, QRectF) { ++drags; },
                            {},
                            {}});
        cell->setContent(appContent());
        const QPointF press(50, 50);
        send(*cell, QEvent::MouseButtonPress, press);
        send(*cell, QEvent::MouseMove, press + QPointF(0, travel));
        // This point is as far from the press as the first, since 0.6 and 0.8 make a length of 1.
        // At 3.9 it is (2.34, 3.12), whose sum of 5.46 must not count as travel; at 4.0 it checks
        // that a drag already begun is not reported again.
        send(*cell, QEvent::MouseMove, press + QPointF(travel * 0.6, travel * 0.8));
        send(*cell, QEvent::MouseButtonRelease, press + QPointF(travel * 0.6, travel * 0.8));
        QTEST(drags, "drags");
        QTEST(launches, "launches");
        // The frame is given in the window's coordinates, hence the origin (10, 10) and not the
        // cell's own (0, 0).
        QCOMPARE(launchedFrame, QRectF(10, 10, 100, 120));
    }

    void aDimmedCellNeverStartsADrag() {
        QWidget window;
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(0, 0, 100, 120);
        int drags = 0;
        cell->setCallbacks({{}, [&](const QString&, QPointF, QRectF) { ++drags; }, {}, {}});
        LauncherCellView::Content content = appContent();
        // canDrag stays true and the pointer travels 30 points, far over the threshold, so dimming
        // alone holds the drag back.
        content.isDimmed = true;
        cell->setContent(content);
        send(*cell, QEvent::MouseButtonPress, {50, 50});
        send(*cell, QEvent::MouseMove, {80, 50});
        QCOMPARE(drags, 0);
    }

    // A cell that cannot be dragged keeps the pointer while it travels; let go off the cell, the
    // press opens nothing.
    void aReleaseOffTheCellOpensNothing() {
        QWidget window;
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(0, 0, 100, 120);
        int launches = 0;
        cell->setCallbacks({[&](const QString&, QRectF) { ++launches; }, {}, {}, {}});
        LauncherCellView::Content content = appContent();
        content.canDrag = false;
        cell->setContent(content);
        send(*cell, QEvent::MouseButtonPress, {50, 50});
        // The cell is 100 points wide, so x = 150 is well outside it.
        send(*cell, QEvent::MouseMove, {150, 50});
        send(*cell, QEvent::MouseButtonRelease, {150, 50});
        QCOMPARE(launches, 0);
        send(*cell, QEvent::MouseButtonPress, {50, 50});
        // This release is about 11 points from the press but still on the cell, so it launches:
        // the place of the release decides, not the distance. It also shows that the lost press
        // before left nothing behind.
        send(*cell, QEvent::MouseButtonRelease, {60, 55});
        QCOMPARE(launches, 1);
    }

    void aSuppressedClickOpensNothing() {
        QWidget window;
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(0, 0, 100, 120);
        int launches = 0;
        // The suppressing callback answers true, which is enough to turn an ordinary press and
        // release on the spot into nothing.
        cell->setCallbacks({[&](const QString&, QRectF) { ++launches; }, {}, {}, [] { return true; }});
        cell->setContent(appContent());
        send(*cell, QEvent::MouseButtonPress, {50, 50});
        send(*cell, QEvent::MouseButtonRelease, {50, 50});
        QCOMPARE(launches, 0);
    }

    void framesAreReportedOnceUntilANewEpoch() {
        QList<QRectF> reports; // outlives the window, whose closing reports once more
        QWidget window;
        window.resize(300, 300);
        auto* cell = new LauncherCellView(&window);
        cell->setGeometry(20, 30, 100, 120);
        cell->setCallbacks({{}, {}, [&](const QString&, QRectF frame) { reports.append(frame); }, {}});
        cell->setContent(appContent());
        // Before the window is shown the cell already reports once, with an empty rectangle in
        // place of a frame.
        QCOMPARE(reports, QList<QRectF>{QRectF()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.back(), QRectF(20, 30, 100, 120));
        // The icon is a new image, so the content does change, but the frame and the epoch are the
        // same and nothing is reported.
        cell->setContent(appContent());
        QCOMPARE(reports.size(), 2);
        LauncherCellView::Content next = appContent();
        // A new epoch asks for the frame again even though the cell has not moved, so the same
        // rectangle arrives a third time.
        next.frameEpoch = 1;
        cell->setContent(next);
        QCOMPARE(reports.size(), 3);
        QCOMPARE(reports.back(), QRectF(20, 30, 100, 120));
    }

    void theTextLabelOfAnUnsetBandIsNineteenPointsAtThirteen() {
        LauncherCellView::Content content;
        QCOMPARE(LauncherCellView::textLabelHeight(content), 19.0);
    }
};

QTEST_MAIN(tst_LauncherCellView)
#include "tst_LauncherCellView.moc"
