/*
 * Builds the Dock popup's page and ties each control to its preference in both directions. A
 * control takes the stored value first and is connected afterwards, so opening the page writes
 * nothing. A user's change goes to the preference's setter, and the preference's change signal
 * brings the control up to date when the value changes elsewhere. The preferences are captured by
 * reference and must outlive the page.
 */
#include "Features/Settings/Presentation/DockPopupSettingsView.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Presentation/CollectionListSettings.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Both steppers share these bounds, so the page ranges from 2 × 2 to 10 × 10 icons.
constexpr qint64 popupGridMinimum = 2;
constexpr qint64 popupGridMaximum = 10;

} // namespace

DockPopupSettingsView::DockPopupSettingsView(LauncherPreferences& preferences,
                                             CollectionListOperations collections, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsPage.dockPopup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    SettingsFormSection* popup = form->addSection(localizedTitle(QStringLiteral("ContainersPopupSection")));
    auto* size = new QWidget;
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(8);
    m_columns =
        boundStepper(popupGridMinimum, popupGridMaximum, preferences, &LauncherPreferences::popColumns,
                     &LauncherPreferences::setPopColumns, &LauncherPreferences::popColumnsChanged, size);
    m_columns->setObjectName(QStringLiteral("popColumns"));
    m_rows = boundStepper(popupGridMinimum, popupGridMaximum, preferences, &LauncherPreferences::popRows,
                          &LauncherPreferences::setPopRows, &LauncherPreferences::popRowsChanged, size);
    m_rows->setObjectName(QStringLiteral("popRows"));
    sizeLayout->addWidget(m_columns);
    sizeLayout->addWidget(new QLabel(QStringLiteral("×"), size));
    sizeLayout->addWidget(m_rows);
    popup->addRow(new SettingsFormRow(localizedTitle(QStringLiteral("PopupLayout")), size));

    m_openAt = new QComboBox;
    m_openAt->addItem(localizedTitle(QStringLiteral("PopupOpenAtFirst")), false);
    m_openAt->addItem(localizedTitle(QStringLiteral("PopupOpenAtLast")), true);
    // Index 1 stands for true and index 0 for false here and in both handlers below, so the order
    // of the two items must not change without them.
    m_openAt->setCurrentIndex(preferences.popRestoresLastContainer() ? 1 : 0);
    // The preferences object is the context of this connection, so it ends when either side is
    // destroyed.
    connect(m_openAt, &QComboBox::currentIndexChanged, &preferences,
            [&preferences](int index) { preferences.setPopRestoresLastContainer(index == 1); });
    connect(&preferences, &LauncherPreferences::popRestoresLastContainerChanged, m_openAt,
            [this](bool value) {
                // Without the blocker, setting the index would emit currentIndexChanged and call
                // the setter again from within its own change signal.
                const QSignalBlocker blocker(m_openAt);
                m_openAt->setCurrentIndex(value ? 1 : 0);
            });
    popup->addRow(new SettingsFormRow(localizedTitle(QStringLiteral("PopupOpenAt")), m_openAt));

    m_drag = new QCheckBox;
    m_drag->setChecked(preferences.popDragEnabled());
    m_drag->setAccessibleName(localizedTitle(QStringLiteral("ContainersPopupDrag")));
    connect(m_drag, &QCheckBox::toggled, &preferences,
            [&preferences](bool on) { preferences.setPopDragEnabled(on); });
    connect(&preferences, &LauncherPreferences::popDragEnabledChanged, m_drag, [this](bool value) {
        // Blocked for the same reason as the picker: showing a stored value must not count as a
        // click.
        const QSignalBlocker blocker(m_drag);
        m_drag->setChecked(value);
    });
    popup->addRow(new SettingsFormRow(localizedTitle(QStringLiteral("ContainersPopupDrag")), m_drag));

    SettingsFormSection* background = form->addSection(localizedTitle(QStringLiteral("SettingsBackground")));
    // The slider stops at 0.1, so the glass strength cannot be brought down to zero from this
    // page.
    m_glass = SettingsFormSliderRow::bound(localizedTitle(QStringLiteral("GlassStrength")), {0.1, 1.0},
                                           preferences, &LauncherPreferences::materialOpacity,
                                           &LauncherPreferences::setMaterialOpacity,
                                           &LauncherPreferences::materialOpacityChanged);
    background->addRow(m_glass);

    // The operations are moved into the list, so the collections parameter must not be used past
    // this point.
    m_list = new CollectionListSettings(std::move(collections));
    form->addWidget(m_list);
}
