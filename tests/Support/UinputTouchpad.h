#pragma once

#include <QString>

struct libevdev;
struct libevdev_uinput;

// A virtual touchpad made through the kernel's uinput (needs a writable /dev/uinput): the test
// touchpad of the fixtures (x 0..4000, y 0..3000, 5 slots), whose reports are written as a real
// device's would be.
class UinputTouchpad {
public:
    static bool isAvailable();

    UinputTouchpad();
    ~UinputTouchpad();
    UinputTouchpad(const UinputTouchpad&) = delete;
    UinputTouchpad& operator=(const UinputTouchpad&) = delete;

    bool isCreated() const { return m_uinput != nullptr; }
    QString devnode() const;

    // One report: `fingers` fingers evenly on a circle of `radius` (normalised units) about the
    // touchpad's centre; 0 fingers lifts them all.
    void report(int fingers, double radius);

private:
    void write(int type, int code, int value);

    libevdev* m_device = nullptr;
    libevdev_uinput* m_uinput = nullptr;
    int m_fingers = 0;
    int m_nextTrackingId = 1;
};
