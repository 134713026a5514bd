/*
 * Keeps search work off the calling thread. Index building and both ways of filtering pass through
 * one serial queue, the only place the shared filter is touched, so it needs no lock and a query
 * sees the index submitted before it.
 */
#include "Features/Launcher/Application/Search/SearchQueryEvaluator.h"

#include <QPointer>

SearchQueryEvaluator::SearchQueryEvaluator(QObject* parent)
    : QObject(parent) {}

SearchQueryEvaluator::~SearchQueryEvaluator() = default;

void SearchQueryEvaluator::buildIndex(const QList<AppInfo>& apps, const QList<FolderInfo>& folders) {
    // The job shares ownership of the filter and can finish even when the evaluator is already
    // gone.
    m_queue.async([filter = m_filter, apps, folders] { filter->buildIndex(apps, folders); });
}

void SearchQueryEvaluator::filter(const QList<LauncherItem>& items, const QString& searchText,
                                  const SearchFilter::HiddenCheck& hiddenCheck) {
    m_queue.async([self = QPointer(this), filter = m_filter, items, searchText, hiddenCheck] {
        QList<LauncherItem> result = filter->filter(items, searchText, hiddenCheck);
        DispatchQueue::main().async([self, result = std::move(result)] {
            if (self)
                self->onFilteredItems(result);
        });
    });
}

QList<LauncherItem> SearchQueryEvaluator::filterNow(const QList<LauncherItem>& items,
                                                    const QString& searchText,
                                                    const SearchFilter::HiddenCheck& hiddenCheck) {
    QList<LauncherItem> result;
    // Capturing by reference works because the call returns only after the job has run.
    m_queue.sync([&] { result = m_filter->filter(items, searchText, hiddenCheck); });
    return result;
}
