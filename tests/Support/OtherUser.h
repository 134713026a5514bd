#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <sys/types.h>

// A throw-away user account for tests that need a second user on this machine: added with useradd
// when made, deleted with userdel when destroyed. Needs root (the tests run as root, in CI too);
// without it the account is not valid and the test skips.
class OtherUser {
public:
    OtherUser();
    ~OtherUser();

    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    bool isValid() const { return m_uid != uid_t(-1); }
    const QString& name() const { return m_name; }
    uid_t uid() const { return m_uid; }

    // A folder both users may write to, sticky like the temporary folder; removed with the user.
    QString sharedFolder() const { return m_shared.path(); }

    // Runs `program` as this user (through runuser); the process is killed when the user goes.
    QProcess& start(const QString& program, const QStringList& arguments);
    // Runs `program` as this user to its end; its exit code (-1 when it did not end in time).
    int run(const QString& program, const QStringList& arguments);

    // The socket listener built for these tests (tests/Helpers/foreign_listener): started as this user
    // on `socketPath`, recording what it receives in `recordPath`; null when it did not come up.
    QProcess* listen(const QString& socketPath, const QString& recordPath);

private:
    QString m_name;
    uid_t m_uid = uid_t(-1);
    QTemporaryDir m_shared{QStringLiteral("/tmp/korvel-shared-XXXXXX")};
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
