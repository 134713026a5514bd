#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"

#include <QWidget>

class AppsSettingsSections;
class SystemDataSettings;

// The apps page: the source folders, the hidden apps and the data section, one form.
class ContentSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit ContentSettingsView(const SettingsContext& context, QWidget* parent = nullptr);

    AppsSettingsSections* sources() const { return m_sources; }
    AppsSettingsSections* hidden() const { return m_hidden; }
    SystemDataSettings* data() const { return m_data; }

private:
    AppsSettingsSections* m_sources = nullptr;
    AppsSettingsSections* m_hidden = nullptr;
    SystemDataSettings* m_data = nullptr;
};
