#pragma once

// The edge stop of a horizontally paged row: no overshoot past either end of the deck, and never more
// than one page anywhere else.
namespace LauncherRubberBand {

// `offset` is the running translation (negative towards the next page); a width that is not positive
// or not a number lets nothing move.
double apply(double offset, double pageWidth, bool atFirstPage, bool atLastPage);

} // namespace LauncherRubberBand
