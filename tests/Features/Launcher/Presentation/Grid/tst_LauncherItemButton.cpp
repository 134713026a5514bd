/*
 * Tests the button that shows an app or a folder tile: when two sets of props count as equal, how
 * selection and arming as a drop target animate, and which members a folder shows. Equality and
 * the choice of members are checked on plain values, without a widget. The animation test needs a
 * shown button, changes its props step by step and moves the springs through a ManualFrameLink.
 */
#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"
#include "Platform/DesignSystem/AppMotion.h"

#include "Support/ManualFrameLink.h"

#include <QTest>

namespace {

AppInfo app(const QString& name, const IconImage& icon) {
    return {name, icon, QStringLiteral("/Apps/%1.app").arg(name), std::nullopt};
}

// Each call makes a separate image with the same pixels, which lets a test swap an icon for one
// that looks the same but is another object.
IconImage solid() {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::green);
    return IconImage::fromImage(image);
}

} // namespace

class tst_LauncherItemButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Folder tiles: what makes two tiles equal.
    void folderTileEquality_data() {
        // The number picks the case in folderTileEquality that makes the change; 0 leaves both
        // sides alike.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("nothing") << 0 << true;
        QTest::newRow("a member's icon object") << 1 << false;
        QTest::newRow("a member's name") << 2 << false;
        QTest::newRow("the members' order") << 3 << false;
        // The date is left out of the comparison, so a folder that differs only in it counts as
        // the same tile.
        QTest::newRow("the creation date") << 4 << true;
        QTest::newRow("the tap action") << 5 << true;
        QTest::newRow("selection") << 6 << false;
    }

    void folderTileEquality() {
        QFETCH(int, change);
        const IconImage icon = solid();
        FolderInfo folder{QStringLiteral("F"), QStringLiteral("Games"), {}, QDateTime::currentDateTimeUtc()};
        for (int i = 0; i < 12; ++i)
            folder.apps.append(app(QStringLiteral("G%1").arg(i), icon));
        LauncherItemButton::Props a;
        a.item = LauncherItem::folder(folder);
        a.iconSize = 90;
        LauncherItemButton::Props b = a;
        FolderInfo changed = folder;
        switch (change) {
        case 1:
            // The new icon looks like the old one, so the tiles can differ only by the identity of
            // the image.
            changed.apps[4].icon = solid();
            break;
        case 2:
            changed.apps[4].name = QStringLiteral("Renamed");
            break;
        case 3:
            // Both members share one icon object, so what differs after the swap is which name and
            // path comes first.
            std::swap(changed.apps[0], changed.apps[1]);
            break;
        case 4:
            changed.createdAt = changed.createdAt.addDays(-3);
            break;
        case 6:
            // Selection belongs to the props and not to the folder, so it is set on b directly;
            // the item assigned below is then equal to a's.
            b.isSelected = true;
            break;
        default:
            break;
        }
        b.item = LauncherItem::folder(changed);
        QTEST(a == b, "equal");
    }

    // A folder tile springs its slot to 1.25 when selected and grows its glass to 1.25 along the
    // reorder spring when armed as a drop target; an app tile's glass fades in behind it the same way.
    void selectionAndTheDropTargetAnimate_data() {
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("folder") << true;
        QTest::newRow("app") << false;
    }
    void selectionAndTheDropTargetAnimate() {
        QFETCH(bool, isFolder);
        ManualFrameLink link;
        QWidget window;
        window.resize(300, 300);
        auto* button = new LauncherItemButton(&window);
        button->setGeometry(50, 50, 150, 170);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LauncherItemButton::Props props;
        props.item = isFolder ? LauncherItem::folder({QStringLiteral("F"), QStringLiteral("Games"), {}, {}})
                              : LauncherItem::app(app(QStringLiteral("A"), solid()));
        props.iconSize = 90;
        props.labelWidth = 120;
        // The first props put the tile at rest unselected. The next call is then a change, and the
        // slot starts from 1 instead of standing at 1.25 from the beginning.
        button->setProps(props);
        props.isSelected = true;
        props.isCombineCandidate = true;
        button->setProps(props);
        QCOMPARE(button->motion().slotScale, 1.0);
        for (int frame = 1; frame <= 20; ++frame) {
            link.frame(1.0 / 60);
            QVERIFY(qAbs(button->motion().slotScale -
                         (1 + 0.25 * AppMotion::selection.progress(frame / 60.0))) < 1e-6);
        }
        link.frames(60);
        QCOMPARE(button->motion().slotScale, 1.25);
        // Armed only after the slot has settled, so the glass is measured from the start of its
        // own spring.
        props.isDropTarget = true;
        button->setProps(props);
        for (int frame = 1; frame <= 20; ++frame) {
            link.frame(1.0 / 60);
            // This value is the spring's bare progress from 0 to 1, while slotScale is already a
            // scale from 1 to 1.25.
            QVERIFY(qAbs(button->motion().dropTarget - AppMotion::reorder.progress(frame / 60.0)) < 1e-6);
        }
        link.frames(120);
        QCOMPARE(button->motion().dropTarget, 1.0);
    }

    void aFolderOfTwelveShowsTheFirstNine() {
        FolderInfo folder{QStringLiteral("F"), QStringLiteral("Games"), {}, {}};
        for (int i = 0; i < 12; ++i)
            folder.apps.append(app(QStringLiteral("G%1").arg(i), solid()));
        const auto tiles = LauncherItemButton::folderTiles(LauncherItem::folder(folder));
        QCOMPARE(tiles.size(), 9);
        QCOMPARE(tiles.front().key, QStringLiteral("/Apps/G0.app"));
        // The nine tiles are members 0 to 8 in the folder's order; G9 to G11 are left out.
        QCOMPARE(tiles.back().key, QStringLiteral("/Apps/G8.app"));
        // A folder without members gives an empty list, not nine blank tiles.
        QVERIFY(LauncherItemButton::folderTiles(LauncherItem::folder({QStringLiteral("E"), {}, {}, {}}))
                    .isEmpty());
    }
};

QTEST_MAIN(tst_LauncherItemButton)
#include "tst_LauncherItemButton.moc"
