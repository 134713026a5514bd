#pragma once

#include "Features/Settings/Presentation/CollectionListOperations.h"

#include <QWidget>

class CollectionListSettings;
class LauncherPreferences;
class QComboBox;
class QCheckBox;
class SettingsFormSliderRow;
class SettingsStepper;

// The Dock popup's settings page: the page size (columns and rows, 2 to 10 each), the page the
// popup opens at, dragging icons in the popup and the glass strength, all bound straight to the
// preferences; below them the collections list.
class DockPopupSettingsView : public QWidget {
    Q_OBJECT

public:
    DockPopupSettingsView(LauncherPreferences& preferences, CollectionListOperations collections,
                          QWidget* parent = nullptr);

    SettingsStepper* columnsStepper() const { return m_columns; }
    SettingsStepper* rowsStepper() const { return m_rows; }
    QComboBox* openAtPicker() const { return m_openAt; }
    QCheckBox* dragToggle() const { return m_drag; }
    SettingsFormSliderRow* glassSlider() const { return m_glass; }
    CollectionListSettings* collectionList() const { return m_list; }

private:
    SettingsStepper* m_columns = nullptr;
    SettingsStepper* m_rows = nullptr;
    QComboBox* m_openAt = nullptr;
    QCheckBox* m_drag = nullptr;
    SettingsFormSliderRow* m_glass = nullptr;
    CollectionListSettings* m_list = nullptr;
};
