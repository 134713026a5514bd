#pragma once

#include "Host/Dispatch.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <chrono>

class LauncherSearchField;
class LauncherViewModel;
class QAbstractButton;
class QHBoxLayout;

// The capsule at the top of the launcher in which the user types a query. The field keeps its own
// text while the user types and hands it to the shared search text 0.15 s after the last edit (one
// pending hand-over, restarted by every edit, on the main clock). It follows outside changes of the
// search text, empties itself on the hub's reset pulse without writing the search text, is disabled
// while a folder is open, and names the library in its placeholder while the library page is the
// page shown. The widget is larger than the capsule by `shadowMargin` on every side: the capsule's
// shadow is drawn there, from an image made once per size.
class LauncherSearchBar : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds commitDelay{150};
    static constexpr double defaultBarHeight = 42;
    static constexpr double shadowMargin = 20;

    explicit LauncherSearchBar(LauncherViewModel& appStore, QWidget* parent = nullptr);

    // The accessory at the capsule's right end (the quick menu button); the bar takes ownership.
    // Replacing it deletes the previous one.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    // Hands the accessory back without deleting it; the caller gives it a new parent.
    QWidget* takeTrailing();
    void setBarHeight(double height);
    double barHeight() const { return m_barHeight; }
    // The widget's size for a capsule of `barWidth` points.
    QSize sizeForBarWidth(double barWidth) const;
    QRectF barRect() const;

    LauncherSearchField& field() const { return *m_field; }
    QAbstractButton& clearButton() const { return *m_clearButton; }
    QString text() const;
    bool isFieldFocused() const;
    void setFieldFocused(bool focused);
    bool isComposing() const;
    bool isCommitPending() const { return m_commitWork != nullptr; }
    // "SearchAppLibrary" while the library page is the page shown, else "Search".
    QString placeholderKey() const;

    // The clear button's action: the field and the shared search text empty at once; a pending
    // hand-over is dropped.
    void clear();

Q_SIGNALS:
    void fieldFocusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scheduleCommit(const QString& text);
    void cancelCommit();
    void followSearchText();
    void resetField();
    void updateEnabled();
    void updatePlaceholder();
    void updateClearButton();
    void updateMargins();
    bool isOnLibraryPage() const;
    const QImage& shadowImage();

    LauncherViewModel& m_appStore;
    LauncherSearchField* m_field;
    QAbstractButton* m_clearButton;
    QHBoxLayout* m_layout;
    QPointer<QWidget> m_trailing;
    double m_barHeight = defaultBarHeight;
    DispatchWorkItemRef m_commitWork;
    QImage m_shadow;
};
