/*
 * Checks that different spellings of an application path reduce to one absolute form, and that the
 * home directory is found without relying on the HOME variable.
 */
#include "Platform/AppCatalog/AppPathCanonicalizer.h"
#include "Platform/AppCatalog/RealHomeDirectory.h"

#include <QDir>
#include <QTest>

class tst_AppPathCanonicalizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The test creates none of these bundles, so the expected form has to follow from the path
    // text and, for a relative path, the working directory.
    void canonicalForms_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("dot and trailing slash") << "/Applications/./Foo.app/"
                                                << "/Applications/Foo.app";
        QTest::newRow("plain") << "/Applications/Foo.app"
                               << "/Applications/Foo.app";
        QTest::newRow("dot dot") << "/Applications/Utilities/../Foo.app"
                                 << "/Applications/Foo.app";
        QTest::newRow("double separators") << "/Applications//Foo.app"
                                           << "/Applications/Foo.app";
        // The expected value is built at run time because it depends on the directory the test is
        // started from.
        QTest::newRow("relative") << "Foo.app" << QDir::current().absoluteFilePath("Foo.app");
        // The root keeps its slash, although a trailing slash is removed from longer paths.
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("trailing dot") << "/Applications/."
                                      << "/Applications";
        QTest::newRow("trailing dot dot") << "/Applications/Utilities/.."
                                          << "/Applications";
        // Only a component that is exactly two dots steps up a level; a name that merely begins
        // with them is kept whole.
        QTest::newRow("dots in a name") << "/Applications/..Foo.app"
                                        << "/Applications/..Foo.app";
        QTest::newRow("leading double separator") << "//Applications/Foo.app"
                                                  << "/Applications/Foo.app";
    }

    void canonicalForms() {
        QFETCH(QString, path);
        QFETCH(QString, canonical);
        QCOMPARE(AppPathCanonicalizer::canonical(path), canonical);
    }

    // The test runner points HOME at a temporary folder; the real home comes from the user database.
    void realHomeIsTheUserDatabaseEntry() {
        const QString home = RealHomeDirectory::path();
        QVERIFY(!home.isEmpty());
        QVERIFY(QDir::isAbsolutePath(home));
        // An unset or empty HOME passes, since there is then nothing to differ from. With HOME
        // set, equality would mean that the path was taken from the environment.
        QVERIFY(home != qEnvironmentVariable("HOME") || qEnvironmentVariable("HOME").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_AppPathCanonicalizer)
#include "tst_AppPathCanonicalizer.moc"
