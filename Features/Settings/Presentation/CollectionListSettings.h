#pragma once

#include "Features/Settings/Presentation/CollectionListOperations.h"
#include "Features/Settings/Presentation/CollectionMembersSheet.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QVBoxLayout;

// The collections group of the settings: one row per collection in stored order (a drag handle,
// the name, a menu of add apps / rename / delete, and the fanned deck of its first icons), a row of
// the apps in no collection, and the "Add" button (disabled at 16 collections). Rows are reordered
// by dragging their handle with the system drag, which carries the collection id as plain text;
// only a drag begun here is accepted and the hovered order is stored at the drop. Every change goes
// through the operations and the list then shows what they answer: the stored state. Main thread.
class CollectionListSettings : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxCollections = 16;
    static constexpr int nameLimit = 24;
    static constexpr int deckIconLimit = 12;

    explicit CollectionListSettings(CollectionListOperations operations, QWidget* parent = nullptr);
    ~CollectionListSettings() override;

    // The tilt in degrees (before the deck's 0.6 scaling) of icon `index` of the deck `id`: the same
    // for the same id every time.
    static double tilt(QStringView id, int index);
    // The text cut to its first 24 user-perceived characters.
    static QString limitedName(const QString& text);

    // Runs the system drag of a row with the payload; returns when the drag has ended. By default a
    // `QDrag` from `source`.
    std::function<void(QMimeData* payload, QWidget* source)> runDrag;

    const QList<AppCollection>& collections() const { return m_collections; }
    const std::optional<QString>& draggingID() const { return m_draggingID; }
    // The collection ids in the order the rows stand.
    QStringList rowOrder() const;
    QWidget* row(const QString& id) const { return m_rows.value(id); }
    QWidget* unassignedRow() const { return m_unassignedRow; }
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* addButton() const { return m_addButton; }
    QDialog* renameDialog() const { return m_renameDialog; }
    QLineEdit* renameField() const { return m_renameField; }
    QMessageBox* deleteDialog() const { return m_deleteDialog; }
    CollectionMembersSheet* membersSheet() const { return m_membersSheet; }

    void reload();
    void addCollection();
    void beginRename(const AppCollection& collection);
    void commitRename();
    void requestDelete(const AppCollection& collection);
    void confirmDelete();
    void openMembers(const AppCollection& collection);
    // Starts a row drag by its handle (the handle's own mouse handling calls it).
    void beginRowDrag(const QString& id, QWidget* source);

    // The drop delegate of the row `targetID`.
    void dropEntered(const QString& targetID);
    bool performDrop();

    // Shows `collections`: rows are rebuilt, except while a row drag runs, when they are only
    // rearranged and rebuilt once it has ended.
    void setCollections(const QList<AppCollection>& collections);

protected:
    void showEvent(QShowEvent*) override;

private:
    void rebuildRows();
    void arrangeRows();
    QWidget* makeRow(const AppCollection& collection);
    QWidget* makeUnassignedRow(const QList<CollectionIconDeck::Icon>& icons);
    // The row menu: add apps, rename, delete.
    QMenu* rowMenu(const AppCollection& collection, QWidget* anchor);
    void updateRowOpacity();
    QString deleteConfirmTitle() const;

    CollectionListOperations m_ops;
    QList<AppCollection> m_collections;
    std::optional<AppCollection> m_renameTarget;
    std::optional<AppCollection> m_pendingDelete;
    std::optional<QString> m_draggingID;
    bool m_rebuildAfterDrag = false;

    QVBoxLayout* m_rowsLayout = nullptr;
    QHash<QString, QWidget*> m_rows;
    QWidget* m_unassignedRow = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_addButton = nullptr;
    QPointer<QDialog> m_renameDialog;
    QPointer<QLineEdit> m_renameField;
    QPointer<QMessageBox> m_deleteDialog;
    QPointer<CollectionMembersSheet> m_membersSheet;
};
