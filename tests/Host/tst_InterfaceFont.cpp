// The desktop's interface font, read where each desktop keeps it, and what it means for the grid:
// how much of a real name fits under an icon at 1920 x 1080 with the fonts Debian's desktops install.
#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Host/InterfaceFont.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// GNOME's settings in a key file of their own, the way the session's backend would answer.
void useGnomeSettings(const QString& configHome, const QString& values) {
    // The keyfile backend reads glib-2.0/settings/keyfile below XDG_CONFIG_HOME, which is why the
    // directory made next has exactly that shape. With these variables set, the values written
    // here answer, and not the settings of whoever runs the tests.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas");
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    QDir().mkpath(configHome + QStringLiteral("/glib-2.0/settings"));
    QFile file(configHome + QStringLiteral("/glib-2.0/settings/keyfile"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile destructor closes and flushes the file on return, so the text is on disk before a
    // caller asks for the font.
    file.write(values.toUtf8());
}

// Points the config home at a directory with its own kdeglobals. An empty `font` leaves the line
// "font=", which is how the tests stand for a desktop without a chosen font.
void useKdeGlobals(const QString& configHome, const QString& font) {
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    QDir().mkpath(configHome);
    QFile file(configHome + QStringLiteral("/kdeglobals"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The font sits between another key and another section, so a reader has to find it by section
    // and key and not by position.
    file.write(QStringLiteral("[General]\nColorScheme=BreezeLight\nfont=%1\n\n[KDE]\nLookAndFeelPackage=x\n")
                   .arg(font)
                   .toUtf8());
}

// The grid's names: semibold at the cell's label size, elided at the cell's width.
QFont labelFont(double size) {
    // Only size and weight are passed. The family comes from the application font, so the tests
    // set that font first and then call this.
    return AppTypography::label(size, QFont::DemiBold);
}

// How many characters of `name` the grid shows before the ellipsis.
int shownCharacters(const QString& name, const QFont& font, double width) {
    // A name that fits counts in full. Otherwise the ellipsis is taken off the elided text:
    // "System M…" has 9 characters and counts as 8.
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(name) <= width)
        return int(name.size());
    return int(metrics.elidedText(name, Qt::ElideRight, width).size()) - 1;
}

} // namespace

// Parsing is tested on plain strings, lookup on settings files written below m_config, and
// legibility on the real layout and installed fonts. m_config lives as long as the test object, so
// each case that writes settings uses a subdirectory of its own.
class tst_InterfaceFont : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // a desktop name or settings backend chosen by one test does not reach the next.
    void cleanup() {
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("GSETTINGS_BACKEND");
        qunsetenv("GSETTINGS_SCHEMA_DIR");
    }

    // A size of 0 in the expected column means that the description gave no usable size, while its
    // family still counts.
    void gnomeDescriptions_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::newRow("family and size") << "Cantarell 11"
                                         << "Cantarell" << 11.0;
        QTest::newRow("two words") << "Noto Sans 10"
                                   << "Noto Sans" << 10.0;
        // Style words between family and size are dropped, so "Noto Sans Semi-Bold Italic 10.5"
        // keeps only "Noto Sans" and the fractional size.
        QTest::newRow("styles left out") << "Noto Sans Semi-Bold Italic 10.5"
                                         << "Noto Sans" << 10.5;
        QTest::newRow("no size") << "Ubuntu"
                                 << "Ubuntu" << 0.0;
        // Dropping styles has to stop before the family is empty: in "Bold 12" the one remaining
        // word is kept as the family.
        QTest::newRow("a style alone is a family") << "Bold 12"
                                                   << "Bold" << 12.0;
        QTest::newRow("absurd size") << "Cantarell 100000"
                                     << "Cantarell" << 0.0;
        QTest::newRow("spaces") << "  DejaVu   Sans   9 "
                                << "DejaVu Sans" << 9.0;
    }
    void gnomeDescriptions() {
        QFETCH(QString, description);
        QFETCH(QString, family);
        QFETCH(double, size);
        QCOMPARE(InterfaceFont::fromGnome(description), (InterfaceFont::Description{family, size}));
    }

    // Without a family there is no description at all, unlike a missing size. "11" is a size
    // alone, and the KDE text starts with a comma, so its first field is empty.
    void descriptionsWithoutAFamily() {
        QVERIFY(!InterfaceFont::fromGnome(QString()));
        QVERIFY(!InterfaceFont::fromGnome(QStringLiteral("11")));
        QVERIFY(!InterfaceFont::fromKde(QString()));
        QVERIFY(!InterfaceFont::fromKde(QStringLiteral(",10,-1,5,50,0,0,0,0,0")));
    }

    void kdeDescriptions_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        // The first two comma-separated fields are family and size. The two rows differ in the
        // number of fields and in the scale of the weight (50 against 400), and neither may change
        // the result.
        QTest::newRow("Plasma 5") << "Noto Sans,10,-1,5,50,0,0,0,0,0"
                                  << "Noto Sans" << 10.0;
        QTest::newRow("Plasma 6") << "Noto Sans,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
                                  << "Noto Sans" << 11.0;
    }
    void kdeDescriptions() {
        QFETCH(QString, description);
        QFETCH(QString, family);
        QFETCH(double, size);
        QCOMPARE(InterfaceFont::fromKde(description), (InterfaceFont::Description{family, size}));
    }

    void eachDesktopIsReadWhereItKeepsItsFont() {
        // XDG_CURRENT_DESKTOP is a colon-separated list, so GNOME has to be recognised after
        // "ubuntu" too.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        useGnomeSettings(m_config.filePath(QStringLiteral("gnome")),
                         QStringLiteral("[org/gnome/desktop/interface]\nfont-name='Noto Sans 12'\n"));
        QCOMPARE(InterfaceFont::current(), (InterfaceFont::Description{QStringLiteral("Noto Sans"), 12}));

        // The GNOME variables are still set here. Getting Cantarell 9 shows that the desktop's
        // name picks the source.
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        useKdeGlobals(m_config.filePath(QStringLiteral("kde")),
                      QStringLiteral("Cantarell,9,-1,5,50,0,0,0,0,0"));
        QCOMPARE(InterfaceFont::current(), (InterfaceFont::Description{QStringLiteral("Cantarell"), 9}));

        // Elsewhere, and where a desktop keeps no font: fontconfig's sans-serif.
        const std::optional<InterfaceFont::Description> sans = InterfaceFont::fontconfigSansSerif();
        // Checked first, because two empty optionals would compare equal and the comparisons below
        // would then prove nothing.
        QVERIFY(sans && !sans->family.isEmpty());
        // The config home still holds the kdeglobals with Cantarell 9, so this also shows that
        // another desktop does not read it.
        qputenv("XDG_CURRENT_DESKTOP", "openbox");
        QCOMPARE(InterfaceFont::current(), sans);
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        useKdeGlobals(m_config.filePath(QStringLiteral("kde-without-font")), QString());
        QCOMPARE(InterfaceFont::current(), sans);
    }

    void applyingMakesItTheProgramsFont() {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        useGnomeSettings(m_config.filePath(QStringLiteral("apply")),
                         QStringLiteral("[org/gnome/desktop/interface]\nfont-name='Cantarell 11'\n"));
        const QFont before = QGuiApplication::font();
        InterfaceFont::apply();
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Cantarell"));
        QCOMPARE(QGuiApplication::font().pointSizeF(), 11.0);
        // QFont::family() repeats the family asked for, whereas QFontInfo reports the one really
        // used. This line therefore needs Cantarell installed, and shows that the grid's labels
        // follow the application font.
        QCOMPARE(QFontInfo(labelFont(12)).family(), QStringLiteral("Cantarell"));
        QGuiApplication::setFont(before);
    }

    // The names' semibold: the family's semibold face where it has one, else its nearest (bold).
    // Measured at the grid's own label font and cell width, full screen and the window on a
    // 1920 x 1080 screen, against DejaVu Sans, where everything fell back before.
    void realNamesFitTheGridsCells_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("isFullscreen");
        QTest::addColumn<int>("atLeast");
        // Two families in two modes make four rows. The window's floor is 6 characters, one below
        // full screen's 7.
        for (const bool fullscreen : {true, false}) {
            const char* mode = fullscreen ? "full screen" : "window";
            QTest::addRow("Cantarell, %s", mode) << "Cantarell" << fullscreen << (fullscreen ? 7 : 6);
            QTest::addRow("Noto Sans, %s", mode) << "Noto Sans" << fullscreen << (fullscreen ? 7 : 6);
        }
    }
    void realNamesFitTheGridsCells() {
        QFETCH(QString, family);
        QFETCH(bool, isFullscreen);
        QFETCH(int, atLeast);
        // Qt silently substitutes another face for a missing family, and the figures below would
        // then describe the wrong font.
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + " is missing: run scripts/bootstrap"));
        const QSizeF screen(1920, 1080);
        const QSizeF window = isFullscreen ? screen : QSizeF(844, 638);
        const LauncherLayoutSpacing spacing = LauncherLayout::spacing(window, isFullscreen);
        // The cells share what is left of the height after the top inset and the bottom padding,
        // so the label size and cell width measured below come from the layout code itself.
        const double gridHeight = window.height() - spacing.gridTopInset() - spacing.bottomPadding;
        const LauncherLayoutCells cells =
            LauncherLayout::cells(QSizeF(window.width(), gridHeight), 7, 5, isFullscreen, spacing.scale);

        const QFont before = QGuiApplication::font();
        // Each call starts from `before`, so one face leaves nothing behind for the next. The
        // application font stays changed afterwards and is put back at the end of the test.
        const auto measure = [&](const QString& face, const QString& name) {
            QFont base = before;
            base.setFamily(face);
            QGuiApplication::setFont(base);
            return shownCharacters(name, labelFont(cells.labelFontSize), cells.cellWidth);
        };
        int shownInAll = 0;
        int dejaVuInAll = 0;
        for (const QString& name :
             {QStringLiteral("Passwords and Keys"), QStringLiteral("Disk Usage Analyzer"),
              QStringLiteral("System Monitor"), QStringLiteral("Software & Updates")}) {
            const int shown = measure(family, name);
            const int dejaVu = measure(QStringLiteral("DejaVu Sans"), name);
            qInfo("%s in %s at %.1f pt, %.0f pt wide: %d characters (DejaVu Sans: %d)", qPrintable(name),
                  qPrintable(family), cells.labelFontSize, cells.cellWidth, shown, dejaVu);
            QVERIFY2(shown >= atLeast, qPrintable(name));
            // A tie with DejaVu Sans is allowed for a single name, since a short one may fit in
            // both. Only the sum over the four names has to be strictly larger.
            QVERIFY2(shown >= dejaVu, qPrintable(name));
            shownInAll += shown;
            dejaVuInAll += dejaVu;
        }
        QVERIFY(shownInAll > dejaVuInAll);
        QGuiApplication::setFont(before);
    }
};

// Fonts and their metrics need a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(tst_InterfaceFont)
#include "tst_InterfaceFont.moc"
