/*
 * Stacks three sections in one form, building the same section class twice with a different part,
 * so the source folders and the hidden apps share one implementation.
 */
#include "Features/Settings/Presentation/ContentSettingsView.h"

#include "Features/Settings/Presentation/AppsSettingsSections.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SystemDataSettings.h"

#include <QVBoxLayout>

ContentSettingsView::ContentSettingsView(const SettingsContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsPage.apps"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout hands its ownership to this page.
    auto* form = new SettingsForm;
    layout->addWidget(form);
    m_sources = new AppsSettingsSections(AppsSettingsSections::Part::sources, context);
    m_hidden = new AppsSettingsSections(AppsSettingsSections::Part::hidden, context);
    m_data = new SystemDataSettings(context.operations);
    form->addWidget(m_sources);
    form->addWidget(m_hidden);
    form->addWidget(m_data);
}
