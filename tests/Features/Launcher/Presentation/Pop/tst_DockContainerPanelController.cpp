#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class tst_DockContainerPanelController : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<bool> m_reports;

    std::unique_ptr<DockContainerPanelController> makePanel() {
        auto panel = std::make_unique<DockContainerPanelController>();
        panel->onVisibilityChanged = [this](bool visible) { m_reports.append(visible); };
        return panel;
    }

private Q_SLOTS:
    void init() { m_reports.clear(); }

    void sizeFollowsThePopupGrid_data() {
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("defaults of the store") << qint64(-1) << qint64(-1) << QSizeF(324, 190);
        QTest::newRow("2 by 2") << qint64(2) << qint64(2) << QSizeF(160, 190);
        QTest::newRow("10 by 10") << qint64(10) << qint64(10) << QSizeF(760, 878);
        QTest::newRow("clamped") << qint64(30) << qint64(1) << QSizeF(760, 190);
    }
    void sizeFollowsThePopupGrid() {
        QFETCH(qint64, columns);
        QFETCH(qint64, rows);
        QFETCH(QSizeF, size);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag())));
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        if (columns > 0) {
            preferences.setPopColumns(columns);
            preferences.setPopRows(rows);
        }
        QCOMPARE(DockContainerPanelController::panelSize(columns > 0 ? &preferences : nullptr), size);
    }

    void showsJustAboveTheAnchorInsideTheScreen() {
        auto panel = makePanel();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        panel->show({QStringLiteral("Work")}, screen.center(), nullptr);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->panel()->geometry(),
                 QRect(screen.center().x() - 162, screen.center().y() - 190, 324, 190));
        QVERIFY(panel->panel()->windowFlags().testFlag(Qt::Tool));
        // An anchor in the top left corner keeps the whole panel on the screen.
        panel->show({QStringLiteral("Work")}, screen.topLeft() + QPoint(10, 10), nullptr);
        QCOMPARE(panel->panel()->geometry().topLeft(), screen.topLeft());
        QCOMPARE(m_reports, (QList<bool>{true, true}));
    }

    void hideImmediatelyOrdersOutAndReportsOnce() {
        auto panel = makePanel();
        panel->show({}, QPointF(400, 400), nullptr);
        panel->hideImmediately();
        panel->hideImmediately();
        QVERIFY(!panel->isVisible());
        QCOMPARE(m_reports, (QList<bool>{true, false}));
    }

    void hideOrdersOutAfterItsFade() {
        auto panel = makePanel();
        panel->show({}, QPointF(400, 400), nullptr);
        panel->hide();
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(m_reports, (QList<bool>{true, false}));
        QCOMPARE(panel->panel()->windowOpacity(), 1.0);
    }
};

QTEST_MAIN(tst_DockContainerPanelController)
#include "tst_DockContainerPanelController.moc"
