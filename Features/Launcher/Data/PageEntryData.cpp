/*
 * Builds slot ids: page 2, position 5 gives "page-2-pos-5".
 */
#include "Features/Launcher/Data/PageEntryData.h"

QString PageEntryData::makeSlotId(int page, int position) {
    return QStringLiteral("page-%1-pos-%2").arg(page).arg(position);
}
