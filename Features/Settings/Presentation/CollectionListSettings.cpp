/*
 * Shows the collections as rows and passes every edit to the operations, then displays the list
 * they return. New lists arrive through setCollections, which rebuilds the rows, or just reorders
 * them while a row drag runs, because the drag's source widget must outlive the drag. Rename and
 * delete keep their target in an optional from the opening of the dialog to its answer, so an
 * answer without a target does nothing. A row drag runs inside beginRowDrag: hovering reorders the
 * list in memory, the drop stores that order, and the postponed rebuild follows when the drag
 * returns.
 */
#include "Features/Settings/Presentation/CollectionListSettings.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Presentation/CollectionIconDeck.h"
#include "Features/Settings/Presentation/CollectionMembersSheet.h"
#include "Features/Settings/Presentation/CollectionRowDropDelegate.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SettingsSymbol.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/VerbatimControls.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdint>

namespace {

constexpr double draggedOpacity = 0.45;

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Collection names come from the user, so markup in a name must show as typed instead of being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    return label;
}

void fade(QWidget* widget, double opacity) {
    if (opacity >= 1) {
        // Setting an effect deletes the widget's previous one, so repeated calls don't pile up,
        // and null returns the widget to plain drawing.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

// The deck in a horizontal scroll view without indicators, for rows narrower than their deck.
QWidget* scrollingDeck(CollectionIconDeck* deck, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(CollectionIconDeck::height);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the deck here and turns on its background filling, so the
    // deck's own filling has to be turned off after this call, not before.
    scroll->setWidget(deck);
    deck->setAutoFillBackground(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return scroll;
}

// The handle a row drag starts from; the drag begins once the pointer has moved the platform's
// drag distance with the button held.
class DragHandle : public QWidget {
public:
    DragHandle(std::function<void(QWidget*)> onDrag, QWidget* parent)
        : QWidget(parent)
        , m_onDrag(std::move(onDrag)) {
        setObjectName(QStringLiteral("CollectionDragHandle"));
        setFixedSize(18, 20);
        setCursor(Qt::OpenHandCursor);
        const QString hint = localizedTitle(QStringLiteral("ContainersReorderHint"));
        setToolTip(hint);
        setAccessibleName(hint);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = AppColor::textPrimary(palette());
        color.setAlphaF(0.3);
        painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 3; ++line) {
            // In the handle's height of 20 the three lines lie at y 6, 10 and 14.
            const double y = height() / 2.0 + (line - 1) * 4;
            painter.drawLine(QPointF(3, y), QPointF(width() - 5, y));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_pressAt = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
            return;
        // The distance is the sum of both axes: with a platform distance of 10, a move of 6 across
        // and 4 down starts the drag.
        if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the callback, which runs the whole drag, so that moves arriving meanwhile
        // or afterwards can't start a second drag from the same press.
        m_pressAt.reset();
        m_onDrag(this);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_pressAt.reset(); }

private:
    std::function<void(QWidget*)> m_onDrag;
    std::optional<QPoint> m_pressAt;
};

// A row of the list; it draws the divider above itself when it is not the first.
class CollectionRow : public QWidget {
public:
    using QWidget::QWidget;
    void setShowsDivider(bool shows) {
        if (shows == m_showsDivider)
            return;
        m_showsDivider = shows;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_showsDivider)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), AppColor::borderSubtle(palette()));
    }

private:
    bool m_showsDivider = false;
};

// Takes over the payload, which the drag object then owns. The picture under the pointer is a
// snapshot of the whole row, held at the centre of the handle, so the row doesn't jump when the
// drag begins.
void defaultDrag(QMimeData* payload, QWidget* source) {
    QDrag drag(source->window());
    drag.setMimeData(payload);
    if (QWidget* row = source->parentWidget()) {
        QPixmap image = row->grab();
        drag.setPixmap(image);
        drag.setHotSpot(source->mapTo(row, QPoint(source->width() / 2, source->height() / 2)));
    }
    // Blocks in a nested event loop until the drag ends. beginRowDrag relies on this to know when
    // it may clean up.
    drag.exec(Qt::MoveAction);
}

} // namespace

CollectionListSettings::CollectionListSettings(CollectionListOperations operations, QWidget* parent)
    : QWidget(parent)
    , runDrag(&defaultDrag)
    , m_ops(std::move(operations)) {
    setObjectName(QStringLiteral("CollectionListSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* section = new SettingsFormSection(localizedTitle(QStringLiteral("ContainersListSection")), this);
    auto* rows = new QWidget(section);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    section->addRow(rows);
    auto* add = new QWidget(section);
    auto* addLayout = new QHBoxLayout(add);
    addLayout->setContentsMargins(0, 0, 0, 0);
    m_addButton = VerbatimControls::button(
        localizedTitle(QStringLiteral("Add")), [this] { addCollection(); }, add);
    m_addButton->setIcon(SettingsSymbol::icon(QStringLiteral("list-add-symbolic")));
    addLayout->addWidget(m_addButton);
    addLayout->addStretch(1);
    section->addFooter(add);
    layout->addWidget(section);
    // Needs the rows layout and the add button, so it comes last. The list is still empty here, so
    // the empty label is built; the stored collections are read when the widget is shown.
    rebuildRows();
}

CollectionListSettings::~CollectionListSettings() = default;

// Hashes the id into a starting angle of -4 to 4 and a change per icon of -2 to 2, so a deck fans
// evenly to one side or, with a change of 0, leans as one. For the id "A" the hash is 5381 * 33 +
// 65 = 177638; a / 7 % 5 is 1, giving a change of -1, and a % 9 is 5, giving a start of 1. Its
// icons tilt 1, 0, -1, -2 and so on.
double CollectionListSettings::tilt(QStringView id, int index) {
    // djb2 over the Unicode scalars, wrapping as a 64-bit two's-complement number.
    std::uint64_t h = 5381;
    for (const char32_t scalar : id.toUcs4())
        h = h * 33 + scalar;
    // Negating in unsigned arithmetic stays defined for the lowest 64-bit value too, whose
    // magnitude a signed number can't hold.
    const std::uint64_t a = std::int64_t(h) < 0 ? std::uint64_t(0) - h : h;
    const std::int64_t stepTilt = std::int64_t((a / 7) % 5) - 2;
    const std::int64_t base = std::int64_t(a % 9) - 4;
    return double(index * stepTilt + base);
}

QString CollectionListSettings::limitedName(const QString& text) {
    // Counts grapheme clusters instead of UTF-16 units, so an emoji made of several code points
    // counts once and isn't cut in half. Text with exactly 24 clusters comes back whole, as its
    // 24th boundary is its end; shorter or empty text runs out of boundaries and is returned as it
    // is.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int clusters = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++clusters == nameLimit)
            return text.left(finder.position());
    }
    return text;
}

QStringList CollectionListSettings::rowOrder() const {
    QStringList order;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        QWidget* widget = m_rowsLayout->itemAt(i)->widget();
        // Collection rows carry their id as the object name, so the two rows that stand for no
        // collection must be left out here.
        if (widget && widget != m_unassignedRow && widget != m_empty)
            order.append(widget->objectName());
    }
    return order;
}

void CollectionListSettings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reads the store again at each showing, which picks up changes made elsewhere while the list
    // was hidden.
    reload();
}

void CollectionListSettings::reload() {
    setCollections(m_ops.loadCollections());
}

void CollectionListSettings::setCollections(const QList<AppCollection>& collections) {
    m_collections = collections;
    if (m_draggingID) {
        // A rebuild now would delete the row whose handle started the drag. The existing rows are
        // put in the new order, and rows for added or removed collections wait for the rebuild in
        // beginRowDrag.
        m_rebuildAfterDrag = true;
        arrangeRows();
        return;
    }
    rebuildRows();
}

void CollectionListSettings::rebuildRows() {
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because a rebuild can be started by a row's own handle, menu or
            // deck, whose event handler is still running. Hiding the old row at once keeps it from
            // showing beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_unassignedRow = nullptr;
    m_empty = nullptr;
    if (m_collections.isEmpty()) {
        m_empty =
            plainLabel(localizedTitle(QStringLiteral("ContainersEmpty")), AppTypography::caption(), this);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setContentsMargins(0, 8, 0, 8);
        fade(m_empty, 0.7);
        m_rowsLayout->addWidget(m_empty);
    } else {
        for (const AppCollection& collection : std::as_const(m_collections)) {
            QWidget* row = makeRow(collection);
            m_rows.insert(collection.id, row);
            m_rowsLayout->addWidget(row);
        }
        // Asked for just when there are collections: with none, the empty label stands alone and
        // the unassigned apps get no row.
        const QList<CollectionIconDeck::Icon> unassigned = m_ops.unassignedPreviewIcons();
        if (!unassigned.isEmpty()) {
            m_unassignedRow = makeUnassignedRow(unassigned.mid(0, deckIconLimit));
            m_rowsLayout->addWidget(m_unassignedRow);
        }
    }
    // The new rows have no dividers or fading yet; this sets both from their position and the
    // current drag.
    arrangeRows();
    // Rows added to a shown list would otherwise appear only on the next turn of the event loop.
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (QWidget* widget = m_rowsLayout->itemAt(i)->widget())
            widget->setVisible(true);
    }
    // Follows the list just shown, so deleting one of 16 collections enables the button again.
    m_addButton->setEnabled(m_collections.size() < maxCollections);
}

// Puts the rows in the order of `collections` without making them again.
void CollectionListSettings::arrangeRows() {
    int at = 0;
    for (const AppCollection& collection : std::as_const(m_collections)) {
        QWidget* row = m_rows.value(collection.id);
        // A collection that arrived during a drag has no row yet. It is skipped without advancing
        // the position, so the rows that exist stay contiguous and the first of them has no
        // divider.
        if (!row)
            continue;
        m_rowsLayout->removeWidget(row);
        // Inserting from the front pushes everything not yet placed downwards, which leaves the
        // unassigned row at the end.
        m_rowsLayout->insertWidget(at, row);
        static_cast<CollectionRow*>(row)->setShowsDivider(at > 0);
        ++at;
    }
    if (m_unassignedRow)
        static_cast<CollectionRow*>(m_unassignedRow)->setShowsDivider(true);
    updateRowOpacity();
}

void CollectionListSettings::updateRowOpacity() {
    // With no drag running the optional is empty and equals no id, so every row returns to full
    // opacity.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        fade(it.value(), m_draggingID == it.key() ? draggedOpacity : 1.0);
}

// Builds one row whose handle, menu and add tile lead to beginRowDrag, rowMenu and openMembers.
// The row is found again by its id, both in m_rows and through its object name.
QWidget* CollectionListSettings::makeRow(const AppCollection& collection) {
    auto* row = new CollectionRow(this);
    row->setObjectName(collection.id);
    row->setAcceptDrops(true);
    row->installEventFilter(new CollectionRowDropDelegate(collection.id, *this, row));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    const QString id = collection.id;
    auto* handle = new DragHandle([this, id](QWidget* source) { beginRowDrag(id, source); }, row);
    layout->addWidget(handle, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(4);
    auto* name = plainLabel(collection.displayName(), AppTypography::body(), row);
    name->setObjectName(QStringLiteral("CollectionName"));
    name->setFixedHeight(20);
    // The label's text width is ignored, so a long name can't widen the row; the stretch gives it
    // whatever the menu button leaves.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    nameLine->addWidget(name, 1);

    auto* more = new QToolButton(row);
    more->setObjectName(QStringLiteral("CollectionMore"));
    more->setAutoRaise(true);
    const QIcon moreIcon = SettingsSymbol::icon(QStringLiteral("view-more-horizontal-symbolic"));
    if (moreIcon.isNull())
        more->setText(QStringLiteral("…"));
    more->setIcon(moreIcon);
    more->setToolTip(localizedTitle(QStringLiteral("ContainersMore")));
    // The menu is made when it opens, from the collection as the list holds it then.
    connect(more, &QToolButton::clicked, this, [this, more, id] {
        // The row can outlast its collection while a drag postpones the rebuild; then no menu
        // opens.
        const auto found = std::find_if(m_collections.cbegin(), m_collections.cend(),
                                        [&](const AppCollection& c) { return c.id == id; });
        if (found == m_collections.cend())
            return;
        // Opens below the button and returns at once, so the menu deletes itself when it closes.
        rowMenu(*found, more)->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    nameLine->addWidget(more);
    column->addLayout(nameLine);

    auto* deck =
        new CollectionIconDeck(m_ops.previewIcons(collection).mid(0, deckIconLimit), collection.id, true);
    deck->onAdd = [this, collection] { openMembers(collection); };
    column->addWidget(scrollingDeck(deck, row));
    layout->addLayout(column, 1);
    return row;
}

// The actions hold their own copy of the collection, so they stay valid if the list is replaced
// while the menu is open.
QMenu* CollectionListSettings::rowMenu(const AppCollection& collection, QWidget* anchor) {
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(SettingsSymbol::icon(QStringLiteral("list-add-symbolic")),
                    VerbatimControls::escapingMnemonics(localizedTitle(QStringLiteral("ContainersAddApps"))),
                    this, [this, collection] { openMembers(collection); });
    menu->addAction(SettingsSymbol::icon(QStringLiteral("document-edit-symbolic")),
                    VerbatimControls::escapingMnemonics(localizedTitle(QStringLiteral("ContainersRename"))),
                    this, [this, collection] { beginRename(collection); });
    menu->addSeparator();
    menu->addAction(SettingsSymbol::icon(QStringLiteral("edit-delete-symbolic")),
                    VerbatimControls::escapingMnemonics(localizedTitle(QStringLiteral("ContainersDelete"))),
                    this, [this, collection] { requestDelete(collection); });
    return menu;
}

QWidget* CollectionListSettings::makeUnassignedRow(const QList<CollectionIconDeck::Icon>& icons) {
    auto* row = new CollectionRow(this);
    row->setObjectName(QStringLiteral("CollectionUnassignedRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    // As wide as the drag handle, which this row lacks, so its title and deck line up with those
    // of the collection rows.
    layout->addSpacing(18);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title =
        plainLabel(localizedTitle(QStringLiteral("CollectionUnassigned")), AppTypography::body(), row);
    title->setFixedHeight(20);
    column->addWidget(title);
    // A fixed id gives this deck the same tilts each time, and without an add tile a click on it
    // does nothing.
    column->addWidget(scrollingDeck(new CollectionIconDeck(icons, QStringLiteral("unassigned"), false), row));
    layout->addLayout(column, 1);
    return row;
}

// ---- Creating, renaming, deleting

void CollectionListSettings::addCollection() {
    // The button is disabled at the limit as well, but this method is public and can be called
    // without it.
    if (m_collections.size() >= maxCollections)
        return;
    const AppCollection collection{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                   localizedTitle(QStringLiteral("ContainersNewName")),
                                   {},
                                   {},
                                   QDateTime::currentDateTimeUtc()};
    const QList<AppCollection> stored = m_ops.createCollection(collection);
    // A refused creation is recognised by a list that has not grown. The comparison has to come
    // before setCollections, which replaces the old list.
    if (stored.size() <= m_collections.size())
        return;
    setCollections(stored);
    for (const AppCollection& c : stored) {
        // The dialog opens on the collection as stored, not on the one built above, so a later
        // comparison of names uses the stored name. If the answer lacks the new id, no dialog
        // opens.
        if (c.id == collection.id)
            beginRename(c);
    }
}

void CollectionListSettings::beginRename(const AppCollection& collection) {
    // At most one rename dialog exists. Deleting through the guarded pointer is harmless when the
    // earlier dialog has already deleted itself.
    delete m_renameDialog;
    m_renameTarget = collection;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("CollectionRenameDialog"));
    dialog->setWindowTitle(localizedTitle(QStringLiteral("ContainersRename")));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    QFont titleFont = AppTypography::title();
    layout->addWidget(plainLabel(localizedTitle(QStringLiteral("ContainersRename")), titleFont, dialog));
    auto* hint =
        plainLabel(localizedTitle(QStringLiteral("ContainersRenameHint")), AppTypography::caption(), dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* field = new QLineEdit(dialog);
    field->setPlaceholderText(localizedTitle(QStringLiteral("ContainersRenamePlaceholder")));
    // An unnamed collection starts from its display name. Confirming that text unchanged still
    // stores it, because it differs from the empty name, unless it is blank.
    field->setText(collection.name.isEmpty() ? collection.displayName() : collection.name);
    field->selectAll();
    // Connected after the field is filled, so a longer stored name appears whole and is cut at the
    // first edit. Setting the cut text emits the signal once more, but cutting it again changes
    // nothing and the exchange ends.
    connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const QString limited = limitedName(text);
        if (limited != text)
            field->setText(limited);
    });
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* confirm =
        buttons->addButton(localizedTitle(QStringLiteral("Confirm")), QDialogButtonBox::AcceptRole);
    buttons->addButton(localizedTitle(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this] { commitRename(); });
    connect(dialog, &QDialog::rejected, this, [this] { m_renameTarget.reset(); });
    layout->addWidget(buttons);
    dialog->setMinimumWidth(300);
    m_renameDialog = dialog;
    m_renameField = field;
    dialog->open();
}

// Stores the typed name unless it is blank or unchanged after trimming: "  Work " becomes "Work",
// and nothing is sent if that is already the name.
void CollectionListSettings::commitRename() {
    if (!m_renameTarget)
        return;
    const AppCollection target = *m_renameTarget;
    // Cleared before the dialog closes, so a second call returns early. The local copy is needed
    // because closing a dialog that is still open rejects it, and that handler clears the target
    // too.
    m_renameTarget.reset();
    // Read before closing, because the dialog and its field are deleted on close.
    const QString draft = m_renameField ? m_renameField->text() : QString();
    if (m_renameDialog)
        m_renameDialog->close();
    const QString name = draft.trimmed();
    if (name.isEmpty() || name == target.name)
        return;
    setCollections(m_ops.renameCollection(target.id, name));
}

QString CollectionListSettings::deleteConfirmTitle() const {
    // Without a pending collection there is no name to insert, so the plain action title is used.
    if (!m_pendingDelete)
        return localizedTitle(QStringLiteral("ContainersDelete"));
    return localizedTitle(QStringLiteral("ContainersDeleteConfirmFormat"))
        .arg(m_pendingDelete->displayName());
}

void CollectionListSettings::requestDelete(const AppCollection& collection) {
    delete m_deleteDialog;
    m_pendingDelete = collection;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("CollectionDeleteDialog"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(localizedTitle(QStringLiteral("ContainersDelete")));
    // The title contains the collection's name, which must not be read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(deleteConfirmTitle());
    box->setInformativeText(localizedTitle(QStringLiteral("ContainersDeleteMessage")));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove =
        box->addButton(localizedTitle(QStringLiteral("ContainersDelete")), QMessageBox::DestructiveRole);
    followPalette(remove, QPalette::ButtonText, &AppColor::destructive);
    QPushButton* cancel = box->addButton(localizedTitle(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    // Enter and Escape both choose Cancel, so deleting takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The box has two buttons, so anything but the delete button is a cancel and drops the target.
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* button) {
        if (button == remove)
            confirmDelete();
        else
            m_pendingDelete.reset();
    });
    m_deleteDialog = box;
    box->open();
}

void CollectionListSettings::confirmDelete() {
    if (!m_pendingDelete)
        return;
    // Copied out first, as clearing the optional destroys the collection that holds the id.
    const QString id = m_pendingDelete->id;
    m_pendingDelete.reset();
    if (m_deleteDialog)
        m_deleteDialog->close();
    setCollections(m_ops.deleteCollection(id));
}

void CollectionListSettings::openMembers(const AppCollection& collection) {
    delete m_membersSheet;
    auto* sheet = new CollectionMembersSheet(collection, m_ops, this);
    // The sheet reports stored lists back here, so the rows and preview decks behind it follow its
    // changes while it is open.
    sheet->onCollectionsChanged = [this](const QList<AppCollection>& stored) { setCollections(stored); };
    // Hands out the list as it is at the time of the call, not as it was when the sheet opened.
    sheet->currentCollections = [this] { return m_collections; };
    m_membersSheet = sheet;
    sheet->open();
}

// ---- Reordering by drag

void CollectionListSettings::beginRowDrag(const QString& id, QWidget* source) {
    if (m_draggingID)
        return;
    m_draggingID = id;
    updateRowOpacity();
    auto* payload = new QMimeData;
    payload->setText(id);
    // The drag runs an event loop in which this widget can be destroyed; after it, members may be
    // touched only if the guard still holds.
    const QPointer<CollectionListSettings> self(this);
    runDrag(payload, source);
    // The drag has ended, dropped on a row or not.
    if (!self)
        return;
    // performDrop has already cleared the id after a drop here; this covers a drag that ended any
    // other way.
    m_draggingID.reset();
    updateRowOpacity();
    // With the drag over its source row is no longer needed, so lists that arrived meanwhile can
    // now get fresh rows.
    if (m_rebuildAfterDrag) {
        m_rebuildAfterDrag = false;
        rebuildRows();
    }
}

void CollectionListSettings::dropEntered(const QString& targetID) {
    // A drag from elsewhere has no id here and is ignored, as is hovering over the dragged row
    // itself.
    if (!m_draggingID || *m_draggingID == targetID)
        return;
    const auto indexOf = [this](const QString& id) {
        for (int i = 0; i < m_collections.size(); ++i) {
            if (m_collections.at(i).id == id)
                return i;
        }
        return -1;
    };
    const int from = indexOf(*m_draggingID);
    const int to = indexOf(targetID);
    if (from < 0 || to < 0)
        return;
    // The dragged row takes the hovered row's place and those between shift by one: with A, B, C,
    // moving A onto C gives B, C, A, and moving C onto A gives C, A, B. The change stays in memory
    // until performDrop.
    m_collections.move(from, to);
    arrangeRows();
}

bool CollectionListSettings::performDrop() {
    // Answers false for a drag that did not begin in this list, leaving the order as it is.
    if (!m_draggingID)
        return false;
    // Cleared before the rows are arranged, so the dropped row returns to full opacity there.
    m_draggingID.reset();
    QStringList ids;
    for (const AppCollection& collection : std::as_const(m_collections))
        ids.append(collection.id);
    // Rows are rebuilt once the system drag has returned.
    m_rebuildAfterDrag = true;
    // Assigned directly instead of through setCollections, which would rebuild at once now that
    // the dragged id is cleared, while the drag still needs its source row. If the store refuses
    // the order, its answer puts the rows back.
    m_collections = m_ops.reorderCollections(ids);
    arrangeRows();
    return true;
}
