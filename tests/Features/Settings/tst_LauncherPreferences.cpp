/*
 * Checks launcher settings from assignment to disk by building a preferences object over a JSON
 * file in a temporary folder, then comparing its getters, its change signals and the parsed file.
 * A defaults object is tied to the file path, a store wraps it, and the preferences object owns
 * the store, so tests create them in that order and destroy them in reverse. Tests of stored input
 * write the file before building this chain, while tests of assignments read the file back
 * straight after each setter. Where the order or number of writes matters, a recording store takes
 * the plain store's place and keeps a snapshot of the file per write.
 */
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Yields an empty object when the file is missing, is not valid JSON, or holds something other
// than an object at the top. A key looked up in that result is undefined, which equals no typed
// value, so a comparison against an expected setting fails instead of passing by accident.
QJsonObject readDomainFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns void because QVERIFY leaves the enclosing function with a plain return when it fails.
// That return ends only this helper, so the calling test goes on with whatever file is there.
void writeDomainFile(const QString& path, const QByteArray& bytes) {
    // The folder is normally absent at this point, since init() removes it before each test.
    // mkpath creates all missing parents and also succeeds if they exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes go in as given, so callers can store malformed JSON too. The file is flushed and
    // closed when it goes out of scope, before a caller builds its UserDefaults on the same path.
    file.write(bytes);
}

// The real store, reporting every write with the domain file as it stands right after it.
class RecordingStore : public LauncherPreferencesStore {
public:
    // The file is parsed and copied at the moment of the write, so a later write does not alter an
    // earlier snapshot. That is what lets a test look at the state between two writes of one
    // assignment.
    struct Write {
        QString key;
        QJsonObject fileAfter;
    };

    explicit RecordingStore(UserDefaults& defaults)
        : LauncherPreferencesStore(defaults)
        , m_defaults(defaults) {}

    // The base class writes first and the record is taken afterwards; the other way round,
    // fileAfter would show the state before this write. The tests that attach a list assign only
    // booleans, integers and strings, the three kinds overridden here.
    void setBool(LauncherPreferenceKey key, bool value) override {
        LauncherPreferencesStore::setBool(key, value);
        record(key);
    }
    void setInt(LauncherPreferenceKey key, qint64 value) override {
        LauncherPreferencesStore::setInt(key, value);
        record(key);
    }
    void setString(LauncherPreferenceKey key, const QString& value) override {
        LauncherPreferencesStore::setString(key, value);
        record(key);
    }

    // Not owned, and null means that nothing is recorded. It has to be set before the store is
    // moved into the preferences object, and the list must outlive the store, so tests declare the
    // list first.
    QList<Write>* writes = nullptr;

private:
    void record(LauncherPreferenceKey key) {
        if (writes)
            writes->append({key.rawValue(), readDomainFile(m_defaults.filePath())});
    }
    // Kept to find the file path when recording. As a reference it does not keep the object alive,
    // so the UserDefaults has to outlive this store.
    UserDefaults& m_defaults;
};

} // namespace

// The temporary folder is a member, so all tests of one run share it and rely on init() for a
// clean start. It is deleted together with the test object.
class tst_LauncherPreferences : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The config folders below the temporary folder do not exist at first. Tests that assign
    // without calling writeDomainFile therefore also show that the first write creates them.
    QString domainPath() const { return m_dir.filePath(QStringLiteral("config/Korvel/com.korvel.app.json")); }

    // The returned object owns its store, but the store is built on a reference to the caller's
    // UserDefaults. Each caller declares the defaults before the preferences, so that they are
    // destroyed after them.
    std::unique_ptr<LauncherPreferences> makePreferences(UserDefaults& defaults) {
        return std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(defaults));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row. Removing the
    // whole folder, not just the settings file, also clears the copies set aside from damaged
    // files; without that, the second row of the damaged file test would count two of them.
    void init() {
        QFile::remove(domainPath());
        QDir(m_dir.filePath(QStringLiteral("config/Korvel"))).removeRecursively();
    }

    // With no file present, each getter has to answer from its built-in default. This is the list
    // to update when a default changes; other tests repeat some of these values, such as 7 columns
    // and 5 rows, as their fallback.
    void freshDomainReadsTheDefaultsAndWritesNothing() {
        UserDefaults defaults(domainPath());
        const auto preferences = makePreferences(defaults);
        const LauncherPreferences& p = *preferences;

        QCOMPARE(p.isFullscreenMode(), false);
        QCOMPARE(p.displayMode(), QStringLiteral("window"));
        QCOMPARE(p.appIconFollowsActiveCategory(), false);
        QCOMPARE(p.appIconMode(), QStringLiteral("default"));
        QCOMPARE(p.hideMenuBarInFullscreen(), false);
        QCOMPARE(p.popColumns(), 3);
        QCOMPARE(p.popRows(), 3);
        QCOMPARE(p.popDragEnabled(), true);
        QCOMPARE(p.popRestoresLastContainer(), true);
        QCOMPARE(p.showAppNameBelowIcon(), true);
        QCOMPARE(p.isGlobalPinchEnabled(), false);
        QCOMPARE(p.isAwaitingInputMonitoringPermission(), false);
        QCOMPARE(p.gestureKind(), QStringLiteral("pinch"));
        QCOMPARE(p.hotKeyKeyCode(), -1);
        QCOMPARE(p.hotKeyModifiers(), 0);
        QCOMPARE(p.isKeyboardNavigationEnabled(), false);
        QCOMPARE(p.materialOpacity(), 0.72);
        QCOMPARE(p.navigationMode(), QStringLiteral("pagination"));
        QCOMPARE(p.hiddenAppPaths(), QStringList());
        QCOMPARE(p.defaultSearchPaths(), QStringList());
        QCOMPARE(p.hasSeededDefaultSearchPaths(), false);
        QCOMPARE(p.customSearchPaths(), QStringList());
        QCOMPARE(p.customSearchPathBookmarks(), QList<QByteArray>());
        QCOMPARE(p.appearance(), QStringLiteral("system"));
        QCOMPARE(p.language(), QStringLiteral("system"));
        QCOMPARE(p.backgroundStyle(), QStringLiteral("glass"));
        QCOMPARE(p.backgroundBlur(), 0.5);
        QCOMPARE(p.showPageIndicator(), true);
        QCOMPARE(p.gridColumns(), 7);
        QCOMPARE(p.gridRows(), 5);
        QCOMPARE(p.showsAppLibrary(), true);
        QCOMPARE(p.showsAppGrid(), false);
        QCOMPARE(p.appLibraryColumns(), 2);
        QCOMPARE(p.activationDockIcon(), QStringLiteral("panel"));
        QCOMPARE(p.activationStatusBar(), QStringLiteral("panel"));
        QCOMPARE(p.activationHotKey(), QStringLiteral("mainWindow"));
        QCOMPARE(p.activationGesture(), QStringLiteral("mainWindow"));

        // Derived from the grid defaults: 7 columns times 5 rows gives 35.
        QCOMPARE(p.itemsPerPage(), 35);
        QCOMPARE(p.displayModeValue(), LauncherDisplayMode::window);
        QCOMPARE(p.surface(), LauncherDisplayMode::window);
        QCOMPARE(p.appearanceValue(), AppearancePreference::system);
        QCOMPARE(p.appIconModeValue(), AppIconMode::defaultIcon);
        QCOMPARE(p.gestureKindValue(), ActivationGestureKind::pinch);
        QCOMPARE(p.navigationModeValue(), LauncherNavigationMode::pagination);
        QCOMPARE(p.backgroundStyleValue(), BackgroundStyle::glass);
        // Neither building the object nor reading all the settings may create the file. Defaults
        // stay out of it until something is assigned.
        QVERIFY(!QFile::exists(domainPath()));
    }

    // The file is read right after each setter, with no event loop in between, so writes have to
    // be synchronous. QJsonValue compares the type as well as the value: a key code stored as the
    // string "49" would not equal the number 49.
    void everyAssignmentRewritesTheFileWithTypedValues() {
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);

        p->setShowsAppGrid(true);
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("showsAppGrid")), QJsonValue(true));
        p->setHotKeyKeyCode(49);
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("hotKeyKeyCode")), QJsonValue(49));
        p->setMaterialOpacity(0.4);
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("materialOpacity")), QJsonValue(0.4));
        // The key in the file is not always the property's name: language is stored as
        // appLanguage, and hiddenAppPaths as hiddenApplicationPaths. Renaming a property must
        // leave its key alone, or values already saved would no longer be found.
        p->setLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("appLanguage")), QJsonValue("zh-Hans"));
        p->setHiddenAppPaths({QStringLiteral("/Applications/A.app")});
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("hiddenApplicationPaths")),
                 QJsonValue(QJsonArray{QStringLiteral("/Applications/A.app")}));
        // The explicit length is needed because the first byte is zero, and building from a C
        // string would stop there and give an empty array. The byte 0xfe is never valid in UTF-8,
        // so these bytes survive only if they are stored as data and not as text.
        const QList<QByteArray> bookmarks{QByteArray("\x00\x01\xfe", 3), QByteArray("b")};
        p->setCustomSearchPathBookmarks(bookmarks);
        QCOMPARE(readDomainFile(domainPath())
                     .value(QStringLiteral("customApplicationSearchPathBookmarks"))
                     .toArray()
                     .size(),
                 2);
        p->setGestureKindValue(ActivationGestureKind::fourFingerTap);
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("activationGestureKind")),
                 QJsonValue("fourFingerTap"));

        // An equal value still publishes and writes.
        QVERIFY(QFile::remove(domainPath()));
        QSignalSpy changed(p.get(), &LauncherPreferences::showsAppGridChanged);
        // The value is already true, so a setter that skipped equal values would send no signal
        // and leave the file missing. Since the file was just removed, finding the key again
        // proves that a new write took place.
        p->setShowsAppGrid(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("showsAppGrid")), QJsonValue(true));

        // A new object over the same file reads back what was assigned.
        UserDefaults reread(domainPath());
        // A second UserDefaults is used as well, so the values have to come from the file and not
        // from what the first chain holds in memory.
        const auto again = makePreferences(reread);
        QCOMPARE(again->hotKeyKeyCode(), 49);
        QCOMPARE(again->materialOpacity(), 0.4);
        QCOMPARE(again->language(), QStringLiteral("zh-Hans"));
        QCOMPARE(again->hiddenAppPaths(), QStringList{QStringLiteral("/Applications/A.app")});
        QCOMPARE(again->customSearchPathBookmarks(), bookmarks);
        QCOMPARE(again->gestureKindValue(), ActivationGestureKind::fourFingerTap);
    }

    // A handler of a change signal finds the new value in the property and in the file.
    void aChangeHandlerReadsTheNewValue() {
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);
        QList<QJsonValue> held;
        QList<QJsonValue> stored;
        QList<QJsonValue> heldWhenAboutToChange;
        // Runs inside the signal handler and takes both views at that moment: the value the getter
        // returns and the one already on disk. The key is the file's spelling, which can differ
        // from the property name.
        const auto record = [&](const QJsonValue& value, const char* key) {
            held.append(value);
            stored.append(readDomainFile(domainPath()).value(QLatin1String(key)));
        };
        connect(p.get(), &LauncherPreferences::showsAppGridChanged, this,
                [&] { record(p->showsAppGrid(), "showsAppGrid"); });
        connect(p.get(), &LauncherPreferences::hotKeyKeyCodeChanged, this,
                [&] { record(p->hotKeyKeyCode(), "hotKeyKeyCode"); });
        connect(p.get(), &LauncherPreferences::materialOpacityChanged, this,
                [&] { record(p->materialOpacity(), "materialOpacity"); });
        connect(p.get(), &LauncherPreferences::backgroundStyleChanged, this,
                [&] { record(p->backgroundStyle(), "backgroundStyle"); });
        connect(p.get(), &LauncherPreferences::hiddenAppPathsChanged, this,
                [&] { record(QJsonArray::fromStringList(p->hiddenAppPaths()), "hiddenApplicationPaths"); });
        connect(p.get(), &LauncherPreferences::displayModeChanged, this,
                [&] { record(p->displayMode(), "displayMode"); });
        // Before the change the old value is still held.
        connect(p.get(), &LauncherPreferences::objectWillChange, this,
                [&] { heldWhenAboutToChange.append(p->hotKeyKeyCode()); });

        p->setShowsAppGrid(true);
        p->setHotKeyKeyCode(49);
        p->setMaterialOpacity(0.4);
        p->setBackgroundStyle(QStringLiteral("custom"));
        p->setHiddenAppPaths({QStringLiteral("/Applications/A.app")});
        // This also switches the full screen flag on, but no handler is connected to that signal
        // here, so the assignment adds just one entry to the lists.
        p->setDisplayModeValue(LauncherDisplayMode::fullscreen);

        const QList<QJsonValue> expected{true,
                                         49,
                                         0.4,
                                         QStringLiteral("custom"),
                                         QJsonArray{QStringLiteral("/Applications/A.app")},
                                         QStringLiteral("fullscreen")};
        QCOMPARE(held, expected);
        QCOMPARE(stored, expected);
        // Each entry is the key code held when some assignment was announced. Entry 0 belongs to
        // the app grid; entry 1 to the key code itself, still at its default -1; entry 2 to the
        // opacity, by which time 49 is held. Taking two entries from index 1 gives {-1, 49}.
        QCOMPARE(heldWhenAboutToChange.mid(1, 2), (QList<QJsonValue>{-1, 49}));
    }

    // Qt Test pairs this with the function of the same name without _data, runs it first and then
    // runs the test once per row. Each row gives a key, the raw JSON text stored under it and the
    // value the getter must return.
    void storedValuesOfTheWrongTypeFallBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("expected");

        // A value of the wrong type gives the setting's default, without rounding or converting:
        // 5.5 becomes 7, not 5 or 6. A number is accepted as an integer when it is whole, however
        // it is written, so 6.0 reads as 6.
        QTest::newRow("fraction for an integer") << "gridColumns" << QByteArray("5.5") << QVariant(qint64(7));
        QTest::newRow("string for an integer") << "gridRows" << QByteArray("\"6\"") << QVariant(qint64(5));
        QTest::newRow("bool for an integer") << "popColumns" << QByteArray("true") << QVariant(qint64(3));
        QTest::newRow("whole double is an integer")
            << "gridColumns" << QByteArray("6.0") << QVariant(qint64(6));
        // A whole number outside the range is limited and does not fall back to the default: 20
        // columns read as 10, not 7, and -5 rows read as 4, not 5.
        QTest::newRow("columns past the limit") << "gridColumns" << QByteArray("20") << QVariant(qint64(10));
        QTest::newRow("negative rows") << "gridRows" << QByteArray("-5") << QVariant(qint64(4));
        QTest::newRow("popup columns past the limit")
            << "popColumns" << QByteArray("100000") << QVariant(qint64(10));
        QTest::newRow("popup rows under the limit") << "popRows" << QByteArray("1") << QVariant(qint64(2));
        QTest::newRow("library columns past the limit")
            << "appLibraryColumns" << QByteArray("7") << QVariant(qint64(6));
        QTest::newRow("number in a string array")
            << "hiddenApplicationPaths" << QByteArray("[1]") << QVariant(QStringList());
        // One wrong element rejects the whole list. The valid "/a" is not kept on its own.
        QTest::newRow("one number among strings")
            << "hiddenApplicationPaths" << QByteArray("[\"/a\", 1]") << QVariant(QStringList());
        QTest::newRow("string for a string array")
            << "customApplicationSearchPaths" << QByteArray("\"/a\"") << QVariant(QStringList());
        QTest::newRow("string where data belongs")
            << "customApplicationSearchPathBookmarks" << QByteArray("[\"AAE=\"]")
            << QVariant::fromValue(QList<QByteArray>());
        QTest::newRow("string for a data array")
            << "customApplicationSearchPathBookmarks" << QByteArray("\"AAE=\"")
            << QVariant::fromValue(QList<QByteArray>());
        // Binary data is stored as an object with a $data member, which tells it apart from text;
        // the same string without that wrapper is refused in the rows above. The expected array is
        // given its length because it starts with a zero byte.
        QTest::newRow("data array") << "customApplicationSearchPathBookmarks"
                                    << QByteArray("[{\"$data\": \"AAE=\"}]")
                                    << QVariant::fromValue(QList<QByteArray>{QByteArray("\x00\x01", 2)});
        // The text "false" is not converted to a boolean, so the default true applies. Likewise
        // the number 1 in the next row does not count as true.
        QTest::newRow("string for a bool with default")
            << "showPageIndicator" << QByteArray("\"false\"") << QVariant(true);
        QTest::newRow("number for a plain bool")
            << "isGlobalPinchEnabled" << QByteArray("1") << QVariant(false);
        QTest::newRow("string for a double") << "materialOpacity" << QByteArray("\"0.3\"") << QVariant(0.72);
        // The reverse of the integer rule: JSON has a single number type, so a whole number is a
        // valid double.
        QTest::newRow("integer is a double") << "materialOpacity" << QByteArray("1") << QVariant(1.0);
        QTest::newRow("number for a string")
            << "appearancePreference" << QByteArray("5") << QVariant("system");
        // The main display mode accepts "window" and "fullscreen" in exactly this spelling. "pop"
        // reads as "window", and so does "Fullscreen" with its capital letter.
        QTest::newRow("display mode pop") << "displayMode" << QByteArray("\"pop\"") << QVariant("window");
        QTest::newRow("unknown display mode")
            << "displayMode" << QByteArray("\"Fullscreen\"") << QVariant("window");
        QTest::newRow("display mode fullscreen")
            << "displayMode" << QByteArray("\"fullscreen\"") << QVariant("fullscreen");
        QTest::newRow("number for the display mode")
            << "displayMode" << QByteArray("3") << QVariant("window");
        QTest::newRow("dictionary for a string")
            << "activationHotKey" << QByteArray("{\"a\": 1}") << QVariant("mainWindow");
    }

    void storedValuesOfTheWrongTypeFallBack() {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, expected);
        // The stored text is inserted without added quotes, so a row decides its own JSON type:
        // 5.5 gives {"gridColumns": 5.5}, while the row for a string brings its own quotes. The
        // file has to be complete before the defaults are built on it.
        writeDomainFile(domainPath(), "{\"" + key.toUtf8() + "\": " + stored + "}");
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);

        // Keyed by the file's spelling so that a row's key finds its getter. A row for a further
        // setting needs an entry here too.
        const QHash<QString, QVariant> read{
            {QStringLiteral("gridColumns"), p->gridColumns()},
            {QStringLiteral("gridRows"), p->gridRows()},
            {QStringLiteral("popColumns"), p->popColumns()},
            {QStringLiteral("popRows"), p->popRows()},
            {QStringLiteral("appLibraryColumns"), p->appLibraryColumns()},
            {QStringLiteral("hiddenApplicationPaths"), p->hiddenAppPaths()},
            {QStringLiteral("customApplicationSearchPaths"), p->customSearchPaths()},
            {QStringLiteral("customApplicationSearchPathBookmarks"),
             QVariant::fromValue(p->customSearchPathBookmarks())},
            {QStringLiteral("showPageIndicator"), p->showPageIndicator()},
            {QStringLiteral("isGlobalPinchEnabled"), p->isGlobalPinchEnabled()},
            {QStringLiteral("materialOpacity"), p->materialOpacity()},
            {QStringLiteral("appearancePreference"), p->appearance()},
            {QStringLiteral("displayMode"), p->displayMode()},
            {QStringLiteral("activationHotKey"), p->activationHotKey()},
        };
        // Without this check an unlisted key would give an invalid variant, and the comparison
        // below would fail without showing the real cause.
        QVERIFY(read.contains(key));
        QCOMPARE(read.value(key), expected);
        // Reading never rewrites the file.
        QCOMPARE(readDomainFile(domainPath()).size(), 1);
    }

    // The published lists give the signal arguments in order. A value within the range is sent
    // once; one outside it is sent as assigned and then as limited, so 12 columns give {12, 10}.
    // In both cases the last entry is the value that stays. The rows show limits of 4 and 10 for
    // grid columns and 2 and 6 for library columns.
    void limitedIntegersPublishTheRawThenTheLimitedValue_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<qint64>("assigned");
        QTest::addColumn<QList<qint64>>("published");

        QTest::newRow("grid columns 12") << "gridColumns" << qint64(12) << QList<qint64>{12, 10};
        QTest::newRow("grid columns 3") << "gridColumns" << qint64(3) << QList<qint64>{3, 4};
        QTest::newRow("grid columns 7") << "gridColumns" << qint64(7) << QList<qint64>{7};
        QTest::newRow("grid rows 11") << "gridRows" << qint64(11) << QList<qint64>{11, 10};
        QTest::newRow("library columns 1") << "appLibraryColumns" << qint64(1) << QList<qint64>{1, 2};
        QTest::newRow("library columns 8") << "appLibraryColumns" << qint64(8) << QList<qint64>{8, 6};
        QTest::newRow("popup rows 0") << "popRows" << qint64(0) << QList<qint64>{0, 2};
        QTest::newRow("popup columns 10") << "popColumns" << qint64(10) << QList<qint64>{10};
        // The largest 64-bit value shows that limiting does not overflow and that the raw value
        // reaches the signal unchanged.
        QTest::newRow("popup columns huge") << "popColumns" << std::numeric_limits<qint64>::max()
                                            << QList<qint64>{std::numeric_limits<qint64>::max(), 10};
    }

    void limitedIntegersPublishTheRawThenTheLimitedValue() {
        QFETCH(QString, setting);
        QFETCH(qint64, assigned);
        QFETCH(QList<qint64>, published);

        QList<RecordingStore::Write> writes;
        UserDefaults defaults(domainPath());
        auto store = std::make_unique<RecordingStore>(defaults);
        // The list has to be attached now, because the next statement hands the store over to the
        // preferences object.
        store->writes = &writes;
        LauncherPreferences p(std::move(store));

        using Setter = void (LauncherPreferences::*)(qint64);
        using Getter = qint64 (LauncherPreferences::*)() const;
        using Signal = void (LauncherPreferences::*)(qint64);
        // Pointers to the setter, getter and signal let one test body drive all five settings. The
        // aliases also fix the exact signatures, so a property with a different integer type would
        // not compile here.
        struct Limited {
            Setter set;
            Getter get;
            Signal changed;
        };
        const QHash<QString, Limited> settings{
            {QStringLiteral("gridColumns"),
             {&LauncherPreferences::setGridColumns, &LauncherPreferences::gridColumns,
              &LauncherPreferences::gridColumnsChanged}},
            {QStringLiteral("gridRows"),
             {&LauncherPreferences::setGridRows, &LauncherPreferences::gridRows,
              &LauncherPreferences::gridRowsChanged}},
            {QStringLiteral("appLibraryColumns"),
             {&LauncherPreferences::setAppLibraryColumns, &LauncherPreferences::appLibraryColumns,
              &LauncherPreferences::appLibraryColumnsChanged}},
            {QStringLiteral("popRows"),
             {&LauncherPreferences::setPopRows, &LauncherPreferences::popRows,
              &LauncherPreferences::popRowsChanged}},
            {QStringLiteral("popColumns"),
             {&LauncherPreferences::setPopColumns, &LauncherPreferences::popColumns,
              &LauncherPreferences::popColumnsChanged}},
        };
        // The name has to be in the table: for an unknown one, value() returns an entry with null
        // member pointers. The same string is used below as the key in the file, so this test
        // suits settings whose property and key share a name.
        const Limited limited = settings.value(setting);

        QList<qint64> values;
        QList<qint64> heldDuringFirst;
        QList<QJsonValue> storedDuringFirst;
        connect(&p, limited.changed, this, [&](qint64 value) {
            values.append(value);
            // Only the first signal is examined, the one that carries the raw value. For 12
            // columns the argument is 12, while the getter and the file must already say 10, so a
            // handler that reads the property never sees a value out of range.
            if (values.size() == 1) {
                heldDuringFirst.append((p.*limited.get)());
                storedDuringFirst.append(readDomainFile(domainPath()).value(setting));
            }
        });
        QSignalSpy willChange(&p, &LauncherPreferences::objectWillChange);

        (p.*limited.set)(assigned);

        QCOMPARE(values, published);
        // The general signal is sent once for each published value, so an assignment that had to
        // be limited announces two changes.
        QCOMPARE(willChange.count(), published.size());
        // Already the first handler finds the limited value held and written.
        QCOMPARE(heldDuringFirst, QList<qint64>{published.last()});
        QCOMPARE(storedDuringFirst, QList<QJsonValue>{QJsonValue(published.last())});
        QCOMPARE((p.*limited.get)(), published.last());
        // Two signals may be sent, but there is just one write, and it holds the limited value.
        // The raw one never reaches the disk.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().key, setting);
        QCOMPARE(readDomainFile(domainPath()).value(setting), QJsonValue(published.last()));
    }

    // The full screen flag and the display mode are two stored settings that describe one state.
    // Whichever is assigned is written and published first, and the other follows. The four steps
    // build on each other's state, so their order matters.
    void fullscreenAndDisplayModeWriteInStep() {
        QList<RecordingStore::Write> writes;
        UserDefaults defaults(domainPath());
        auto store = std::make_unique<RecordingStore>(defaults);
        store->writes = &writes;
        LauncherPreferences p(std::move(store));
        QStringList published;
        connect(&p, &LauncherPreferences::isFullscreenModeChanged, this,
                [&](bool value) { published.append(QStringLiteral("isFullscreenMode=%1").arg(value)); });
        connect(&p, &LauncherPreferences::displayModeChanged, this,
                [&](const QString& value) { published.append(QStringLiteral("displayMode=") + value); });
        const auto stored = [](const RecordingStore::Write& write, const char* key) {
            return write.fileAfter.value(QLatin1String(key));
        };

        // Switching full screen on writes its own key first, then the display mode.
        p.setIsFullscreenMode(true);
        QCOMPARE(published, QStringList({"isFullscreenMode=1", "displayMode=fullscreen"}));
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].key, QStringLiteral("isFullscreenMode"));
        QCOMPARE(stored(writes[0], "isFullscreenMode"), QJsonValue(true));
        // The file was empty before, so after the first write the display mode is still undefined.
        // It would already be there if both keys were written at once or in the other order.
        QVERIFY(stored(writes[0], "displayMode").isUndefined());
        QCOMPARE(writes[1].key, QStringLiteral("displayMode"));
        QCOMPARE(stored(writes[1], "displayMode"), QJsonValue("fullscreen"));
        QCOMPARE(p.surface(), LauncherDisplayMode::fullscreen);

        // The window mode while full screen writes the display mode first, then clears full screen.
        writes.clear();
        // Both lists are emptied so that the indexes and counts below cover this step alone.
        published.clear();
        p.setDisplayMode(QStringLiteral("window"));
        QCOMPARE(published, QStringList({"displayMode=window", "isFullscreenMode=0"}));
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].key, QStringLiteral("displayMode"));
        QCOMPARE(stored(writes[0], "displayMode"), QJsonValue("window"));
        // Between the two writes the file holds "window" together with a full screen flag that is
        // still true. A program stopped at that point leaves such a mismatch behind, and the
        // preferences have to be able to load it.
        QCOMPARE(stored(writes[0], "isFullscreenMode"), QJsonValue(true));
        QCOMPARE(writes[1].key, QStringLiteral("isFullscreenMode"));
        QCOMPARE(stored(writes[1], "isFullscreenMode"), QJsonValue(false));

        // Full screen again through the typed view, then "pop": stored as given, read as the window.
        p.setDisplayModeValue(LauncherDisplayMode::fullscreen);
        QVERIFY(p.isFullscreenMode());
        writes.clear();
        p.setDisplayMode(QStringLiteral("pop"));
        // The first write stores "pop" and the second clears the flag. The last snapshot therefore
        // shows both results.
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes.last().fileAfter.value(QStringLiteral("displayMode")), QJsonValue("pop"));
        QCOMPARE(writes.last().fileAfter.value(QStringLiteral("isFullscreenMode")), QJsonValue(false));
        QCOMPARE(p.displayModeValue(), LauncherDisplayMode::window);

        // With both in step nothing more is written; pop through the typed view stores "window".
        writes.clear();
        // The file still says "pop" from the step before, so "window" in the snapshot shows that
        // the typed setter stores what the main display mode can be, unlike the string setter,
        // which stores its argument as given.
        p.setDisplayModeValue(LauncherDisplayMode::pop);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().fileAfter.value(QStringLiteral("displayMode")), QJsonValue("window"));
    }

    // Loading does not reconcile the two settings: each getter reports its own stored value, even
    // when they disagree.
    void storedMismatchStaysUntilAssigned() {
        writeDomainFile(domainPath(), R"({"isFullscreenMode": true, "displayMode": "window"})");
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);
        QVERIFY(p->isFullscreenMode());
        QCOMPARE(p->displayModeValue(), LauncherDisplayMode::window);

        // The flag is already true, so this works only because equal values are not skipped. The
        // assignment runs in full and brings the display mode into line.
        p->setIsFullscreenMode(true);
        QCOMPARE(p->displayMode(), QStringLiteral("fullscreen"));
        QCOMPARE(readDomainFile(domainPath()).value(QStringLiteral("displayMode")), QJsonValue("fullscreen"));
    }

    // An unknown text under the right type is a different case from a wrong type: the string is
    // there, but matches no case of the enumeration. Matching is exact, so "Dark" is not taken for
    // dark and gives the default icon.
    void typedViewsFallBackToTheirFirstCase() {
        writeDomainFile(domainPath(), R"({"appearancePreference": "sepia", "activationGestureKind": "swipe",
            "appIconMode": "Dark", "navigationMode": "pages", "backgroundStyle": "Glass"})");
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);
        QCOMPARE(p->appearanceValue(), AppearancePreference::system);
        QCOMPARE(p->gestureKindValue(), ActivationGestureKind::pinch);
        QCOMPARE(p->appIconModeValue(), AppIconMode::defaultIcon);
        QCOMPARE(p->navigationModeValue(), LauncherNavigationMode::pagination);
        QCOMPARE(p->backgroundStyleValue(), BackgroundStyle::glass);

        p->setAppearanceValue(AppearancePreference::dark);
        p->setAppIconModeValue(AppIconMode::transparent);
        p->setNavigationModeValue(LauncherNavigationMode::scroll);
        p->setBackgroundStyleValue(BackgroundStyle::custom);
        // Read once after all four setters, which also shows that a later write keeps the keys
        // written before it.
        const QJsonObject onDisk = readDomainFile(domainPath());
        QCOMPARE(onDisk.value(QStringLiteral("appearancePreference")), QJsonValue("dark"));
        QCOMPARE(onDisk.value(QStringLiteral("appIconMode")), QJsonValue("transparent"));
        QCOMPARE(onDisk.value(QStringLiteral("navigationMode")), QJsonValue("scroll"));
        QCOMPARE(onDisk.value(QStringLiteral("backgroundStyle")), QJsonValue("custom"));
        QCOMPARE(p->appearanceValue(), AppearancePreference::dark);
        QCOMPARE(p->backgroundStyleValue(), BackgroundStyle::custom);
    }

    // Stored values outside the grid limits (from another version, or edited by hand) are read as the
    // nearest limit: a grid of 100000 x 100000 made every start allocate past memory.
    void storedGridIsReadWithinItsLimits_data() {
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("expected");

        QTest::newRow("within the limits") << QByteArray("8") << QByteArray("5") << 40;
        QTest::newRow("columns past the limit") << QByteArray("20") << QByteArray("5") << 50;
        QTest::newRow("huge columns, negative rows") << QByteArray("100000") << QByteArray("-5") << 40;
        // Each value is 2^40, so multiplying before limiting would give 2^80, far beyond 64 bits.
        // Limiting each factor first gives 10 * 10 = 100.
        QTest::newRow("huge product") << QByteArray("1099511627776") << QByteArray("1099511627776") << 100;
        QTest::newRow("zero columns") << QByteArray("0") << QByteArray("5") << 20;
        // This is 2^63 - 1024, the largest double below 2^63. It can pass through a JSON number
        // stored as a double and still fit a signed 64-bit integer.
        QTest::newRow("largest integers")
            << QByteArray("9223372036854774784") << QByteArray("9223372036854774784") << 100;
    }

    void storedGridIsReadWithinItsLimits() {
        QFETCH(QByteArray, columns);
        QFETCH(QByteArray, rows);
        QFETCH(int, expected);
        const QByteArray stored = "{\"gridColumns\": " + columns + ", \"gridRows\": " + rows + "}";
        writeDomainFile(domainPath(), stored);
        UserDefaults defaults(domainPath());
        QCOMPARE(makePreferences(defaults)->itemsPerPage(), expected);
        QFile file(domainPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte by byte, so even rewriting the same values with other spacing would fail.
        // The limits apply to what is read, and the stored numbers stay as they were.
        QCOMPARE(file.readAll(), stored);
    }

    // Two kinds of damage: text that breaks off and cannot be parsed, and valid JSON whose top
    // level is an array. Both contain the number 8, so reading the default 7 shows that nothing
    // was salvaged from them.
    void damagedDomainFileIsKeptAsideAndDefaultsApply_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"gridColumns\": 8,");
        QTest::newRow("not an object") << QByteArray("[{\"gridColumns\": 8}]");
    }

    void damagedDomainFileIsKeptAsideAndDefaultsApply() {
        QFETCH(QByteArray, content);
        writeDomainFile(domainPath(), content);
        UserDefaults defaults(domainPath());
        const auto p = makePreferences(defaults);
        QCOMPARE(p->gridColumns(), 7);

        const QDir folder(QFileInfo(domainPath()).absolutePath());
        // The end of the name is matched with a wildcard, so the test depends only on the prefix
        // and on there being exactly one copy.
        const QStringList aside =
            folder.entryList({QStringLiteral("com.korvel.app.json.corrupt-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // Assigned before the copy is read, so the checks below also show that a new write starts
        // a fresh settings file and leaves the copy untouched.
        p->setGridColumns(9);
        QFile kept(folder.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        // The new file holds just the assigned key: neither the defaults nor anything from the
        // damaged content is carried over.
        QCOMPARE(readDomainFile(domainPath()), QJsonObject({{QStringLiteral("gridColumns"), 9}}));
    }

    void unwritableFolderKeepsValuesInMemory() {
        // A plain file where the configuration folder should be: no write can succeed, even as root.
        writeDomainFile(m_dir.filePath(QStringLiteral("blocked")), "not a folder");
        // The path runs through the plain file, so its parent folders cannot be created. It lies
        // outside the folder that init() clears, and this test is the only one to use it.
        const QString path = m_dir.filePath(QStringLiteral("blocked/Korvel/com.korvel.app.json"));
        UserDefaults defaults(path);
        const auto p = makePreferences(defaults);
        QSignalSpy changed(p.get(), &LauncherPreferences::gridRowsChanged);

        p->setGridRows(6);
        // Both settings have to follow each other here as well, which shows that the display mode
        // is updated from memory and not by reading the file back.
        p->setIsFullscreenMode(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p->gridRows(), 6);
        QCOMPARE(p->displayMode(), QStringLiteral("fullscreen"));
        QVERIFY(!QFile::exists(path));
    }
};

// Starts the tests with a core application and no graphical one, so they run without a display.
// The include that follows is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_LauncherPreferences)
#include "tst_LauncherPreferences.moc"
