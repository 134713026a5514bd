/*
 * Keeps one owner of the input at a time and passes each change through setOwner(), which stays
 * silent when the owner is the same. The library's claim is stored apart from the owner, so it
 * survives a drag and, without a provider, decides who takes over afterwards.
 */
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"

InteractionArbiter::InteractionArbiter(QObject* parent)
    : QObject(parent) {}

bool InteractionArbiter::libraryIsActive() const {
    return libraryActiveProvider ? libraryActiveProvider() : m_libraryClaimed;
}

void InteractionArbiter::setLibrary(bool active) {
    m_libraryClaimed = active;
    // Neither branch matches during a drag, so only the claim changes then.
    if (active && m_owner == Owner::grid)
        setOwner(Owner::library);
    else if (!active && m_owner == Owner::library)
        setOwner(Owner::grid);
}

void InteractionArbiter::setDrag(bool active) {
    if (active)
        setOwner(Owner::drag);
    else if (m_owner == Owner::drag)
        setOwner(libraryIsActive() ? Owner::library : Owner::grid);
}

void InteractionArbiter::heal() {
    switch (m_owner) {
    case Owner::grid:
        break;
    case Owner::library:
        if (!libraryIsActive())
            setOwner(Owner::grid);
        break;
    case Owner::drag:
        // A missing provider counts as no running drag.
        if (!(dragActiveProvider && dragActiveProvider()))
            setDrag(false);
        break;
    }
}

void InteractionArbiter::setOwner(Owner owner) {
    if (owner == m_owner)
        return;
    m_owner = owner;
    Q_EMIT ownerChanged(owner);
}
