#pragma once

#include <QWidget>

// A settings page whose content is made anew from the values it shows whenever one of them changes
// what rows the page has. The changes of one turn of the event loop lead to one rebuild, on the next
// turn, so the control whose signal reported a change is not deleted under its own signal. The new
// content takes the old one's place in the page's column; the old one leaves the widget tree at once
// (a lookup finds only the new controls) and is deleted once the running event is over.
class SettingsRebuildingPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRebuildingPage(QWidget* parent = nullptr);

protected:
    // A rebuild on the next turn of the event loop; further calls before it runs add nothing.
    void scheduleRebuild();
    // Makes and shows the content now: a subclass's constructor calls it for the first content.
    void rebuild();
    // The content shown now; null before the first rebuild.
    QWidget* content() const { return m_content; }

    // The page's new content, made from the current values.
    virtual QWidget* makeContent() = 0;
    // Runs once the new content is in place.
    virtual void contentDidChange() {}

private:
    QWidget* m_content = nullptr;
    bool m_rebuildScheduled = false;
};
