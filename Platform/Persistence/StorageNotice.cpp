/*
 * Collects storage problems on the main queue and turns them into localized text. Reports from
 * other threads hop to that queue first, so the list needs no lock.
 */
#include "Platform/Persistence/StorageNotice.h"

#include "Host/Bundle.h"
#include "Host/Dispatch.h"
#include "Host/HostLog.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QString text(const char* key) {
    return Bundle::main().localizedString(QLatin1String(key));
}

} // namespace

StorageNotice& StorageNotice::shared() {
    static StorageNotice notice;
    return notice;
}

void StorageNotice::report(Kind kind, const QString& folder, const QString& reason) {
    if (!DispatchQueue::main().isCurrent()) {
        // The queued call copies its arguments and reaches the notice through shared(), so no
        // pointer to this object waits in the queue.
        DispatchQueue::main().async([kind, folder, reason] { shared().report(kind, folder, reason); });
        return;
    }
    for (const Problem& known : std::as_const(m_problems)) {
        if (known.kind == kind)
            return;
    }
    m_problems.append({kind, folder, reason});
    Q_EMIT changed();
}

void StorageNotice::clear() {
    m_problems.clear();
    Q_EMIT changed();
}

QString StorageNotice::title() const {
    return text("StorageNoticeTitle");
}

QString StorageNotice::message() const {
    QStringList lines;
    for (const Problem& problem : m_problems) {
        const char* key = problem.kind == Kind::store ? "StorageNoticeLayout" : "StorageNoticeSettings";
        // The two-argument arg() fills both places in one pass, so a folder name that contains
        // "%2" is not expanded again.
        lines.append(text(key).arg(HostLog::redactedPath(problem.folder), problem.reason));
    }
    lines.append(text("StorageNoticeHint"));
    return lines.join(u'\n');
}
