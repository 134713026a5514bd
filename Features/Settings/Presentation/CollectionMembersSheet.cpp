/*
 * Edits one collection's apps in two columns and redraws both from stored state after each change.
 * A column's callback passes the collection as it now stands to the operations object, and the
 * list that comes back goes through apply, which caches it, reports it and rebuilds. Typing in the
 * search field takes the same rebuild without storing anything. The cached list matters because
 * once one change has been stored, it replaces the outside source when the collection is looked
 * up.
 */
#include "Features/Settings/Presentation/CollectionMembersSheet.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CollectionMembersSheet::CollectionMembersSheet(AppCollection collection,
                                               const CollectionListOperations& operations, QWidget* parent)
    : QDialog(parent)
    , m_collection(std::move(collection))
    , m_ops(operations) {
    setObjectName(QStringLiteral("CollectionMembersSheet"));
    setWindowModality(Qt::WindowModal);
    // The sheet frees itself when it closes, and accept() closes it too, so a pointer to it must
    // not be used after Done.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppTypography::title());
    layout->addWidget(m_title);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(localizedTitle(QStringLiteral("ContainersAddAppsSearch")));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    layout->addWidget(m_search);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    m_addable = new SettingsAppPickerColumn(
        localizedTitle(QStringLiteral("ContainersAddableList")),
        localizedTitle(QStringLiteral("ContainersAddAppsEmpty")), QStringLiteral("list-add-symbolic"), false,
        [this](const AppInfo& app) { apply(m_ops.addApps(currentCollection(), {app})); }, this);
    m_members = new SettingsAppPickerColumn(
        localizedTitle(QStringLiteral("ContainersMemberList")),
        localizedTitle(QStringLiteral("ContainersMemberListEmpty")), QStringLiteral("list-remove-symbolic"),
        false, [this](const AppInfo& app) { apply(m_ops.removeApps(currentCollection(), {app})); }, this);
    columns->addWidget(m_addable, 1);
    columns->addWidget(new SettingsDivider(Qt::Vertical, this));
    columns->addWidget(m_members, 1);
    auto* columnsBox = new QWidget(this);
    columnsBox->setLayout(columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columnsBox->setFixedHeight(columnsHeight);
    layout->addWidget(columnsBox);

    auto* footer = new QHBoxLayout;
    auto* hint = new QLabel(this);
    hint->setTextFormat(Qt::PlainText);
    hint->setText(localizedTitle(QStringLiteral("ContainersAddRemoveHint")));
    hint->setFont(AppTypography::caption());
    auto* hintOpacity = new QGraphicsOpacityEffect(hint);
    hintOpacity->setOpacity(0.6);
    hint->setGraphicsEffect(hintOpacity);
    footer->addWidget(hint);
    footer->addStretch(1);
    auto* done = new QPushButton(localizedTitle(QStringLiteral("ContainersAddAppsConfirm")), this);
    done->setDefault(true);
    done->setAutoDefault(true);
    connect(done, &QPushButton::clicked, this, [this] {
        // Clearing a non-empty field emits textChanged, so one more rebuild runs while the sheet
        // is still alive, before accept() closes it.
        m_search->clear();
        accept();
    });
    footer->addWidget(done);
    layout->addLayout(footer);
    rebuild();
}

bool CollectionMembersSheet::matchesSearch(const AppInfo& app, const QString& search) {
    return search.isEmpty() || app.name.contains(search, Qt::CaseInsensitive);
}

// Looks the collection up by id, first in the last stored list, else in what currentCollections
// returns. If the id is in neither, or no source is set, the copy given to the constructor is
// returned. The constructor's own rebuild takes that last path, since currentCollections can only
// be assigned afterwards.
AppCollection CollectionMembersSheet::currentCollection() const {
    const QList<AppCollection> collections =
        m_hasStored ? m_lastStored : (currentCollections ? currentCollections() : QList<AppCollection>());
    for (const AppCollection& c : collections) {
        if (c.id == m_collection.id)
            return c;
    }
    return m_collection;
}

// The cache is filled before the callback runs, so a listener that asks for currentCollection()
// already gets the new state.
void CollectionMembersSheet::apply(const QList<AppCollection>& stored) {
    m_lastStored = stored;
    m_hasStored = true;
    if (onCollectionsChanged)
        onCollectionsChanged(stored);
    rebuild();
}

void CollectionMembersSheet::rebuild() {
    const AppCollection current = currentCollection();
    m_title->setText(localizedTitle(QStringLiteral("ContainersAddAppsTitle")).arg(current.displayName()));
    QList<AppInfo> addable;
    const QString search = m_search->text();
    // The search narrows the addable column only; members are listed in full whatever is typed.
    // With "saf" typed, an addable "Safari" stays and "Mail" drops out.
    for (const AppInfo& app : m_ops.addableApps(current)) {
        if (matchesSearch(app, search))
            addable.append(app);
    }
    m_addable->setApps(addable);
    m_members->setApps(m_ops.memberApps(current));
}
