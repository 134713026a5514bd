/*
 * Reshapes the flat cell list on a copy: the operations that pad fill it with holes up to a page
 * boundary and finish in normalizedEmptySlots, which names each hole after its final index.
 * insertAtPageEnd combines the others, compacting first and turning to cascadeInsert when the
 * target page is full. Padding holes all share one blank token until then, so an operation that
 * pads must normalise before it returns.
 */
#include "Features/Launcher/Application/Layout/PageLayout.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// A placeholder for a hole that the normalisation renames before anything returns it.
const LauncherItem& hole() {
    static const LauncherItem item = LauncherItem::empty(QString());
    return item;
}

void padTo(QList<LauncherItem>& items, qsizetype length) {
    if (items.size() < length)
        items.insert(items.size(), length - items.size(), hole());
}

} // namespace

int PageLayout::pageCount(int count) const {
    if (itemsPerPage < 1)
        return 1;
    return std::max(1, (count + itemsPerPage - 1) / itemsPerPage);
}

QList<LauncherItem> PageLayout::normalizedEmptySlots(QList<LauncherItem> items) {
    // Tokens are compared in a stack buffer, so holes that keep their index cost no allocation.
    char normalized[32] = "empty-";
    constexpr int prefixLength = 6;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString* token = items.at(i).emptyToken();
        if (!token)
            continue;
        // to_chars writes no terminator, so the length comes from its end pointer. The prefix and
        // the at most 19 digits of an index fit the 32 bytes.
        const char* end = std::to_chars(normalized + prefixLength, std::end(normalized), i).ptr;
        const QLatin1String wanted(normalized, end - normalized);
        if (*token != wanted)
            items[i] = LauncherItem::empty(QString(wanted));
    }
    return items;
}

void PageLayout::padToWholePages(QList<LauncherItem>& items) const {
    // Divides by the page size, so callers rule out sizes below 1 first. With 35 to a page, 37
    // cells grow to 70, and 70 stay 70.
    const qsizetype n = itemsPerPage;
    padTo(items, (items.size() + n - 1) / n * n);
}

QList<LauncherItem> PageLayout::cascadeInsert(QList<LauncherItem> items, const LauncherItem& item,
                                              int index) const {
    if (itemsPerPage < 1)
        return items;
    const qsizetype n = itemsPerPage;
    padToWholePages(items);
    qsizetype page = std::max<qsizetype>(0, index / n);
    // A negative index lands on page 0 and is clamped to position 0.
    qsizetype position = std::clamp<qsizetype>(index - page * n, 0, n - 1);
    LauncherItem carry = item;
    while (true) {
        // Must come before the iterators are taken, since growing the list can invalidate them.
        padTo(items, (page + 1) * n);
        // Shift the page's cells from `position` one place on; the last one falls out as the overflow.
        const auto first = items.begin() + page * n + position;
        const auto last = items.begin() + (page + 1) * n;
        LauncherItem overflow = std::move(*(last - 1));
        std::move_backward(first, last - 1, last);
        *first = std::move(carry);
        // With pages of 3, inserting X at 1 into [A B C][D - -] gives [A X B] with C carried on,
        // then [C D -] as a hole falls out. The loop ends at the latest on a freshly padded page,
        // whose last cell is a hole.
        if (overflow.isEmpty())
            break;
        carry = std::move(overflow);
        ++page;
        position = 0;
    }
    return normalizedEmptySlots(std::move(items));
}

QList<LauncherItem> PageLayout::insertAtPageEnd(QList<LauncherItem> items, const LauncherItem& item,
                                                int pageIndex) const {
    if (itemsPerPage < 1 || pageIndex < 0)
        return items;
    const qsizetype n = itemsPerPage;
    // Brings each page's holes behind its items, so the first hole found below directly follows
    // the page's last item.
    items = compact(items);
    const qsizetype start = pageIndex * n;
    const qsizetype end = start + n;
    padTo(items, end);
    for (qsizetype i = start; i < end; ++i) {
        if (items.at(i).isEmpty()) {
            items[i] = item;
            return normalizedEmptySlots(std::move(items));
        }
    }
    // With pages of 3, adding X to a full [A B C] gives [A B X][C - -].
    return cascadeInsert(std::move(items), item, int(end - 1));
}

QList<LauncherItem> PageLayout::reflow(const QList<LauncherItem>& items) const {
    if (itemsPerPage < 1)
        return items;
    QList<LauncherItem> occupied;
    occupied.reserve(items.size());
    std::copy_if(items.begin(), items.end(), std::back_inserter(occupied),
                 [](const LauncherItem& cell) { return cell.isOccupied(); });
    if (occupied.isEmpty())
        return {};
    padToWholePages(occupied);
    return normalizedEmptySlots(std::move(occupied));
}

QList<LauncherItem> PageLayout::compact(const QList<LauncherItem>& items) const {
    if (itemsPerPage < 1 || items.isEmpty())
        return items;
    const qsizetype n = itemsPerPage;
    QList<LauncherItem> result;
    result.reserve((items.size() + n - 1) / n * n);
    for (qsizetype start = 0; start < items.size(); start += n) {
        const auto pageEnd = items.begin() + std::min(items.size(), start + n);
        std::copy_if(items.begin() + start, pageEnd, std::back_inserter(result),
                     [](const LauncherItem& cell) { return cell.isOccupied(); });
        // Pads after each page, not once at the end, so the next page's cells start at their own
        // boundary: [A - B][C] becomes [A B -][C - -].
        padTo(result, start + n);
    }
    return normalizedEmptySlots(std::move(result));
}

QList<LauncherItem> PageLayout::removeEmptyPages(const QList<LauncherItem>& items) const {
    if (itemsPerPage < 1 || items.isEmpty())
        return items;
    const qsizetype n = itemsPerPage;
    QList<LauncherItem> result;
    result.reserve(items.size());
    for (qsizetype start = 0; start < items.size(); start += n) {
        const auto pageBegin = items.begin() + start;
        const auto pageEnd = items.begin() + std::min(items.size(), start + n);
        // A short last page is copied as short as it is, and a list of nothing but holes comes
        // back empty.
        if (std::any_of(pageBegin, pageEnd, [](const LauncherItem& cell) { return cell.isOccupied(); }))
            result.append(QList<LauncherItem>(pageBegin, pageEnd));
    }
    return result;
}
