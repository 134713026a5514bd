/*
 * Pins down what DockContainerURL::parse makes of a korvel-dock URL. A table pairs each URL with
 * an expected result, and parse() runs once per row and compares the fields. Two outcomes are kept
 * apart: a different or missing scheme gives no Request, while a missing or malformed query still
 * gives one, with the affected fields empty. One more test parses numbers under a comma-decimal
 * locale.
 */
#include "Features/Launcher/Application/DockContainerURL.h"

#include <QTest>

using Request = DockContainerURL::Request;
Q_DECLARE_METATYPE(std::optional<Request>)

namespace {

// An omitted anchor or t stays empty, so a row names just what it expects. The optional return
// type matches the "expected" column, as QTest requires.
std::optional<Request> request(std::optional<QString> id, std::optional<QPointF> anchor = {},
                               std::optional<double> t = {}) {
    return Request{std::move(id), anchor, t};
}

} // namespace

class tst_DockContainerURL : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<Request>>("expected");
        // request(none) stands for an accepted URL without an id, an empty std::optional<Request>
        // for a refused one.
        const auto none = std::optional<QString>();

        QTest::newRow("full") << "korvel-dock://open?id=work&x=10.5&y=-20&t=1700000000.25"
                              << request(QStringLiteral("work"), QPointF(10.5, -20), 1700000000.25);
        QTest::newRow("other scheme") << "https://open?id=work" << std::optional<Request>();
        // URL schemes are case-insensitive.
        QTest::newRow("upper-case scheme") << "KORVEL-DOCK://open?id=work" << request(QStringLiteral("work"));
        QTest::newRow("mixed-case scheme") << "Korvel-Dock:?id=work" << request(QStringLiteral("work"));
        QTest::newRow("longer scheme") << "korvel-docks:?id=work" << std::optional<Request>();
        QTest::newRow("no scheme") << "/open?id=work" << std::optional<Request>();
        QTest::newRow("empty") << "" << std::optional<Request>();
        QTest::newRow("no query") << "korvel-dock://open" << request(none);
        QTest::newRow("empty query") << "korvel-dock:?" << request(none);
        QTest::newRow("no host or path") << "korvel-dock:?id=a" << request(QStringLiteral("a"));
        QTest::newRow("id without equals") << "korvel-dock://?id&x=1&y=2" << request(none, QPointF(1, 2));
        // Present but empty is not missing: containerID holds an empty string here, but no value
        // in the row above.
        QTest::newRow("id with empty value") << "korvel-dock://?id=" << request(QString());
        QTest::newRow("first id counts") << "korvel-dock://?id=one&id=two" << request(QStringLiteral("one"));
        QTest::newRow("first valueless id counts") << "korvel-dock://?id&id=two" << request(none);
        // The bad first x hides the later x=1, and y=2 alone makes no anchor.
        QTest::newRow("first x counts even when bad") << "korvel-dock://?x=a&x=1&y=2" << request(none);
        // Items are split before decoding, so %26 and %3D become part of the value instead of
        // ending it.
        QTest::newRow("percent-encoded id")
            << "korvel-dock://?id=%E5%B7%A5%E4%BD%9C%20a%26b%3Dc" << request(QStringLiteral("工作 a&b=c"));
        QTest::newRow("plus stays") << "korvel-dock://?id=a+b" << request(QStringLiteral("a+b"));
        QTest::newRow("percent-encoded name") << "korvel-dock://?%69d=x" << request(QStringLiteral("x"));
        // One bad escape in x costs the intact id as well, yet the URL is still accepted.
        QTest::newRow("malformed escape drops every item") << "korvel-dock://?id=a&x=%zz" << request(none);
        QTest::newRow("malformed escape outside the query") << "korvel-dock://host%g1?id=a" << request(none);
        QTest::newRow("question mark inside the fragment") << "korvel-dock://a#f?id=a" << request(none);
        QTest::newRow("fragment ends the query") << "korvel-dock://?id=a#x=1" << request(QStringLiteral("a"));
        QTest::newRow("x without y") << "korvel-dock://?x=1" << request(none);
        QTest::newRow("y not a number") << "korvel-dock://?x=1&y=abc" << request(none);
        // A number has to fill its whole value, and a bad x takes the good y with it.
        QTest::newRow("leading space") << "korvel-dock://?x=%201&y=2" << request(none);
        QTest::newRow("trailing space") << "korvel-dock://?x=1%20&y=2" << request(none);
        QTest::newRow("literal space") << "korvel-dock://?x= 1&y=2" << request(none);
        QTest::newRow("trailing text") << "korvel-dock://?x=1px&y=2" << request(none);
        QTest::newRow("comma is no decimal point") << "korvel-dock://?x=1,5&y=2" << request(none);
        // %2B decodes to a plus sign, so x is +1e2 = 100. The t=0 must arrive as a value, not as a
        // missing time.
        QTest::newRow("exponent and sign")
            << "korvel-dock://?x=%2B1e2&y=-2.5E-1&t=0" << request(none, QPointF(100, -0.25), 0.0);
        QTest::newRow("nan") << "korvel-dock://?x=nan&y=1&t=nan" << request(none);
        QTest::newRow("inf") << "korvel-dock://?x=inf&y=-infinity&t=INF" << request(none);
        QTest::newRow("overflow") << "korvel-dock://?t=1e400" << request(none);
        QTest::newRow("empty number") << "korvel-dock://?t=" << request(none);
        QTest::newRow("t alone") << "korvel-dock://?t=12" << request(none, std::nullopt, 12.0);
    }

    void parse() {
        QFETCH(QString, url);
        QFETCH(std::optional<Request>, expected);
        const auto parsed = DockContainerURL::parse(url);
        // A failing QCOMPARE returns from the test, so past this line both optionals are set or
        // both are empty, and parsed can be dereferenced once expected is known to be set.
        QCOMPARE(parsed.has_value(), expected.has_value());
        if (!expected)
            return;
        QCOMPARE(parsed->containerID, expected->containerID);
        QCOMPARE(parsed->anchor.has_value(), expected->anchor.has_value());
        if (expected->anchor)
            QCOMPARE(*parsed->anchor, *expected->anchor);
        QCOMPARE(parsed->issuedAt, expected->issuedAt);
    }

    // German number format has a decimal comma, so a locale-dependent parser would stop after the
    // 1 of 1.5. The locale is set to C before the comparison, because a failing QCOMPARE returns
    // at once and would skip the reset.
    void numbersIgnoreTheProcessLocale() {
        const char* previous = setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const auto parsed = DockContainerURL::parse(QStringLiteral("korvel-dock://?x=1.5&y=2&t=3"));
        if (previous)
            setlocale(LC_NUMERIC, "C");
        QCOMPARE(parsed->anchor, QPointF(1.5, 2));
    }
};

QTEST_GUILESS_MAIN(tst_DockContainerURL)
#include "tst_DockContainerURL.moc"
