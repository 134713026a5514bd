#include "Support/UinputTouchpad.h"

#include "Host/TouchEventTap/EvdevTouchEventTap.h"

#include <QTest>

// The touch tap on real input devices: virtual touchpads made through uinput, where the machine
// lets the test make them.
class tst_EvdevTouchEventTap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        if (!UinputTouchpad::isAvailable())
            QSKIP("/dev/uinput is not writable here: no virtual touchpad can be made");
    }

    // Gestures switched on with no touchpad there: the tap installs, watches, and reads the
    // touchpad that comes later.
    void aTouchpadThatComesAfterAnInstallWithoutOneIsRead() {
        EvdevTouchEventTap tap;
        QList<std::optional<FingerSample>> samples;
        tap.onFrame = [&samples](const TouchFrame& frame) { samples << frame.sample; };
        QVERIFY(tap.install());
        if (tap.openDeviceCount() > 0)
            QSKIP("this machine has a readable touchpad already");
        UinputTouchpad later;
        QVERIFY(later.isCreated());
        QTRY_COMPARE(tap.openDeviceCount(), 1);
        later.report(4, 0.25);
        QTRY_VERIFY(!samples.isEmpty() && samples.last());
        QCOMPARE(samples.last()->count, 4);
    }

    void aTouchpadPluggedInLaterIsReadUntilItGoesAway() {
        UinputTouchpad first;
        QVERIFY(first.isCreated());
        EvdevTouchEventTap tap;
        QList<std::optional<FingerSample>> samples;
        tap.onFrame = [&samples](const TouchFrame& frame) { samples << frame.sample; };
        QTRY_VERIFY(tap.install());
        const int before = tap.openDeviceCount();

        auto second = std::make_unique<UinputTouchpad>();
        QVERIFY(second->isCreated());
        QTRY_COMPARE(tap.openDeviceCount(), before + 1);
        second->report(4, 0.2);
        QTRY_VERIFY(!samples.isEmpty() && samples.last());
        QCOMPARE(samples.last()->count, 4);
        QVERIFY(qAbs(samples.last()->radius - 0.2) < 0.001);
        QVERIFY(qAbs(samples.last()->centroid.x() - 0.5) < 0.001);

        // Unplugged with the fingers down: the touch sequence ends.
        second.reset();
        QTRY_COMPARE(tap.openDeviceCount(), before);
        QVERIFY(!samples.last());
    }
};

QTEST_GUILESS_MAIN(tst_EvdevTouchEventTap)
#include "tst_EvdevTouchEventTap.moc"
