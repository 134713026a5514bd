#pragma once

#include <QRect>
#include <QString>

#include <optional>

class UserDefaults;

// The launcher's windowed frame in the user defaults: a dictionary of the numbers "x", "y", "width"
// and "height" in Qt's global coordinates. Only the size is read back by the window.
class WindowFrameStore {
public:
    explicit WindowFrameStore(QString defaultsKey);
    WindowFrameStore(QString defaultsKey, UserDefaults& defaults);

    const QString& defaultsKey() const { return m_defaultsKey; }

    // The stored frame when all four numbers are there and finite and the size is not empty; extra
    // keys are ignored. Absent otherwise.
    std::optional<QRect> load() const;
    // Stores the frame; an absent one removes the key.
    void save(std::optional<QRect> frame);

private:
    QString m_defaultsKey;
    UserDefaults& m_defaults;
};
