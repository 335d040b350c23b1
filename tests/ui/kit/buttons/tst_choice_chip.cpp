// The kit's chip in each of its looks, light and dark, painted over the page colour: the choice
// chip selected and not, with and without an icon; the filter chip with its check mark while
// selected (never mirrored) and without it otherwise; the add chip; the caller's colours of a
// status chip and of a chip tinted at an opacity. Also what a tap reports and the room the
// check mark takes.
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/buttons/choice_chip.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/theme_service.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// What a chip should show, as tokens, read once the mode of the row is set.
struct Look {
    TvColor fill = AppColors::card;
    qreal fillOpacity = 1;
    TvColor border = AppColors::border;
    TvColor text = AppColors::ink;
    std::optional<TvColor> glyph;
};

struct Setup {
    ChoiceChip::Kind kind = ChoiceChip::Kind::choice;
    bool selected = false;
    TvIcon icon;
    std::optional<ChoiceChip::Colors> colors;
};

constexpr int kGlyphLeft = ChoiceChip::kPadH;
constexpr int kTextLeft = ChoiceChip::kPadH + ChoiceChip::kIconSize + ChoiceChip::kIconGap + 4;

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether `c` lies on the way from `from` to `to`, most of the way: a glyph's or a letter's
// strongest pixel, which antialiasing leaves short of the full colour.
bool toward(const QColor& c, const QColor& from, const QColor& to)
{
    const qreal d[3] = {qreal(to.red() - from.red()), qreal(to.green() - from.green()), qreal(to.blue() - from.blue())};
    const qreal e[3] = {qreal(c.red() - from.red()), qreal(c.green() - from.green()), qreal(c.blue() - from.blue())};
    const qreal length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const qreal t = length > 0 ? (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / length : 0;
    const QColor blend(qRound(from.red() + d[0] * t), qRound(from.green() + d[1] * t), qRound(from.blue() + d[2] * t));
    return t >= 0.6 && distance(c, blend) <= 30;
}

// `c` at `opacity` of its alpha over the opaque `ground`.
QColor over(const QColor& c, qreal opacity, const QColor& ground)
{
    const qreal a = c.alphaF() * opacity;
    const auto ch = [a](int top, int under) { return qRound(top * a + under * (1 - a)); };
    return QColor(ch(c.red(), ground.red()), ch(c.green(), ground.green()), ch(c.blue(), ground.blue()));
}

// The chip painted over the page colour, read from its start side.
struct Shot {
    QImage image;
    bool rtl;

    QColor at(int fromStart, int y) const
    {
        return image.pixelColor(rtl ? image.width() - 1 - fromStart : fromStart, y);
    }
    // The pixel of columns [from, to) from the start side and rows 8 to 28 farthest from `ground`.
    QColor strongest(int from, int to, const QColor& ground) const
    {
        QColor best = ground;
        for (int y = 8; y < 28; ++y)
            for (int x = from; x < to; ++x)
                if (distance(at(x, y), ground) > distance(best, ground))
                    best = at(x, y);
        return best;
    }
    // Columns [fromStart, fromStart + width) of rows 8 to 28, clear of the rounded ends.
    QImage box(int fromStart, int width) const
    {
        const int left = rtl ? image.width() - fromStart - width : fromStart;
        return image.copy(left, 8, width, 20);
    }
};

Shot shoot(ChoiceChip& chip, bool rtl)
{
    chip.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    chip.resize(chip.sizeHint());
    QImage image(chip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(AppColors::page.color());
    chip.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return {image, rtl};
}

ChoiceChip::Colors tinted()
{
    ChoiceChip::Colors c;
    c.fill = c.border = c.icon = AppColors::success;
    c.fillOpacity = 0.18;
    c.text = AppColors::ink;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(Setup)

class TstChoiceChip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    void cleanup() { ThemeService::I().setMode(QStringLiteral("light")); }

    void looks_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<Look>("look");
        using K = ChoiceChip::Kind;
        const TvIcon bar = AppIcons::minusBold;
        const ChoiceChip::Colors status = ChoiceChip::Colors::filled(AppColors::warning);
        struct Row {
            const char* name;
            Setup setup;
            bool rtl;
            Look look;
        };
        const Row rows[] = {
            {"choice, selected",
             {K::choice, true, {}, {}},
             false,
             {AppColors::primary, 1, AppColors::primary, AppColors::white, {}}},
            {"choice", {K::choice, false, {}, {}}, false, {AppColors::card, 1, AppColors::border, AppColors::ink, {}}},
            {"choice with an icon, selected",
             {K::choice, true, bar, {}},
             false,
             {AppColors::primary, 1, AppColors::primary, AppColors::white, AppColors::white}},
            {"choice with an icon",
             {K::choice, false, bar, {}},
             false,
             {AppColors::card, 1, AppColors::border, AppColors::ink, AppColors::primary}},
            {"choice with an icon, right to left",
             {K::choice, false, bar, {}},
             true,
             {AppColors::card, 1, AppColors::border, AppColors::ink, AppColors::primary}},
            {"filter, selected",
             {K::filter, true, {}, {}},
             false,
             {AppColors::primary, 1, AppColors::primary, AppColors::white, AppColors::white}},
            {"filter, selected, right to left",
             {K::filter, true, {}, {}},
             true,
             {AppColors::primary, 1, AppColors::primary, AppColors::white, AppColors::white}},
            {"filter", {K::filter, false, {}, {}}, false, {AppColors::card, 1, AppColors::border, AppColors::ink, {}}},
            {"add",
             {K::add, false, {}, {}},
             false,
             {AppColors::tint, 1, AppColors::primary, AppColors::primary, AppColors::primary}},
            {"status, selected",
             {K::choice, true, bar, status},
             false,
             {AppColors::warning, 1, AppColors::warning, AppColors::white, AppColors::white}},
            {"status",
             {K::choice, false, bar, status},
             false,
             {AppColors::card, 1, AppColors::border, AppColors::ink, AppColors::warning}},
            {"status, right to left",
             {K::choice, false, bar, status},
             true,
             {AppColors::card, 1, AppColors::border, AppColors::ink, AppColors::warning}},
            {"tinted filter, selected",
             {K::filter, true, {}, tinted()},
             false,
             {AppColors::success, 0.18, AppColors::success, AppColors::ink, AppColors::success}},
            {"tinted filter",
             {K::filter, false, {}, tinted()},
             false,
             {AppColors::card, 1, AppColors::border, AppColors::ink, {}}},
        };
        for (const bool dark : {false, true})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(r.name), dark ? "dark" : "light")))
                    << r.setup << dark << r.rtl << r.look;
    }
    void looks()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, dark);
        QFETCH(bool, rtl);
        QFETCH(Look, look);
        ThemeService::I().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ChoiceChip chip(UiText(QStringLiteral("Phones")), setup.kind);
        if (!setup.icon.isNull())
            chip.setIcon(setup.icon);
        if (setup.colors)
            chip.setColors(*setup.colors);
        chip.setSelected(setup.selected);
        QCOMPARE(chip.glyph().isNull(), !look.glyph.has_value());
        const Shot shot = shoot(chip, rtl);
        QCOMPARE(shot.image.height(), ChoiceChip::kHeight);

        const QColor ground = AppColors::page.color();
        const QColor fill = over(look.fill.color(), look.fillOpacity, ground);
        const int mid = shot.image.width() / 2;
        QVERIFY2(distance(shot.at(mid, 5), fill) <= 6, qPrintable(shot.at(mid, 5).name() + " " + fill.name()));
        QVERIFY2(distance(shot.at(mid, 0), look.border.color()) <= 9,
                 qPrintable(shot.at(mid, 0).name() + " " + look.border.color().name()));
        // Nothing is painted outside the rounded ends.
        QCOMPARE(shot.image.pixelColor(0, 0), ground);

        const QColor text = shot.strongest(kTextLeft, shot.image.width() - ChoiceChip::kPadH, fill);
        QVERIFY2(toward(text, fill, look.text.color()), qPrintable(text.name() + " " + look.text.color().name()));
        if (look.glyph) {
            const QColor glyph = shot.strongest(kGlyphLeft, kGlyphLeft + ChoiceChip::kIconSize, fill);
            QVERIFY2(toward(glyph, fill, look.glyph->color()),
                     qPrintable(glyph.name() + " " + look.glyph->color().name()));
            // The gap between the glyph and the label stays clear.
            const QColor gap = shot.strongest(kGlyphLeft + ChoiceChip::kIconSize + 1, kTextLeft - 4, fill);
            QVERIFY2(distance(gap, fill) <= 30, qPrintable(gap.name()));
        }
    }

    // The filter chip's check mark stands at the start side in both directions, drawn as it is.
    void theCheckMarkIsNeverMirrored()
    {
        ChoiceChip chip(UiText(QStringLiteral("Phones")), ChoiceChip::Kind::filter);
        chip.setSelected(true);
        QCOMPARE(chip.glyph(), AppIcons::checkBold);
        const QImage ltr = shoot(chip, false).box(kGlyphLeft, ChoiceChip::kIconSize);
        const QImage rtl = shoot(chip, true).box(kGlyphLeft, ChoiceChip::kIconSize);
        QVERIFY(ltr != ltr.mirrored(true, false));
        QCOMPARE(rtl, ltr);
    }

    // The check mark takes the room of an icon: it widens a chip without one, and replaces the
    // icon of one that has it.
    void theCheckMarkTakesTheIconsRoom()
    {
        ChoiceChip plain(UiText(QStringLiteral("Phones")), ChoiceChip::Kind::filter);
        const int narrow = plain.sizeHint().width();
        plain.setSelected(true);
        QCOMPARE(plain.sizeHint().width(), narrow + ChoiceChip::kIconSize + ChoiceChip::kIconGap);
        plain.setSelected(false);
        QCOMPARE(plain.sizeHint().width(), narrow);

        ChoiceChip withIcon(UiText(QStringLiteral("Phones")), ChoiceChip::Kind::filter);
        withIcon.setIcon(AppIcons::minusBold);
        const int wide = withIcon.sizeHint().width();
        QCOMPARE(withIcon.glyph(), AppIcons::minusBold);
        withIcon.setSelected(true);
        QCOMPARE(withIcon.glyph(), AppIcons::checkBold);
        QCOMPARE(withIcon.sizeHint().width(), wide);

        // A choice chip never shows one.
        ChoiceChip choice(UiText(QStringLiteral("Phones")));
        choice.setSelected(true);
        QVERIFY(choice.glyph().isNull());
        QCOMPARE(choice.sizeHint().width(), narrow);
    }

    void aTapReportsAndKeepsNoChoice_data()
    {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("click") << 0;
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void aTapReportsAndKeepsNoChoice()
    {
        QFETCH(int, key);
        setMotion(false);
        ChoiceChip chip(UiText(QStringLiteral("Phones")), ChoiceChip::Kind::filter);
        chip.resize(chip.sizeHint());
        chip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chip));
        QSignalSpy tapped(&chip, &ChoiceChip::tapped);
        if (key == 0)
            QTest::mouseClick(&chip, Qt::LeftButton, Qt::NoModifier, chip.rect().center());
        else
            QTest::keyClick(&chip, Qt::Key(key));
        QCOMPARE(tapped.count(), 1);
        QVERIFY(!chip.isSelected());
    }
};

QTEST_MAIN(TstChoiceChip)
#include "tst_choice_chip.moc"
