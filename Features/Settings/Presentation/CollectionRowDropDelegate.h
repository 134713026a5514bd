#pragma once

#include <QObject>
#include <QString>

class CollectionListSettings;

// The drop target of one collection row: a drag entering the row moves the dragged collection to
// its place in the list shown, a drop stores the order. Plain text is all it takes, but only a drag
// the list itself began is acted on; the text is never read. Installed as the row's event filter.
class CollectionRowDropDelegate : public QObject {
    Q_OBJECT

public:
    CollectionRowDropDelegate(QString targetID, CollectionListSettings& list, QObject* parent);

    const QString& targetID() const { return m_targetID; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_targetID;
    CollectionListSettings& m_list;
};
