/*
 * Swaps the content of a one-widget column, with a flag that folds repeated requests into one
 * queued rebuild.
 */
#include "Features/Settings/Presentation/SettingsRebuildingPage.h"

#include <QVBoxLayout>

SettingsRebuildingPage::SettingsRebuildingPage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SettingsRebuildingPage::scheduleRebuild() {
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(this, &SettingsRebuildingPage::rebuild, Qt::QueuedConnection);
}

void SettingsRebuildingPage::rebuild() {
    // Cleared before makeContent runs, so a change reported while the content is being made queues
    // another rebuild instead of being dropped.
    m_rebuildScheduled = false;
    QWidget* next = makeContent();
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = next;
    layout()->addWidget(m_content);
    contentDidChange();
}
