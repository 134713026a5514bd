#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"
#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Presentation/Folder/FolderKeyboardNavigation.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class FolderFlightAssetsBox;
class FolderPresentationController;
class LauncherCellView;
class LauncherDragController;
class LauncherRenameController;
class LauncherViewModel;

// The panel of an open folder: its name as a title that a double click turns into a text field, and
// below it the folder's apps in the main grid's cell geometry. A click opens an app, a drag takes it
// out of line or out of the folder through the drag engine, and the keyboard moves a selection. The
// panel's glass is drawn behind it by the flight layer; the app grid is built only once the
// presentation mounts it. It takes the pointer only while the grid is interactive. While shown it
// watches the application's key presses.
class FolderView : public QWidget {
    Q_OBJECT

public:
    struct Context {
        LauncherViewModel& appStore;
        LauncherDragController& drag;
        LauncherRenameController& rename;
        FolderPresentationController& presentation;
        const FolderFlightAssetsBox& assets;
    };

    static constexpr double titlePadding = 16;

    FolderView(Context context, QWidget* parent = nullptr);
    ~FolderView() override;

    std::function<void()> onClose = [] {};
    std::function<void(const AppInfo&)> onLaunchApp = [](const AppInfo&) {};

    void setFolder(const FolderInfo& folder);
    void setLayout(const FolderGridLayout::Metrics& layout);
    // Reads the tiles' images and states again (after the flight assets were rebuilt).
    void refreshTiles();

    const FolderInfo& folder() const { return m_folder; }
    const FolderKeyboardNavigation& keyboard() const { return m_keyboard; }
    bool isGridMounted() const { return m_grid != nullptr; }
    LauncherCellView* tile(const QString& appPath) const { return m_tiles.value(appPath); }
    QLineEdit* titleField() const { return m_titleField; }
    // The field of an app inside the folder being renamed; none otherwise.
    LauncherRenameField* appNameField() const { return m_appField; }
    QRectF titleRect() const;

    void startEditing();
    void finishEditing();
    // The panel's answer to a key (a virtual key code): whether it consumed the key.
    bool handleKey(int keyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setUpKeyHandlers();
    void removeKeyHandlers();
    void updateMount();
    void updateInteractive();
    void layoutTiles();
    void reportPanelFrame();
    void discardRename();
    void updateAppNameField();
    bool isEditingTitle() const;
    bool showsNames() const;

    Context m_context;
    FolderInfo m_folder;
    FolderGridLayout::Metrics m_layout;
    FolderKeyboardNavigation m_keyboard;
    AnimatedValue<double> m_titleOpacity{0};
    QWidget* m_grid = nullptr;
    QHash<QString, LauncherCellView*> m_tiles;
    QPointer<QLineEdit> m_titleField;
    QPointer<LauncherRenameField> m_appField;
    bool m_isKeyMonitorInstalled = false;
    bool m_hasAppeared = false;
};
