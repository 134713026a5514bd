#pragma once

#include <QStringList>

// The layout anomaly recorder shared by the grid, paging and drag code. It is switched off and
// nothing switches it on, so it records nothing; resets still empty its list.
class LayoutDiagnostics {
public:
    static LayoutDiagnostics& shared();

    bool enabled = false;

    void clear() { m_records.clear(); }
    const QStringList& records() const { return m_records; }

private:
    LayoutDiagnostics() = default;
    QStringList m_records;
};
