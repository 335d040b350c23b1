// The type scale: every role's size, weight and spacing as the views were built with them, the
// weight asked for on top of a role, the Latin family, the user's text scale and the spacing
// the compact sizes take from where they are drawn.
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Checks the type scale against a table written out by hand, so a changed size, weight, spacing or
// line height has to be changed here as well. The table rows become the data rows of scale and
// weightOnTop, while textScale looks a row up by the role's number, which is why the rows must
// stand in enum order. The text scale is shared by the whole process: textScale changes it and
// cleanup puts it back to 1.0, the value the size checks in the other tests count on.
constexpr qreal kNone = std::numeric_limits<qreal>::quiet_NaN();

struct Expected {
    const char* name;
    TextRole role;
    qreal size;
    int weight;
    qreal spacing;    // kNone: left to the widget or painter
    qreal lineHeight; // pixels; 0: the font's own
};

// Row i must hold the role whose enum value is i, since kExpected[role] is used as a lookup. Half
// sizes are written unrounded, so badge stays 10.5 here although its font gets 11 pixels at scale
// 1.0.
constexpr Expected kExpected[] = {
    {"displayLarge", TextRole::displayLarge, 57, QFont::Normal, -0.25, 64},
    {"displayMedium", TextRole::displayMedium, 45, QFont::Normal, 0, 52},
    {"displaySmall", TextRole::displaySmall, 36, QFont::Normal, 0, 44},
    {"headlineLarge", TextRole::headlineLarge, 32, QFont::Normal, 0, 40},
    {"headlineMedium", TextRole::headlineMedium, 28, QFont::Bold, -0.2, 36},
    {"headlineSmall", TextRole::headlineSmall, 24, QFont::Normal, 0, 32},
    {"titleLarge", TextRole::titleLarge, 22, QFont::Bold, 0, 28},
    {"titleMedium", TextRole::titleMedium, 16, QFont::DemiBold, 0.15, 24},
    {"titleSmall", TextRole::titleSmall, 14, QFont::Medium, 0.1, 20},
    {"bodyLarge", TextRole::bodyLarge, 16, QFont::Normal, 0.5, 24},
    {"bodyMedium", TextRole::bodyMedium, 14, QFont::Normal, 0.25, 21},
    {"bodySmall", TextRole::bodySmall, 12, QFont::Normal, 0.4, 16},
    {"labelLarge", TextRole::labelLarge, 14, QFont::Medium, 0.1, 20},
    {"labelMedium", TextRole::labelMedium, 12, QFont::Medium, 0.5, 16},
    {"labelSmall", TextRole::labelSmall, 11, QFont::Medium, 0.5, 16},
    {"badge", TextRole::badge, 10.5, QFont::ExtraBold, kNone, 0},
    {"caption", TextRole::caption, 11, QFont::Normal, kNone, 0},
    {"tag", TextRole::tag, 11.5, QFont::Bold, kNone, 0},
    {"footnote", TextRole::footnote, 12, QFont::Normal, kNone, 0},
    {"note", TextRole::note, 12.5, QFont::Normal, kNone, 0},
    {"chip", TextRole::chip, 12.5, QFont::Bold, kNone, 0},
    {"detail", TextRole::detail, 13, QFont::Normal, kNone, 0},
    {"buttonSmall", TextRole::buttonSmall, 13.5, QFont::Bold, kNone, 0},
    {"smallTitle", TextRole::smallTitle, 13.5, QFont::Bold, kNone, 0},
    {"message", TextRole::message, 14, QFont::DemiBold, kNone, 0},
    {"rowTitle", TextRole::rowTitle, 14.5, QFont::DemiBold, kNone, 0},
    {"lead", TextRole::lead, 15, QFont::Normal, kNone, 0},
    {"tileTitle", TextRole::tileTitle, 15, QFont::Bold, kNone, 0},
    {"button", TextRole::button, 15, QFont::Bold, kNone, 0},
    {"stepTitle", TextRole::stepTitle, 16, QFont::Bold, kNone, 0},
    {"heading", TextRole::heading, 17, QFont::Bold, kNone, 0},
    {"emoji", TextRole::emoji, 20, QFont::Normal, kNone, 0},
    {"noticeTitle", TextRole::noticeTitle, 26, QFont::Bold, kNone, 0},
};

// letterSpacing() reads 0 both for a font that never had a spacing and for one set to 0, as
// titleLarge is. Only the resolve mask tells them apart, and it also decides whether a widget's
// font inherits the spacing.
bool spacingSet(const QFont& font)
{
    return font.resolveMask() & QFont::LetterSpacingResolved;
}

// A spacing as a font holds it: Qt keeps it in 64ths of a pixel.
qreal stored(qreal spacing)
{
    // An expected spacing takes the same way through a QFont as the real one, so both lose the
    // same fraction. 0.4 would be 25.6 sixty-fourths and can't be held exactly, while 0.25 is
    // exactly 16.
    QFont font;
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font.letterSpacing();
}

} // namespace

class AppTextStylesTest : public QObject {
    Q_OBJECT

private:
    // Kept out of the private slots, because QtTest would otherwise run it as a test of its own.
    static void addRoleColumns()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("lineHeight");
        for (const Expected& e : kExpected)
            QTest::newRow(e.name) << int(e.role) << e.size << e.weight << e.spacing << e.lineHeight;
    }

private Q_SLOTS:
    // A failure here stops the whole run, as family checks mean nothing without the fonts.
    void initTestCase() { QVERIFY(AppFonts::ensureLoaded()); }

    // Runs after each data row, also when a check has returned early, so a scale set by one row
    // can't leak into the next.
    void cleanup() { AppFonts::setTextScale(1.0); }

    void everyRoleIsListed()
    {
        // noticeTitle is taken as the last enum value. A role added behind it needs this bound
        // moved together with its new table row.
        QCOMPARE(int(std::size(kExpected)), int(TextRole::noticeTitle) + 1);
        for (int i = 0; i < int(std::size(kExpected)); ++i)
            QCOMPARE(int(kExpected[i].role), i);
    }

    void scale_data() { addRoleColumns(); }
    void scale()
    {
        QFETCH(int, role);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, spacing);
        QFETCH(qreal, lineHeight);
        const auto r = TextRole(role);

        QCOMPARE(AppTextStyles::size(r), size);
        QCOMPARE(AppTextStyles::weight(r), weight);
        const QFont font = AppTextStyles::font(r);
        // With the scale at 1.0 the pixel size is the design size rounded, halves going up: 12.5
        // gives 13 and 14.5 gives 15.
        QCOMPARE(font.pixelSize(), qRound(size));
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.families().value(0), QString::fromLatin1(AppFonts::kPlexSansArabic));
        // NaN is unequal even to itself, so the marker has to be found with isnan and not with ==.
        if (std::isnan(spacing)) {
            QVERIFY(!AppTextStyles::letterSpacing(r));
            QVERIFY2(!spacingSet(font), "a compact size leaves the spacing to where it is drawn");
        } else {
            // A missing spacing turns into NaN here and fails the comparison with the expected
            // number, instead of an empty optional being read.
            QCOMPARE(AppTextStyles::letterSpacing(r).value_or(kNone), spacing);
            QVERIFY(spacingSet(font));
            QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
            QCOMPARE(font.letterSpacing(), stored(spacing));
        }

        // The style is the same font with its line height.
        const TextStyle style = AppTextStyles::style(r);
        QCOMPARE(style.font, font);
        // The style holds its line height as a multiple of the size, the table in pixels:
        // bodyMedium's 21 over 14 is 1.5. A compact role's 0 stays 0 whatever the size.
        QCOMPARE(style.lineHeight * size, lineHeight);
    }

    // A weight on top of a role changes the weight alone.
    void weightOnTop_data() { addRoleColumns(); }
    void weightOnTop()
    {
        QFETCH(int, role);
        QFETCH(int, weight);
        const auto r = TextRole(role);
        // The weight asked for must differ from the role's own, or an ignored argument would go
        // unnoticed. ExtraBold does for all roles but badge, which already has it and gets Medium.
        const int other = weight == QFont::ExtraBold ? QFont::Medium : QFont::ExtraBold;

        QFont expected = AppTextStyles::font(r);
        expected.setWeight(QFont::Weight(other));
        QCOMPARE(AppTextStyles::font(r, other), expected);
        QCOMPARE(AppTextStyles::style(r, other).font, expected);
        QCOMPARE(AppTextStyles::style(r, other).lineHeight, AppTextStyles::style(r).lineHeight);
    }

    void latinFamily_data()
    {
        QTest::addColumn<bool>("latin");
        QTest::addColumn<QString>("family");
        QTest::newRow("standard") << false << QString::fromLatin1(AppFonts::kPlexSansArabic);
        QTest::newRow("latin") << true << QString::fromLatin1(AppFonts::kPlexSans);
    }
    void latinFamily()
    {
        QFETCH(bool, latin);
        QFETCH(QString, family);
        const TextFamily f = latin ? TextFamily::latin : TextFamily::standard;

        const QFont byRole = AppTextStyles::font(TextRole::footnote, f);
        // QFontInfo reports the family Qt really matched, where QFont::family() would only repeat
        // the request. A fallback font therefore fails here.
        QCOMPARE(QFontInfo(byRole).family(), family);
        QCOMPARE(byRole.pixelSize(), 12);
        QCOMPARE(byRole.weight(), QFont::Normal);
        const QFont weighted = AppTextStyles::font(TextRole::message, QFont::Medium, f);
        QCOMPARE(QFontInfo(weighted).family(), family);
        QCOMPARE(weighted.pixelSize(), 14);
        QCOMPARE(weighted.weight(), QFont::Medium);
        // A fitted font takes a free size instead of a role's, and rounds it the same way: 33.6
        // gives 34.
        const QFont fitted = AppTextStyles::fitted(33.6, QFont::DemiBold, f);
        QCOMPARE(QFontInfo(fitted).family(), family);
        QCOMPARE(fitted.pixelSize(), 34);
        QCOMPARE(fitted.weight(), QFont::DemiBold);
    }

    // Half pixels are multiplied by the user's scale before rounding, as the views always had it.
    void textScale_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        // Rounding first would give 11 × 1.15 = 12.65 and so 13 pixels, which makes the row tell
        // the two orders apart.
        QTest::newRow("badge 1.15") << int(TextRole::badge) << 1.15 << 12;       // 12.075, not 11 × 1.15
        QTest::newRow("tag 1.15") << int(TextRole::tag) << 1.15 << 13;           // 13.225, not 12 × 1.15
        QTest::newRow("note 0.9") << int(TextRole::note) << 0.9 << 11;           // 11.25, not 13 × 0.9
        QTest::newRow("rowTitle 1.25") << int(TextRole::rowTitle) << 1.25 << 18; // 18.125
        // Whole design sizes come out the same in either order: 17 × 1.25 is 21.25 and 14 × 1.1 is
        // 15.4.
        QTest::newRow("heading 1.25") << int(TextRole::heading) << 1.25 << 21;
        QTest::newRow("bodyMedium 1.1") << int(TextRole::bodyMedium) << 1.1 << 15;
    }
    void textScale()
    {
        QFETCH(int, role);
        QFETCH(double, scale);
        QFETCH(int, pixels);

        // The scale has to be set before the fonts are asked for, because a QFont carries its
        // pixel size as a plain value.
        AppFonts::setTextScale(scale);
        QCOMPARE(AppTextStyles::font(TextRole(role)).pixelSize(), pixels);
        QCOMPARE(AppTextStyles::font(TextRole(role), QFont::Bold).pixelSize(), pixels);
        // The design size stays what layouts step by.
        QCOMPARE(AppTextStyles::size(TextRole(role)), kExpected[role].size);
    }

    // A compact size set on a widget keeps the spacing of the widget's surroundings; a spaced
    // role brings its own.
    void spacingFromSurroundings_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<qreal>("shown");
        QTest::newRow("note inherits") << int(TextRole::note) << 0.25;
        QTest::newRow("heading inherits") << int(TextRole::heading) << 0.25;
        QTest::newRow("bodySmall its own") << int(TextRole::bodySmall) << 0.4;
        // An explicit 0 must win over the parent's 0.25, so a role without extra spacing still has
        // to set it.
        QTest::newRow("titleLarge its own") << int(TextRole::titleLarge) << 0.0;
    }
    void spacingFromSurroundings()
    {
        QFETCH(int, role);
        QFETCH(qreal, shown);

        QWidget parent;
        // bodyMedium gives the surroundings a spacing of 0.25. The label's font takes over from
        // its parent whatever its own resolve mask leaves open.
        parent.setFont(AppTextStyles::font(TextRole::bodyMedium));
        QLabel label(&parent);
        label.setFont(AppTextStyles::font(TextRole(role)));
        QCOMPARE(label.font().letterSpacing(), stored(shown));
        QCOMPARE(label.font().pixelSize(), qRound(AppTextStyles::size(TextRole(role))));
    }
};

QTEST_MAIN(AppTextStylesTest)
#include "tst_app_text_styles.moc"
