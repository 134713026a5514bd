#pragma once

#include "Features/Launcher/Application/Paging/WorkspaceDeck.h"

#include <QList>

class LauncherPreferences;

// What the page dots show: whether they are shown at all, and for a row offset how far the highlight
// has slid between two dots and how much the row dims.
namespace LauncherPageDotsModel {

struct Dot {
    double weight = 0; // 1 for the page under the row, falling to 0 one page away
    double scale = 0.82;

    friend bool operator==(const Dot&, const Dot&) = default;
};

struct Row {
    double position = 0; // fractional page under the row, clamped to the deck
    double opacity = 1;
    QList<Dot> dots;
};

// Shown with two pages or more, in the paged navigation mode, with the indicator preference on, and
// never while the library page is current.
bool isShown(const LauncherPreferences& preferences, const WorkspaceDeck& deck, int currentPage);

// `renderedOffset` is the row's displacement from the current page (negative towards the next page);
// `pageWidth` the distance between two pages, 0 while it is not known yet.
Row row(int currentPage, int pageCount, double renderedOffset, double pageWidth);

} // namespace LauncherPageDotsModel
