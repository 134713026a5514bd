#pragma once

#include "Features/Launcher/Application/Search/SearchFilter.h"
#include "Host/Dispatch.h"

#include <QObject>

#include <functional>
#include <memory>

// Runs index building and filtering on the serial queue "app.store.search", in submission order,
// and hands each asynchronous result to `onFilteredItems` on the main thread. Nothing is cancelled
// or skipped; coalescing rapid typing is the caller's job. Created and used on the main thread.
class SearchQueryEvaluator : public QObject {
    Q_OBJECT

public:
    explicit SearchQueryEvaluator(QObject* parent = nullptr);
    ~SearchQueryEvaluator() override;

    // Receives each result of `filter` on the main thread; does nothing until set.
    std::function<void(const QList<LauncherItem>&)> onFilteredItems = [](const QList<LauncherItem>&) {};

    // Each returns at once; the work runs on the queue.
    void buildIndex(const QList<AppInfo>& apps, const QList<FolderInfo>& folders);
    void filter(const QList<LauncherItem>& items, const QString& searchText,
                const SearchFilter::HiddenCheck& hiddenCheck);

    // Filters on the queue, after every job already submitted, and waits for the result.
    QList<LauncherItem> filterNow(const QList<LauncherItem>& items, const QString& searchText,
                                  const SearchFilter::HiddenCheck& hiddenCheck);

private:
    std::shared_ptr<SearchFilter> m_filter = std::make_shared<SearchFilter>();
    DispatchQueue m_queue{QStringLiteral("app.store.search")};
};
