#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsModule.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QListWidget;
class QScrollArea;

// The settings window's content: a sidebar of the modules and beside it the selected module's
// page. Every switch makes the page anew and deletes the previous one, so its open dialogs and
// typed texts go with it; a change of the interface language ("AppLanguageDidChange") rebuilds the
// sidebar and the page with the new texts and keeps the selection. Escape and Ctrl+. close the
// window. The first time it is shown it asks its window for a content height of 560. Main thread.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 196;
    static constexpr double preferredHeight = 560;

    using PageFactory = std::function<QWidget*(SettingsModule, const SettingsContext&)>;

    explicit SettingsView(SettingsContext context, QWidget* parent = nullptr);
    // With another maker of pages (tests).
    SettingsView(SettingsContext context, PageFactory pages, QWidget* parent = nullptr);
    ~SettingsView() override;

    const SettingsContext& context() const { return m_context; }
    SettingsModule selection() const { return m_selection; }
    void select(SettingsModule module);
    int languageRevision() const { return m_languageRevision; }
    // The page of the selected module.
    QWidget* page() const { return m_page; }
    QListWidget* sidebar() const { return m_sidebar; }

    // Runs the window's close callback.
    void close();

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void build();
    void fillSidebar();
    void showPage();
    void rebuildForLanguage();

    SettingsContext m_context;
    PageFactory m_pages;
    SettingsModule m_selection = SettingsModule::general;
    int m_languageRevision = 0;
    bool m_didReportSize = false;
    QListWidget* m_sidebar = nullptr;
    QScrollArea* m_detail = nullptr;
    QPointer<QWidget> m_page;
    quint64 m_languageObservation = 0;
};
