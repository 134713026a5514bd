/*
 * Waits for earlier bitmap warm-ups by queuing one small batch behind them and waiting for its
 * completion.
 */
#include "Support/UI/BitmapWarmups.h"

#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"

#include <QTest>

void waitForBitmapWarmups() {
    GridBitmapWarmup::Batch batch;
    batch.icons.append({IconImage(), QStringLiteral("/Drain.app"), 8, 1});
    batch.labels.append({QStringLiteral("Drain"), GridBitmapWarmup::labelFont(8),
                         GridBitmapWarmup::labelColor(), QSizeF(8, 8), 1});
    bool done = false;
    GridBitmapWarmup::warm(batch, [&done](bool) { done = true; });
    // The wait keeps processing events, so a completion delivered through the event loop can
    // arrive.
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
}
