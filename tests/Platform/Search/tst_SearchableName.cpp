/*
 * Checks the three search keys made from an app name and the rank a query gets against them.
 * SearchableName::make turns the name into a lower-case key, a Latin key and the initials, and
 * score then compares the query with these keys as they are. The tables pair names in several
 * scripts with the expected keys and ranks. The last test makes keys on several threads at once,
 * since transliteration must give the same result on each.
 */
#include "Platform/Search/SearchableName.h"

#include <QTest>
#include <QThread>

class tst_SearchableName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lower-case key keeps spaces and accents. The Latin key drops both, and the initials take
    // the first Latin letter of each word, where each Chinese character counts as a word of its
    // own.
    void keys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("initials");
        QTest::newRow("latin words") << "Visual Studio Code"
                                     << "visual studio code"
                                     << "visualstudiocode"
                                     << "vsc";
        QTest::newRow("one word") << "Safari"
                                  << "safari"
                                  << "safari"
                                  << "s";
        QTest::newRow("accent") << "Café"
                                << "café"
                                << "cafe"
                                << "c";
        // Only the marks are taken off: Ü becomes u and ö becomes o, but ß is kept in the Latin
        // key. A query of "grosse" therefore does not match this name.
        QTest::newRow("umlaut") << "Übersicht Größe"
                                << "übersicht größe"
                                << "ubersichtgroße"
                                << "ug";
        QTest::newRow("chinese") << "微信"
                                 << "微信"
                                 << "weixin"
                                 << "wx";
        // Five characters give the syllables wang, yi, yun, yin and le, hence wyyyl. The last
        // character has more than one reading, and the key holds just this one.
        QTest::newRow("chinese five") << "网易云音乐"
                                      << "网易云音乐"
                                      << "wangyiyunyinle"
                                      << "wyyyl";
        QTest::newRow("cyrillic") << "Телеграм Десктоп"
                                  << "телеграм десктоп"
                                  << "telegramdesktop"
                                  << "td";
        QTest::newRow("greek") << "Ελληνικά"
                               << "ελληνικά"
                               << "ellenika"
                               << "e";
        // Spaces stay as typed in the lower-case key, while a run of them adds no empty word to
        // the initials.
        QTest::newRow("runs of spaces") << "  Two   Words "
                                        << "  two   words "
                                        << "twowords"
                                        << "tw";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }

    void keys() {
        QFETCH(QString, name);
        const SearchableName keys = SearchableName::make(name);
        QTEST(keys.lower, "lower");
        QTEST(keys.latin, "latin");
        QTEST(keys.initials, "initials");
    }

    // Ranks by key and place: 0 equals the lower-case key, 1 starts it, 2 starts the initials, 3
    // starts the Latin key, 4 is inside the lower-case key, 5 inside the initials, 6 inside the
    // Latin key. The lowest rank that fits counts: "saf" is inside "safari" as well, but starts it
    // and gets 1.
    void score_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("expected"); // -1: no match
        QTest::newRow("equal") << "Safari"
                               << "safari" << 0;
        QTest::newRow("prefix") << "Safari"
                                << "saf" << 1;
        QTest::newRow("inside") << "Safari"
                                << "afa" << 4;
        QTest::newRow("initials prefix") << "Visual Studio Code"
                                         << "vsc" << 2;
        QTest::newRow("word inside") << "Visual Studio Code"
                                     << "studio" << 4;
        QTest::newRow("inside initials") << "Visual Studio Code"
                                         << "sc" << 5;
        // The lower-case key has a space between "l" and "stu", so only the Latin key
        // "visualstudiocode" contains this query.
        QTest::newRow("latin without spaces") << "Visual Studio Code"
                                              << "lstu" << 6;
        // The query equals the whole Latin key, yet gets the rank of a prefix: 0 is kept for the
        // lower-case key, as the next row shows.
        QTest::newRow("accent through latin") << "Café"
                                              << "cafe" << 3;
        QTest::newRow("accent typed") << "Café"
                                      << "café" << 0;
        QTest::newRow("pinyin initials") << "微信"
                                         << "wx" << 2;
        QTest::newRow("pinyin full") << "微信"
                                     << "weixin" << 3;
        QTest::newRow("pinyin inside") << "微信"
                                       << "xin" << 6;
        QTest::newRow("hanzi") << "微信"
                               << "微" << 1;
        QTest::newRow("cyrillic typed") << "Телеграм"
                                        << "теле" << 1;
        QTest::newRow("cyrillic in latin") << "Телеграм"
                                           << "tele" << 3;
        QTest::newRow("umlaut in latin") << "Übersicht"
                                         << "uber" << 3;
        // The query is not folded, so a caller has to lower its case before scoring.
        QTest::newRow("case-sensitive on keys") << "Safari"
                                                << "Saf" << -1;
        QTest::newRow("no match") << "Safari"
                                  << "xyz" << -1;
        QTest::newRow("empty name") << ""
                                    << "a" << -1;
    }

    void score() {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(int, expected);
        // A query that matches nothing gives an empty optional, which -1 stands for because the
        // ranks start at 0.
        QCOMPARE(SearchableName::make(name).score(query).value_or(-1), expected);
    }

    // Four threads make the same key 200 times each. They only count wrong results, and the
    // comparison is made on the test's own thread.
    void eachThreadHasItsOwnTransliterator() {
        QList<QThread*> threads;
        QAtomicInt wrong = 0;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([&] {
                for (int i = 0; i < 200; ++i) {
                    if (SearchableName::make(QStringLiteral("微信")).latin != QStringLiteral("weixin"))
                        wrong.ref();
                }
            });
            threads.last()->start();
        }
        // The lambdas hold a reference to the local counter, so every thread must have ended
        // before it is read and goes out of scope. A QThread must also not be deleted while it
        // runs.
        for (QThread* thread : threads) {
            thread->wait();
            delete thread;
        }
        QCOMPARE(wrong.loadRelaxed(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SearchableName)
#include "tst_SearchableName.moc"
