#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Public/AppIconMode.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

// The icon page: whether the program's icon follows the active collection, its style (the
// program's own icon, a light, dark or no plate) with a thumbnail per style, and a preview of the
// icon as it would be composed now.
class IconSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit IconSettingsView(const SettingsContext& context, QWidget* parent = nullptr);

    QCheckBox* followSwitch() const { return m_follow; }
    QToolButton* modeButton(AppIconMode mode) const { return m_buttons.value(int(mode)); }
    // The style whose button is outlined.
    AppIconMode outlinedMode() const { return m_outlined; }
    // The preview shown: the composed icon, or null for the placeholder.
    const QImage& previewImage() const { return m_previewImage; }
    QLabel* preview() const { return m_preview; }

private:
    void refresh();

    LauncherPreferences& m_preferences;
    AppIconController* m_appIcon = nullptr;
    QCheckBox* m_follow = nullptr;
    QHash<int, QToolButton*> m_buttons;
    AppIconMode m_outlined = AppIconMode::defaultIcon;
    QLabel* m_preview = nullptr;
    QImage m_previewImage;
};
