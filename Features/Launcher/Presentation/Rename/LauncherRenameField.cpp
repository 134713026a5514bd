/*
 * Ties a line edit to the shared rename state in both directions: typed text goes into the draft,
 * and a draft set elsewhere comes back as selected text. Return, keypad Enter and a real loss of
 * focus run the commit callback, but only while the controller still names this field's item as
 * its target.
 */
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"

#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

LauncherRenameField::LauncherRenameField(LauncherRenameController& rename, QString itemID,
                                         std::function<void()> commit, QWidget* parent)
    : QLineEdit(parent)
    , m_rename(rename)
    , m_itemID(std::move(itemID))
    , m_commit(std::move(commit)) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setTextMargins(int(horizontalPadding), int(verticalPadding), int(horizontalPadding),
                   int(verticalPadding));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, AppColor::textPrimary(colours));
    setPalette(colours);
    setText(rename.draftName());
    selectAll();
    connect(this, &QLineEdit::textEdited, &rename, &LauncherRenameController::setDraftName);
    // A name given from outside (the rename beginning) is selected, so typing replaces it.
    connect(&rename, &LauncherRenameController::draftNameChanged, this, [this] {
        // Typing comes back here through setDraftName() with equal text. Returning early keeps the
        // cursor and selection from being reset at each keystroke.
        if (text() == m_rename.draftName())
            return;
        setText(m_rename.draftName());
        selectAll();
    });
}

void LauncherRenameField::setFontSize(double pointSize) {
    setFont(AppTypography::label(pointSize, QFont::DemiBold));
}

double LauncherRenameField::preferredHeight() const {
    // A font height of 17 gives 17 + 2 * 2 = 21.
    return std::ceil(fontMetrics().height() + 2 * verticalPadding);
}

bool LauncherRenameField::isRenaming() const {
    return m_rename.isEditing(m_itemID);
}

void LauncherRenameField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Committing clears the target, so a focus loss afterwards finds isRenaming() false and
        // does not commit a second time.
        if (isRenaming())
            m_commit();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Cancel first: the focus loss that follows finds nothing to commit.
        m_rename.cancel();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void LauncherRenameField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A window that merely loses activation keeps its rename.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
        isRenaming())
        m_commit();
}

void LauncherRenameField::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before the base class opens its own, since a widget
        // takes only one active painter at a time. The material also has to lie under the text.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        GlassPainter::paintMaterial(painter, rect(), AppCornerShape(AppCornerRole::control), palette());
    }
    QLineEdit::paintEvent(event);
}
