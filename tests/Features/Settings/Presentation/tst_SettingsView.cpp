/*
 * Drives the settings window as a user would and checks what it shows, what it stores and which
 * callbacks it fires. A cleared defaults file and preferences over it are built before each test;
 * a context wraps them for the view, while the shared rows, labels and columns are tested by
 * themselves. Several tests use plain search fields as pages, so that a replaced page shows as
 * lost text. Look and language are process-wide, so they are put back by a test's own steps or in
 * the cleanup.
 */
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Features/Settings/Presentation/SourcePathLabel.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/Localization/AppLocalization.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSlider>
#include <QTest>

// The settings shell and the rows every page shares, on the offscreen platform with real
// preferences in the test's own configuration folder.
class tst_SettingsView : public QObject {
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LauncherPreferences> m_preferences;

    // Fills in just the preferences and the given operations, so the view has to work with the
    // other services null or empty. Needs init() to have run, since *m_preferences is dereferenced
    // here.
    SettingsContext context(SettingsOperations operations = {}) {
        return SettingsContext{*m_preferences,       nullptr, nullptr, nullptr, {}, nullptr, nullptr,
                               std::move(operations)};
    }
    // Pages of one search field each, named after their module.
    static QWidget* searchPage(SettingsModule module, const SettingsContext&) {
        auto* page = new QLineEdit;
        // The object name lets a test read from view.page() which module the page was built for.
        page->setObjectName(module.rawValue());
        return page;
    }

private Q_SLOTS:
    void init() {
        m_defaults =
            std::make_unique<UserDefaults>(Paths::configHome() + QStringLiteral("/Korvel/view.json"));
        // Drops what an earlier test or run left in the file, before the preferences are built
        // over it.
        m_defaults->removePersistentDomain();
        m_preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*m_defaults));
    }
    void cleanup() {
        // Qt Test runs cleanup() after a failed check too, so the Chinese set by the language test
        // does not carry over to tests that compare English titles.
        AppLocalization::apply(std::nullopt);
        // The preferences go before the defaults they were built over.
        m_preferences.reset();
        m_defaults.reset();
    }

    void sidebarListsTheModulesInOrder() {
        SettingsView view(context());
        QCOMPARE(view.sidebar()->width(), 196);
        QCOMPARE(view.sidebar()->count(), 8);
        QCOMPARE(view.sidebar()->item(0)->text(), QStringLiteral("General"));
        QCOMPARE(view.sidebar()->item(4)->text(), QStringLiteral("Dock popup"));
        QCOMPARE(view.sidebar()->item(7)->text(), QStringLiteral("About"));
        QCOMPARE(view.selection(), SettingsModule::general);
        QCOMPARE(SettingsModule::fromRawValue(u"mainWindow"), SettingsModule(SettingsModule::mainWindow));
        QVERIFY(!SettingsModule::fromRawValue(u"MainWindow"));
    }

    // A live switch to dark: the unselected rows' titles turn light at once, as do the page's notes
    // and the shortcut's field; back in light they are dark again.
    void theSidebarsRowsFollowALiveAppearanceSwitch() {
        AppearancePreference::apply(AppearancePreference::light);
        SettingsView view(context());
        view.resize(700, 500);
        view.show();
        // How far the row's text stands out from the window's canvas behind it.
        const auto textContrast = [&view] {
            // Row 2 is unselected, as a new view starts on General in row 0. The list is painted
            // over an image filled with the canvas colour, and the largest grey difference is the
            // contrast: text of grey 30 on a canvas of 245 gives 215, on a canvas of 30 it gives
            // 0. The row's first 30 pixels are left out, so what is drawn there cannot raise the
            // result.
            const QRect row = view.sidebar()->visualItemRect(view.sidebar()->item(2));
            QImage image(view.sidebar()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            const QColor canvas = AppColor::canvas();
            image.fill(canvas);
            view.sidebar()->viewport()->render(&image);
            int most = 0;
            for (int y = row.top(); y <= row.bottom(); ++y) {
                for (int x = row.left() + 30; x <= row.right(); ++x)
                    most = std::max(most, std::abs(qGray(image.pixel(x, y)) - qGray(canvas.rgb())));
            }
            return most;
        };
        QVERIFY(textContrast() > 150);
        AppearancePreference::apply(AppearancePreference::dark);
        QCoreApplication::processEvents();
        QVERIFY2(view.sidebar()->styleSheet().contains(AppColor::textPrimary().name(QColor::HexArgb)),
                 qPrintable(view.sidebar()->styleSheet()));
        const int dark = textContrast();
        // The contrast is already stored, so the system look returns before the check: a failing
        // QVERIFY2 leaves the function at once and would skip a later reset.
        AppearancePreference::apply(AppearancePreference::system);
        QVERIFY2(dark > 150, qPrintable(QString::number(dark)));

        // The note has no parent, hence the delete at the end. No events are processed between a
        // switch and its comparison, so the palette has to change within apply() itself.
        QLabel* note = settingsNote(QStringLiteral("note"));
        AppearancePreference::apply(AppearancePreference::dark);
        QCOMPARE(note->palette().color(QPalette::WindowText), AppColor::textSecondary());
        AppearancePreference::apply(AppearancePreference::light);
        QCOMPARE(note->palette().color(QPalette::WindowText), AppColor::textSecondary());
        AppearancePreference::apply(AppearancePreference::system);
        delete note;
    }

    void aModuleSwitchMakesTheNextPageFresh() {
        SettingsView view(context(), &searchPage);
        auto* first = qobject_cast<QLineEdit*>(view.page());
        QVERIFY(first);
        first->setText(QStringLiteral("Mail"));
        // QPointer turns null when its widget is destroyed. The old page must be gone by the time
        // setCurrentRow() returns; a pending deleteLater() would leave the pointer set.
        const QPointer<QWidget> previous(first);
        view.sidebar()->setCurrentRow(4);
        QCOMPARE(view.selection(), SettingsModule::dockPopup);
        QVERIFY(!previous);
        QCOMPARE(view.page()->objectName(), QStringLiteral("dockPopup"));
        view.sidebar()->setCurrentRow(0);
        QCOMPARE(qobject_cast<QLineEdit*>(view.page())->text(), QString());
    }

    void aLanguageChangeRetitlesAndKeepsTheSelection() {
        SettingsView view(context(), &searchPage);
        view.select(SettingsModule::keyboard);
        qobject_cast<QLineEdit*>(view.page())->setText(QStringLiteral("typed"));
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        // The revision stands at exactly 1 afterwards, so the language switch and this post
        // together count once. The page is built anew, which loses "typed", while keyboard stays
        // selected in row 2.
        NotificationCenter::defaultCenter().post(AppLocalization::appLanguageDidChangeNotification);
        QCOMPARE(view.languageRevision(), 1);
        QCOMPARE(view.sidebar()->item(0)->text(), QStringLiteral("通用"));
        QCOMPARE(view.selection(), SettingsModule::keyboard);
        QCOMPARE(view.sidebar()->currentRow(), 2);
        QCOMPARE(view.page()->objectName(), QStringLiteral("keyboard"));
        QCOMPARE(qobject_cast<QLineEdit*>(view.page())->text(), QString());
    }

    void escapeAndControlPeriodClose_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("control period") << QKeySequence(Qt::CTRL | Qt::Key_Period);
    }
    void escapeAndControlPeriodClose() {
        QFETCH(QKeySequence, keys);
        // Captured by reference below, so both are declared before the view and outlive it.
        // onClose just counts, which leaves the window open for the hide and show.
        int closes = 0;
        QList<double> sizes;
        SettingsOperations operations;
        operations.onClose = [&] { ++closes; };
        operations.onPreferredSizeChange = [&](double height) { sizes.append(height); };
        SettingsView view(context(std::move(operations)), &searchPage);
        view.show();
        view.activateWindow();
        // Qt triggers window shortcuts in the active window, so the keys wait for activation. They
        // go to the page's field and still have to close the view.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keySequence(view.page(), keys);
        QCOMPARE(closes, 1);
        view.hide();
        view.show();
        // The preferred height is reported once; hiding and showing again adds no second entry.
        QCOMPARE(sizes, QList<double>{560});
    }

    void formRowWrapsItsSubtitle() {
        SettingsFormRow plain(QStringLiteral("Title"), new QLabel(QStringLiteral("x")));
        QVERIFY(!plain.subtitleLabel());
        const QString longText = QStringLiteral("A subtitle long enough to need several lines in a row "
                                                "that is only three hundred points wide, and more.");
        SettingsFormRow row(QStringLiteral("Title"), longText, new QLabel(QStringLiteral("x")));
        // heightForWidth() gives -1 where height does not depend on width; 80 is used then.
        row.resize(300, row.heightForWidth(300) > 0 ? row.heightForWidth(300) : 80);
        row.show();
        QVERIFY(row.subtitleLabel()->wordWrap());
        QVERIFY(row.subtitleLabel()->heightForWidth(200) > 2 * row.titleLabel()->sizeHint().height());
    }

    void glassSlidersMoveTogetherAndShowAClampedValue() {
        m_defaults->setDouble(QStringLiteral("materialOpacity"), 1.6);
        m_preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*m_defaults));
        LauncherPreferences& preferences = *m_preferences;
        const auto bound = [&] {
            return SettingsFormSliderRow::bound(
                QStringLiteral("Glass"), {0.1, 1.0}, preferences, &LauncherPreferences::materialOpacity,
                &LauncherPreferences::setMaterialOpacity, &LauncherPreferences::materialOpacityChanged);
        };
        std::unique_ptr<SettingsFormSliderRow> main(bound());
        std::unique_ptr<SettingsFormSliderRow> popup(bound());
        // 1.6 lies above the row's range of 0.1 to 1.0, so the row shows 1.0 with its handle at
        // the end, yet the preference and the stored value keep 1.6: building a row writes nothing
        // back.
        QCOMPARE(main->value(), 1.0);
        QCOMPARE(main->slider()->value(), main->slider()->maximum());
        QCOMPARE(preferences.materialOpacity(), 1.6);
        QCOMPARE(m_defaults->doubleValue(QStringLiteral("materialOpacity")).value_or(0), 1.6);
        QVERIFY(main->slider()->minimumWidth() >= 160);

        // Half way along the range is 0.1 + 0.9 / 2 = 0.55. Moving the popup's slider sets the
        // preference, and the main row, bound to the same one, follows.
        popup->slider()->setValue(popup->slider()->maximum() / 2);
        QCOMPARE(preferences.materialOpacity(), 0.55);
        QCOMPARE(main->value(), 0.55);
        QCOMPARE(main->slider()->value(), main->slider()->maximum() / 2);
    }

    void pickerColumnShowsItsEmptyTextOrOneTargetPerRow() {
        QList<AppInfo> clicked;
        SettingsAppPickerColumn column(QStringLiteral("Apps"), QStringLiteral("Nothing here"),
                                       QStringLiteral("list-add-symbolic"), false,
                                       [&](const AppInfo& app) { clicked.append(app); });
        column.resize(240, 300);
        column.show();
        QVERIFY(column.rows().isEmpty());
        QVERIFY(column.emptyLabel()->isVisible());
        QList<AppInfo> apps(2);
        apps[0].name = QStringLiteral("Atlas");
        apps[0].url = QStringLiteral("/apps/Atlas.app");
        apps[1].name = QStringLiteral("Mail");
        apps[1].url = QStringLiteral("/apps/Mail.app");
        column.setApps(apps);
        QCoreApplication::processEvents();
        QVERIFY(!column.emptyLabel()->isVisible());
        QCOMPARE(column.rows().size(), 2);
        QWidget* second = column.rows().at(1);
        QCOMPARE(second->toolTip(), QStringLiteral("Mail"));
        // Three pixels from the right edge rather than on the name, so the whole width of the row
        // has to take the click.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 3, second->height() / 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().name, QStringLiteral("Mail"));
    }

    void sourcePathLabel_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::newRow("home") << "/home/u"
                              << "~";
        QTest::newRow("inside home") << "/home/u/Applications"
                                     << "~/Applications";
        // Starts with the same characters as /home/u but is another folder, so the home match has
        // to end at a slash or at the path's end.
        QTest::newRow("beside home") << "/home/u2/x"
                                     << "home/u2/x";
        QTest::newRow("dot and slash") << "/home/u/./a/"
                                       << "~/a";
        QTest::newRow("system folder") << "/Applications"
                                       << "Applications";
        // Parent steps are resolved first: /usr/share/.. collapses to /usr, and outside home the
        // leading slash is dropped.
        QTest::newRow("parent steps") << "/usr/share/../share/applications"
                                      << "usr/share/applications";
    }
    void sourcePathLabel() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QCOMPARE(SourcePathLabel::label(path, QStringLiteral("/home/u")), label);
    }
};

QTEST_MAIN(tst_SettingsView)
#include "tst_SettingsView.moc"
