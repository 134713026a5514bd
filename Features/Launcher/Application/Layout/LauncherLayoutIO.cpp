/*
 * Joins LayoutDocument and LayoutTransfer into two calls: export encodes the grid's document as
 * text, and import decodes, applies and then checks the outcome, turning a failure at either end
 * into none.
 */
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"

#include <algorithm>

namespace LauncherLayoutIO {

std::optional<QString> exportJSON(const QList<LauncherItem>& items, int itemsPerPage, bool fullscreenMode) {
    return QString::fromUtf8(LayoutTransfer::document(items, itemsPerPage, fullscreenMode).encoded());
}

std::optional<LayoutTransfer::Result> importJSON(const QByteArray& data, const QList<AppInfo>& apps,
                                                 const QList<FolderInfo>& existingFolders) {
    const LayoutDocument::DecodeResult decoded = LayoutDocument::decode(data);
    const auto* document = std::get_if<LayoutDocument>(&decoded);
    if (!document)
        return std::nullopt;
    LayoutTransfer::Result result = LayoutTransfer::apply(*document, apps, existingFolders);
    // Judged on the applied result, not on the document's own cells. An empty list also passes
    // this test and is refused.
    if (std::none_of(result.items.cbegin(), result.items.cend(),
                     [](const auto& item) { return item.isOccupied(); }))
        return std::nullopt;
    return result;
}

} // namespace LauncherLayoutIO
