/*
 * Checks that a bookmark gives back the absolute path it was made from, and that folder access is
 * stopped as often as it was started. Paths go through makeBookmark and then resolve, and
 * hand-made damaged blobs go to resolve alone and must yield nothing. The access tests replace the
 * granting by two lambdas that log their calls, so that the order of starts and stops can be
 * compared; the last test uses the default grant instead. Paths are only text here: no folder is
 * created.
 */
#include "Platform/Persistence/SecurityScopedAccess.h"
#include "Platform/Persistence/SecurityScopedBookmarks.h"

#include <QTest>

class tst_SecurityScopedBookmarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bookmarkResolvesToItsPathAndIsNeverStale_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/home/user/Applications";
        QTest::newRow("spaces and non-ASCII") << "/Volumes/My Disk/Programme/Übersicht 应用";
        QTest::newRow("root") << "/";
    }

    void bookmarkResolvesToItsPathAndIsNeverStale() {
        QFETCH(QString, path);
        const std::optional<QByteArray> bookmark = SecurityScopedBookmarks::makeBookmark(path);
        QVERIFY(bookmark);
        QCOMPARE(SecurityScopedBookmarks::resolve(*bookmark),
                 (SecurityScopedBookmarks::Resolved{path, false}));
    }

    void noBookmarkForAnEmptyOrRelativePath() {
        QVERIFY(!SecurityScopedBookmarks::makeBookmark(QString()));
        QVERIFY(!SecurityScopedBookmarks::makeBookmark(QStringLiteral("Applications")));
        QVERIFY(!SecurityScopedBookmarks::makeBookmark(QStringLiteral("./Applications")));
    }

    void malformedBlobsResolveToNothing_data() {
        QTest::addColumn<QByteArray>("blob");
        // A real blob starts with the four bytes KRVB and a version byte of 1, so left(5) is a
        // whole header without a path and left(3) ends within the magic.
        const QByteArray valid = *SecurityScopedBookmarks::makeBookmark(QStringLiteral("/Applications"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << valid.left(5);
        QTest::newRow("cut inside the header") << valid.left(3);
        QTest::newRow("other magic") << QByteArray("XRVB\x01/Applications");
        QTest::newRow("other version") << QByteArray("KRVB\x02/Applications");
        // Two literals, because a hex escape takes in every hex digit that follows: in one piece,
        // the A of Applications would become part of the version byte's escape.
        QTest::newRow("relative path") << QByteArray("KRVB\x01"
                                                     "Applications");
        QTest::newRow("invalid UTF-8") << QByteArray("KRVB\x01/App\xff\xfe");
        // Without the length the array would end before the NUL and hold the valid path /App. Ten
        // bytes are the five of the header, the four of /App and the NUL.
        QTest::newRow("NUL in the path") << QByteArray("KRVB\x01/App\0s", 10);
        QTest::newRow("a foreign blob") << QByteArray("book\x00\x00\x00\x00mark\x00\x00\x00\x00", 16);
    }

    void malformedBlobsResolveToNothing() {
        QFETCH(QByteArray, blob);
        QVERIFY(!SecurityScopedBookmarks::resolve(blob));
    }

    void accessStaysBalanced() {
        QStringList started;
        QStringList stopped;
        const QString refused = QStringLiteral("/refused");
        SecurityScopedAccess access(
            SecurityScopedAccess::Grant{[&](const QString& path) {
                                            if (path == refused)
                                                return false;
                                            started.append(path);
                                            return true;
                                        },
                                        [&](const QString& path) { stopped.append(path); }});

        // Nothing has been started yet, so there is nothing to stop.
        access.stopAll();
        QVERIFY(stopped.isEmpty());

        const QStringList folders{QStringLiteral("/a"), refused, QStringLiteral("/b")};
        access.startAccess(folders);
        QCOMPARE(access.accessedPaths(), QStringList({"/a", "/b"}));

        // The same folders again: the first set is stopped before the second starts.
        access.startAccess(folders);
        QCOMPARE(started, QStringList({"/a", "/b", "/a", "/b"}));
        QCOMPARE(stopped, QStringList({"/a", "/b"}));
        QCOMPARE(access.accessedPaths(), QStringList({"/a", "/b"}));

        // An empty list still ends the running set and starts nothing. The refused folder was
        // never started, so it must not be stopped either.
        access.startAccess({});
        QCOMPARE(stopped, QStringList({"/a", "/b", "/a", "/b"}));
        QVERIFY(access.accessedPaths().isEmpty());
        QVERIFY(!stopped.contains(refused));
    }

    void withoutASandboxEveryAbsolutePathIsGranted() {
        SecurityScopedAccess access;
        access.startAccess({QStringLiteral("/a"), QStringLiteral("relative"), QString()});
        QCOMPARE(access.accessedPaths(), QStringList{QStringLiteral("/a")});
        access.stopAll();
        QVERIFY(access.accessedPaths().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SecurityScopedBookmarks)
#include "tst_SecurityScopedBookmarks.moc"
