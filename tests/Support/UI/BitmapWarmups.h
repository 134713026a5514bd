#pragma once

// Returns once every bitmap warm-up of the grids queued before the call is done. The icon and label
// warm queues are serial; this call's own warm-up has an icon with no source (nothing is drawn) and
// one label.
void waitForBitmapWarmups();
