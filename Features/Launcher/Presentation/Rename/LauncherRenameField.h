#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

class LauncherRenameController;

// The inline rename field of a grid cell: edits the rename's draft name, commits on Return (keypad
// Enter too) and when it loses focus while its item is still being renamed, and cancels on Escape
// before anything can commit. Centred semibold text on the regular material.
class LauncherRenameField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr double horizontalPadding = 4;
    static constexpr double verticalPadding = 2;

    // `commit` hands the draft to the layout editor through the rename controller.
    LauncherRenameField(LauncherRenameController& rename, QString itemID, std::function<void()> commit,
                        QWidget* parent = nullptr);

    const QString& itemID() const { return m_itemID; }
    void setFontSize(double pointSize);
    // The field's outer height for its font.
    double preferredHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isRenaming() const;

    LauncherRenameController& m_rename;
    QString m_itemID;
    std::function<void()> m_commit;
};
