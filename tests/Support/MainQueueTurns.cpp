/*
 * Drains the main queue in rounds, each ended by a marker block.
 */
#include "MainQueueTurns.h"

#include "Host/Dispatch.h"

#include <QCoreApplication>

void runMainQueueTurns(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        bool reached = false;
        // Capturing the local by reference works because the loop below cannot leave before the
        // block has run.
        DispatchQueue::main().async([&reached] { reached = true; });
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
