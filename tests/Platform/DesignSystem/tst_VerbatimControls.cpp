/*
 * Checks that the control helpers show user text exactly as given, although Qt gives "&" and HTML
 * tags a meaning of their own. Buttons are tested for escaped text, click handling and the effect
 * of their role, and labels for plain text format.
 */
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/VerbatimControls.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

class tst_VerbatimControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "&" would otherwise mark a mnemonic and vanish from the title.
    void buttonsShowAmpersands() {
        int clicks = 0;
        // The button has no parent here, so the smart pointer owns and deletes it.
        std::unique_ptr<QPushButton> button(
            VerbatimControls::button(QStringLiteral("Tom & Jerry"), [&] { ++clicks; }));
        QCOMPARE(button->text(), QStringLiteral("Tom && Jerry"));
        // Qt draws "&&" as one ampersand and derives no shortcut from it.
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
        button->click();
        QCOMPARE(clicks, 1);
    }

    void buttonRoles() {
        std::unique_ptr<QPushButton> cancel(
            VerbatimControls::button(QStringLiteral("Cancel"), VerbatimControls::ButtonRole::cancel, {}));
        QCOMPARE(cancel->shortcut(), QKeySequence(Qt::Key_Escape));
        std::unique_ptr<QPushButton> remove(VerbatimControls::button(
            QStringLiteral("Remove"), VerbatimControls::ButtonRole::destructive, {}));
        QCOMPARE(remove->palette().color(QPalette::ButtonText), AppColor::destructive(remove->palette()));
    }

    void labelsNeverReadRichText() {
        std::unique_ptr<QWidget> widget(
            VerbatimControls::label(QStringLiteral("<b>Games</b> & Fun"), QStringLiteral("folder")));
        const QList<QLabel*> labels = widget->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        // The widget can hold more than one label. The last one found is taken as the title.
        QLabel* text = labels.last();
        QCOMPARE(text->text(), QStringLiteral("<b>Games</b> & Fun"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(tst_VerbatimControls)
#include "tst_VerbatimControls.moc"
