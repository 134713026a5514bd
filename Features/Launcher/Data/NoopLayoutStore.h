#pragma once

#include "Features/Launcher/Data/LayoutPersisting.h"

// A layout store that keeps nothing: loads nothing, saves and clears nothing.
class NoopLayoutStore final : public LayoutPersisting {
public:
    std::optional<LayoutOrder> loadOrder(const QList<AppInfo>&, const AppHiddenPredicate&,
                                         const AppInfoResolver&) override {
        return std::nullopt;
    }
    void saveOrder(const QList<LauncherItem>&, const QList<FolderInfo>&, int) override {}
    void clearAll() override {}
};
