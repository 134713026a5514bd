#pragma once

#include <QList>
#include <QObject>
#include <QString>

// What keeps this session's changes from being saved, for the user to be told once: the layout store
// that could not be opened at all (the session runs without persistence) and settings that cannot be
// written. Each kind is recorded the first time it happens, with the folder and the reason; the
// settings window's data section shows the notice and the program posts it once as a desktop
// notification. Main thread; report() may be called from any thread.
class StorageNotice : public QObject {
    Q_OBJECT

public:
    enum class Kind { store, settings };
    struct Problem {
        Kind kind = Kind::store;
        QString folder;
        QString reason;
        bool operator==(const Problem&) const = default;
    };

    static StorageNotice& shared();

    // Records the problem unless one of its kind is already known; from another thread, on the main
    // thread's next turn.
    void report(Kind kind, const QString& folder, const QString& reason);
    const QList<Problem>& problems() const { return m_problems; }
    // Forgets every problem, as at the start of a session.
    void clear();

    // The notice in the user's language: a title, and one line per problem naming its folder and
    // reason, then what it means.
    QString title() const;
    QString message() const;

Q_SIGNALS:
    void changed();

private:
    QList<Problem> m_problems;
};
