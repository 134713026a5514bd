#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellSlides.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class LauncherDragController;
class LauncherRenameController;
class LauncherRenameField;
struct LauncherGridCell;

// What an interactive page needs beyond what it draws.
struct LauncherGridPageInteraction {
    int frameEpoch = 0;
    std::function<void(const LauncherItem&, QRectF frameInWindow)> onItemTap = [](const LauncherItem&,
                                                                                  QRectF) {};
    bool isKeyboardNavigationActive = false;
    std::optional<int> selectedIndex; // index into the whole filtered list
    // Commits the inline rename under way through the layout editor.
    std::function<void()> commitRename = [] {};
};

// One page of the main grid. The live page holds one cell view per item; every other page is drawn
// from `snapshot`, one image painted with the same cell drawing.
class LauncherGridPage : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QList<LauncherItem> items;
        int firstGlobalIndex = 0;
        // The layout slot of the first item: a page that holds a window of a longer list (the
        // scroll mode's rows in view) puts each item where it stands in the whole list.
        int firstSlot = 0;
        // The part of the page on screen, in page coordinates; none: all of it. The cells outside
        // take their bitmaps only from the caches that the background warm-up fills.
        std::optional<QRectF> onScreen;
        int columns = 1;
        LauncherLayoutCells cells;
        int bitmapEpoch = 0;
        std::optional<QString> hiddenItemID;
        QSizeF containerSize;
        bool showsNames = true;
        double materialOpacity = 0.72;
    };

    LauncherGridPage(LauncherDragController& drag, LauncherRenameController& rename,
                     QWidget* parent = nullptr);

    // Without an interaction the cells take no hits and show no selection.
    void setProps(const Props& props, std::optional<LauncherGridPageInteraction> interaction);
    const Props& props() const { return m_props; }
    // The live view of an app or empty cell, and of a folder.
    LauncherCellView* cellView(const QString& itemID) const;
    LauncherItemButton* folderButton(const QString& itemID) const;
    // The inline rename field, while an interactive cell of this page is being renamed.
    LauncherRenameField* renameField() const;
    // Reports the cells' frames again after an ancestor moved the page (a scroll).
    void reportFrames();

    // The shown item whose cell holds `point` (page coordinates) and that cell's frame in page
    // coordinates; nothing between cells or over a hidden item.
    static std::optional<std::pair<LauncherItem, QRectF>> cellAt(const Props& props, QPointF point);
    // The page as one image of `containerSize` points at `scale`. `isComplete` tells whether every
    // cell had its bitmaps (off screen, a cell not warmed yet has none).
    static QImage snapshot(const Props& props, const LauncherDragController& drag,
                           const LauncherRenameController& rename, double scale, bool* isComplete = nullptr);

protected:
    // The cells do not move inside a page that slides: the page reports their frames again.
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void activate(const QString& itemID, QRectF frame);
    void startDrag(const QString& itemID, QPointF pressInWindow, QRectF frame);
    QWidget* makeView(const LauncherItem& item);
    // The frame of an interactive, shown cell in window coordinates from the page's layout; an empty
    // frame for any other.
    void reportFrame(const QString& itemID, const QWidget* view);
    // Makes, places or drops the rename field for the cell being renamed.
    void updateRenameField(const LauncherGridCell* renamed, const QRectF& frame);

    LauncherDragController& m_drag;
    LauncherRenameController& m_rename;
    Props m_props;
    std::optional<LauncherGridPageInteraction> m_interaction;
    QHash<QString, QWidget*> m_views;
    LauncherCellSlides m_slides;
    QPointer<LauncherRenameField> m_renameField;
};
