#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Host/Bundle.h"
#include "Host/PropertyList.h"
#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Support/BundleWriter.h"
#include "Support/DesktopEntryWriter.h"
#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>

// One fixture tree in two search folders, covering the validity, nesting, link, hidden-entry and
// ordering rules of a scan.
class tst_AppScanner : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_first;
    QString m_second;

    QString first(const QString& relative) const { return m_first + u'/' + relative; }
    QString second(const QString& relative) const { return m_second + u'/' + relative; }

    // An Info.plist whose bundle keys are followed by arrays nested `depth` deep.
    static QByteArray deeplyNestedInfo(int depth) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleName</key><string>Deep</string><key>CFBundlePackageType</key><string>APPL</"
               "string>"
               "<key>CFBundleExecutable</key><string>Deep</string><key>Items</key>" +
               QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) +
               "</dict></plist>";
    }

private Q_SLOTS:
    void initTestCase() {
        m_first = m_root.filePath("Applications");
        m_second = m_root.filePath("More");
        QVERIFY(QDir().mkpath(m_first + "/Utilities"));
        QVERIFY(QDir().mkpath(m_second));

        QVERIFY(!BundleWriter(m_first, "Alpha").icon().write().isEmpty());
        QVERIFY(!BundleWriter(m_first, "beta").write().isEmpty());
        QVERIFY(!BundleWriter(m_first + "/Utilities", "Gamma")
                     .infoFormat(PropertyList::Format::Binary)
                     .write()
                     .isEmpty());
        // A bundle inside a bundle is never found: package contents are not walked.
        QVERIFY(!BundleWriter(m_first, "Outer").write().isEmpty());
        QVERIFY(!BundleWriter(first("Outer.app/Contents/Library"), "Inner").write().isEmpty());
        // The named executable is missing, even though Contents/MacOS holds another file.
        const QString noExec =
            BundleWriter(m_first, "NoExec").info("CFBundleExecutable", "Missing").withoutExecutable().write();
        QVERIFY(QDir().mkpath(noExec + "/Contents/MacOS"));
        QFile other(noExec + "/Contents/MacOS/Other");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // No executable key: any entry in Contents/MacOS will do.
        QVERIFY(!BundleWriter(m_first, "NoKey").info("CFBundleExecutable", QVariant()).write().isEmpty());
        QVERIFY(!BundleWriter(m_first, "EmptyMacOS")
                     .info("CFBundleExecutable", QVariant())
                     .withoutExecutable()
                     .write()
                     .isEmpty());
        QVERIFY(QDir().mkpath(first("EmptyMacOS.app/Contents/MacOS")));
        // An executable named by a path would reach outside the bundle.
        QVERIFY(!BundleWriter(m_first, "Escape")
                     .info("CFBundleExecutable", "../../Escape")
                     .withoutExecutable()
                     .write()
                     .isEmpty());
        QVERIFY(!BundleWriter(m_first, "Corrupt").rawInfoPlist("not a plist").write().isEmpty());
        QVERIFY(!BundleWriter(m_first, "Array")
                     .rawInfoPlist(PropertyList::serialize(QVariantList{1}, PropertyList::Format::Xml))
                     .write()
                     .isEmpty());
        // Upper-case extension and hidden entries are never considered.
        const QString upper = BundleWriter(m_first, "Upper").write();
        QVERIFY(QDir().rename(upper, first("Upper.APP")));
        QVERIFY(!BundleWriter(m_first, ".Hidden").write().isEmpty());
        QVERIFY(!BundleWriter(first(".secret"), "Deep").write().isEmpty());
        // Names equal but for case keep their discovery order: search folder order, then name order.
        QVERIFY(!BundleWriter(m_first, "Zeta").info("CFBundleName", "Same").write().isEmpty());
        QVERIFY(!BundleWriter(m_second, "Other").info("CFBundleName", "same").write().isEmpty());
        // A link to a bundle in the second folder is found once, at the resolved path; a link into
        // another bundle is dropped.
        QVERIFY(!BundleWriter(m_second, "Target").write().isEmpty());
        QVERIFY(QFile::link(second("Target.app"), first("Link.app")));
        QVERIFY(QFile::link(first("Outer.app/Contents/Library/Inner.app"), first("Nested.app")));
    }

    void scanFindsEachValidAppOnceSortedByName() {
        const QList<AppInfo> apps =
            AppScanner::scan({m_first, m_root.filePath("Missing"), m_second, m_first + u'/'});
        QStringList found;
        for (const AppInfo& app : apps)
            found << app.name + " " + app.url.mid(m_root.path().size() + 1);
        const QStringList expected{
            "Alpha Applications/Alpha.app",
            "beta Applications/beta.app",
            "Gamma Applications/Utilities/Gamma.app",
            "NoKey Applications/NoKey.app",
            "Outer Applications/Outer.app",
            "Same Applications/Zeta.app",
            "same More/Other.app",
            "Target More/Target.app",
        };
        QCOMPARE(found, expected);
    }

    void descriptionsCarryIdentifierAndUndecodedIcon() {
        const QList<AppInfo> apps = AppScanner::scan({m_first});
        QVERIFY(!apps.isEmpty());
        const AppInfo& alpha = apps.first();
        QCOMPARE(alpha.bundleIdentifier, std::optional<QString>("com.example.Alpha"));
        QCOMPARE(alpha.icon.sourcePath(), first("Alpha.app/Contents/Resources/AppIcon.png"));
        QCOMPARE(alpha.icon.size(), QSize(64, 64));
        const AppInfo& beta = apps[1];
        QCOMPARE(beta.icon, Workspace::genericApplicationIcon());
    }

    // Stored paths are described side by side exactly as the scan describes them, in their order;
    // a path with nothing at it gives none.
    void manyPathsAreDescribedAsTheScanDescribesThem() {
        QTemporaryDir dir;
        const QString localized = BundleWriter(dir.path(), "Notes")
                                      .info("CFBundleDisplayName", "Notes")
                                      .strings("de", {{"CFBundleDisplayName", "Notizen"}})
                                      .icon()
                                      .write();
        QVERIFY(!localized.isEmpty());
        QVERIFY(!DesktopEntryWriter::write(dir.filePath("editor.desktop"),
                                           {{"Type", "Application"}, {"Name", "Editor"}, {"Exec", "true"}})
                     .isEmpty());
        QList<AppInfo> scanned = AppScanner::scan({m_first, m_second, dir.path()});
        QCOMPARE(scanned.size(), 10);
        QStringList paths;
        for (const AppInfo& app : std::as_const(scanned))
            paths << app.url;
        paths.insert(3, dir.filePath("Gone.app"));
        scanned.insert(3, AppInfo{});

        const std::vector<std::optional<InstalledAppDescriptor>> described =
            AppFileWatcher::descriptors(paths);
        QCOMPARE(qsizetype(described.size()), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const std::optional<InstalledAppDescriptor>& descriptor = described[std::size_t(i)];
            if (i == 3) {
                QVERIFY(!descriptor);
                continue;
            }
            QVERIFY2(descriptor, qPrintable(paths[i]));
            const AppInfo app = descriptor->appInfo();
            QCOMPARE(app.url, scanned[i].url);
            QCOMPARE(app.name, scanned[i].name);
            QCOMPARE(app.bundleIdentifier, scanned[i].bundleIdentifier);
            QCOMPARE(app.icon.sourcePath(), scanned[i].icon.sourcePath());
            QCOMPARE(app.isSystemDesktopEntry, scanned[i].isSystemDesktopEntry);
        }
    }

    void iconFileNamedByAPathIsIgnored() {
        QTemporaryDir dir;
        const QString bundle = BundleWriter(dir.path(), "Sneaky")
                                   .icon()
                                   .info("CFBundleIconFile", "../Resources/AppIcon.png")
                                   .write();
        QCOMPARE(Workspace::iconForFile(bundle), Workspace::genericApplicationIcon());
        const QString plain = BundleWriter(dir.path(), "Plain").icon("Shape").write();
        QCOMPARE(Workspace::iconForFile(plain).sourcePath(), plain + "/Contents/Resources/Shape.png");
    }

    // What an outside bundle can put where Info.plist or a strings table belongs: each bundle that
    // has one is skipped or listed without its table, the rest of the folder is listed, and the scan
    // returns at all (a FIFO blocked it in open(), /dev/zero exhausted memory, the deep plist
    // overflowed the stack, the wide one took a minute).
    void hostileFilesLeaveTheRestOfTheFolderListed() {
        QTemporaryDir dir;
        QVERIFY(!BundleWriter(dir.path(), "Plain").write().isEmpty());
        QVariantList items;
        for (int i = 0; i < 100000; ++i)
            items << i;
        QVERIFY(!BundleWriter(dir.path(), "Wide").info("Items", items).write().isEmpty());
        QVERIFY(!BundleWriter(dir.path(), "Deep").rawInfoPlist(deeplyNestedInfo(10000)).write().isEmpty());
        // A name that is not UTF-8 has no path Qt can open: skipped, and said so.
        const QByteArray badName = QFile::encodeName(dir.path()) + "/Bad\xff\xfe.app";
        QCOMPARE(::rename(QFile::encodeName(BundleWriter(dir.path(), "Bad").write()).constData(),
                          badName.constData()),
                 0);
        const QString fifo = BundleWriter(dir.path(), "Fifo").write();
        const QString zero = BundleWriter(dir.path(), "Zero").write();
        const QString strings = BundleWriter(dir.path(), "Strings")
                                    .info("CFBundleDevelopmentRegion", "en")
                                    .strings("en", {{"CFBundleName", "Localized"}})
                                    .write();
        QVERIFY(QFile::remove(fifo + "/Contents/Info.plist"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo + "/Contents/Info.plist").constData(), 0600), 0);
        QVERIFY(QFile::remove(zero + "/Contents/Info.plist"));
        QVERIFY(QFile::link("/dev/zero", zero + "/Contents/Info.plist"));
        const auto names = [&] {
            QStringList found;
            for (const AppInfo& app : AppScanner::scan({dir.path()}))
                found << app.name;
            return found;
        };
        // The table is read while it is a file.
        QCOMPARE(names(), QStringList({"Localized", "Plain", "Wide"}));
        const QString table = strings + "/Contents/Resources/en.lproj/InfoPlist.strings";
        QVERIFY(QFile::remove(table));
        QVERIFY(QFile::link("/dev/zero", table));
        QCOMPARE(names(), QStringList({"Plain", "Strings", "Wide"}));
        QCOMPARE(logLines(QStringLiteral("INFO  scan: skipped a name that is not UTF-8 path=")).size(), 2);
        QCOMPARE(::rename(badName.constData(), QFile::encodeName(dir.filePath("Bad.app")).constData()), 0);
    }

    // libplist aborts the process on a binary dictionary key holding NUL bytes. Such an Info.plist is
    // unreadable: at the scan, which skips the bundle, and when an app stored by an earlier start is
    // described again.
    void aBinaryInfoPlistWithNulInAKeyIsUnreadable() {
        QTemporaryDir dir;
        QVERIFY(!BundleWriter(dir.path(), "Plain").write().isEmpty());
        // A key with a character beyond ASCII is written in UTF-16; its last two are then made NUL.
        QByteArray info = PropertyList::serialize(
            QVariantMap{{"CFBundleExecutable", "Nul"}, {QStringLiteral("CF+\x01é~~"), "x"}},
            PropertyList::Format::Binary);
        const QByteArray key = QByteArray::fromHex("00430046002b000100e9007e007e");
        QVERIFY(info.contains(key));
        info.replace(key, QByteArray::fromHex("00430046002b000100e900000000"));
        const QString bundle = BundleWriter(dir.path(), "Nul").rawInfoPlist(info).write();
        QVERIFY(!bundle.isEmpty());
        QStringList names;
        for (const AppInfo& app : AppScanner::scan({dir.path()}))
            names << app.name;
        QCOMPARE(names, QStringList{"Plain"});
        QVERIFY(!Bundle(bundle).hasInfoDictionary());
        QCOMPARE(AppFileWatcher::descriptor(bundle).name, "Nul");
    }

    void nestingIsCountedByComponents_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top level") << "/Applications/Foo.app" << false;
        QTest::newRow("nested") << "/Applications/Foo.app/Contents/Library/Bar.app" << true;
        QTest::newRow("upper case outer") << "/Applications/Foo.APP/Contents/Bar.app" << false;
    }

    void nestingIsCountedByComponents() {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(AppFileWatcher::isInsideAnotherApp(path), inside);
    }
};

QTEST_GUILESS_MAIN(tst_AppScanner)
#include "tst_AppScanner.moc"
