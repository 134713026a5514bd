#pragma once

#include <QObject>

#include <functional>

// Who owns the launcher window's scroll and pointer input: the grid (pages may turn), the library
// page or an icon drag. One per window, shared by the paging controller and the scroll-mode pager.
// Main thread only.
class InteractionArbiter : public QObject {
    Q_OBJECT

public:
    enum class Owner { grid, library, drag };

    explicit InteractionArbiter(QObject* parent = nullptr);

    Owner owner() const { return m_owner; }
    bool allowsPageTurn() const { return m_owner == Owner::grid; }
    // The provider's answer when one is set, else the last claim.
    bool libraryIsActive() const;

    // Whether an icon drag really still runs, and whether the library really still wants input.
    std::function<bool()> dragActiveProvider;
    std::function<bool()> libraryActiveProvider;

    // Always records the claim; a running drag keeps the input until it ends.
    void setLibrary(bool active);
    void setDrag(bool active);
    // Hands input back when its owner outlived its reason.
    void heal();

Q_SIGNALS:
    void ownerChanged(InteractionArbiter::Owner owner);

private:
    void setOwner(Owner owner);

    Owner m_owner = Owner::grid;
    bool m_libraryClaimed = false;
};
