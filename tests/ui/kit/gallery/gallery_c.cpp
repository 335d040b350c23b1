// Scenes of the search picker and its field, the charts, the status chip, the pay method
// picker and the small shared views.

#include "tests/ui/kit/gallery/gallery_registry.h"

#include "core/net/net_status.h"
#include "core/state/locator.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/charts/bar_list.h"
#include "ui/kit/charts/donut_chart.h"
#include "ui/kit/charts/trend_chart.h"
#include "ui/kit/feedback/offline_banner.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/fields/picker_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/lists/search_picker.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/views/legal_consent.h"
#include "ui/kit/views/notification_bell.h"
#include "ui/kit/views/status_chip.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/kit/views/web_dashboard_note.h"
#include "ui/nav/overlay_layer.h"
#include "ui/theme/app_colors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Asks tx for the key and takes the fallback when tx hands the key itself back, which is how a
// missing text shows here. With no entry for "reg.country" the result is "Country"; with one, it
// is the text of the variant's language. The fallback is read as UTF-8 so that a character such as
// the "…" in "Choose…" survives.
QString T(const char* key, const char* fallback)
{
    const QString v = tx(QLatin1String(key));
    return v == QLatin1String(key) ? QString::fromUtf8(fallback) : v;
}

// Sets widgets side by side in a new holder. The layout makes each widget a child of the holder,
// so the caller only has to place the holder itself.
QWidget* row(std::initializer_list<QWidget*> items, int spacing = 12)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* i : items)
        l->addWidget(i, 0, Qt::AlignVCenter);
    // The stretch takes the width left over, so the items keep together at the leading edge
    // instead of spreading out; in the Arabic variant that edge is the right one.
    l->addStretch(1);
    return w;
}

// Gives the charts and bar lists of these scenes the same frame and padding, so that they can be
// compared with each other.
AppCard* card(QWidget* inner)
{
    auto* c = new AppCard(inner);
    c->setPadding(16);
    return c;
}

// Points the chart's read-out at one period once the scene is on screen.
void pointAt(TrendChart* chart, qreal share)
{
    // The chart's width is read inside the timer because it has no final size while the scene is
    // being built; the runner resizes and shows the page afterwards. With the chart as context,
    // the call is dropped if the chart is deleted first.
    QTimer::singleShot(10, chart, [chart, share] {
        // A share of 0 lands 8 px from the left edge and a share of 1 lands 8 px from the right
        // edge. For a chart 640 wide, 8/11 gives 8 + 624 * 8/11, about x = 462.
        const QPointF at(8 + (chart->width() - 16) * share, chart->height() / 2.0);
        // A move with no button held is a plain hover. sendEvent delivers it before returning, so
        // the event may live on the stack; a posted one would have to be on the heap.
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    });
}

// Joins three arrays by index, so each must keep twelve entries to match the loop. The first point
// is "Jan 2024" with 4200 and 3100.
QList<ChartPoint> monthPoints()
{
    const double income[] = {4200, 5100, 4800, 6900, 6100, 7400, 8300, 7900, 9100, 8700, 10400, 11800};
    const double costs[] = {3100, 3500, 3900, 4100, 3800, 4600, 5200, 4900, 5600, 6100, 6400, 7000};
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QList<ChartPoint> out;
    for (int i = 0; i < 12; ++i)
        out.append(ChartPoint{QString::fromLatin1(months[i]) + QStringLiteral(" 2024"), income[i], costs[i]});
    return out;
}

} // namespace

// Puts the picker sheet over a page in its open state without going through a real opening: the
// layer is built, sized and advanced by hand.
TV_GALLERY_SCENE(search_picker, 560, 720)
{
    auto* page = new GalleryPage;
    page->add(new PickerField(T("reg.currency", "Currency")));
    page->addStretch();
    const struct {
        const char* flag;
        const char* name;
        const char* code;
        const char* dial;
    } countries[] = {{"TR", "Türkiye", "TRY", "+90"},        {"IQ", "Iraq", "IQD", "+964"},
                     {"DE", "Germany", "EUR", "+49"},        {"FR", "France", "EUR", "+33"},
                     {"SA", "Saudi Arabia", "SAR", "+966"},  {"AE", "United Arab Emirates", "AED", "+971"},
                     {"EG", "Egypt", "EGP", "+20"},          {"JO", "Jordan", "JOD", "+962"},
                     {"GB", "United Kingdom", "GBP", "+44"}, {"US", "United States", "USD", "+1"},
                     {"SY", "Syria", "SYP", "+963"},         {"LB", "Lebanon", "LBP", "+961"},
                     {"KW", "Kuwait", "KWD", "+965"}};
    QList<PickerRow> rows;
    std::vector<bool> selected;
    // Rows and selection flags are filled in the same pass and belong together by index. Iraq
    // becomes the name "Iraq", the second text "IQD · +964" and the leading text "IQ". Names are
    // read as UTF-8 because of "Türkiye", while the codes are plain ASCII.
    for (const auto& c : countries) {
        rows.append(PickerRow{QString::fromUtf8(c.name),
                              QString::fromLatin1(c.code) + QStringLiteral(" · ") + QString::fromLatin1(c.dial),
                              PickerLeading::text(QString::fromLatin1(c.flag)), QString::fromLatin1(c.dial)});
        // QByteArray compares the characters; two bare char pointers would compare addresses. Only
        // the Iraq row gets true.
        selected.push_back(QByteArray(c.flag) == "IQ");
    }
    // Index 6 is Egypt, which gets a glyph so that the list shows both kinds of leading.
    // Reordering the table moves the glyph to another country, and the table must keep at least
    // seven entries.
    rows[6].leading = PickerLeading::glyph(TvIcon::regular(0xE288));
    auto* sheet = new SearchPickerSheet(rows, T("reg.country", "Country"), selected);
    auto* layer = new OverlayLayer(new SheetFrame(sheet, SheetOptions::fixed(SearchPickerSheet::kHeightShare)),
                                   appSheetOverlay(), page);
    // The layer is not in the page's layout, so nothing else sizes it here. The numbers repeat the
    // scene's own 560 x 720 and have to change together with it.
    layer->setGeometry(0, 0, 560, 720);
    layer->setProgress(1.0);
    return page;
}

// Covers four states of the field: a value with an icon, a placeholder without a value, a long
// value behind an avatar, and a placeholder with an error text.
TV_GALLERY_SCENE(picker_field, 560, 470)
{
    auto* page = new GalleryPage;
    auto* currency = new PickerField(T("reg.currency", "Currency"));
    currency->setValue(QStringLiteral("Iraqi dinar (IQD)"));
    currency->setIcon(TvIcon::regular(0xE588));
    page->add(currency);
    auto* country = new PickerField(T("reg.country", "Country"));
    country->setPlaceholder(T("common.choose", "Choose…"));
    country->setIcon(TvIcon::regular(0xE288));
    page->add(country);
    auto* supplier = new PickerField(T("purchase.supplier", "Supplier"));
    supplier->setLeading(new UserAvatar(QStringLiteral("Baran Electronics"), {}, 30, AppColors::indigo));
    supplier->setValue(QStringLiteral("Baran Electronics — a name long enough to be cut at the end"));
    page->add(supplier);
    auto* missing = new PickerField(T("purchase.product", "Product"));
    missing->setPlaceholder(T("common.choose", "Choose…"));
    missing->setErrorText(T("v.required", "Required"));
    page->add(missing);
    page->addStretch();
    return page;
}

// Compares a chart of two series with its read-out showing, a single series that crosses zero, and
// a chart that never receives points.
TV_GALLERY_SCENE(trend_chart, 720, 560)
{
    auto* page = new GalleryPage;
    auto* two = new TrendChart;
    two->setPoints(monthPoints());
    two->setLabels(T("report.income", "Income"), T("report.expenses", "Expenses"));
    two->setCurrency(QStringLiteral("USD"));
    // Twelve points have eleven gaps, so 8/11 aims at index 8, "Sep 2024" with 9100 and 5600,
    // provided the points are spread evenly from edge to edge.
    pointAt(two, 8.0 / 11.0);
    page->add(card(two));

    QList<ChartPoint> swing;
    // The values start below zero and climb above it (-50, -20, 10), so the picture shows both
    // signs. Each point leaves its second value unset, in step with the empty second label below.
    const double values[] = {-50, -20, 10, 60, 100, 40, 75};
    for (int i = 0; i < 7; ++i)
        swing.append(ChartPoint{QStringLiteral("Week %1").arg(i + 1), values[i], std::nullopt});
    auto* one = new TrendChart;
    one->setPoints(swing);
    one->setChartHeight(150);
    one->setColors(AppColors::info, AppColors::primary);
    one->setLabels(T("report.profit", "Profit"), {});
    one->setCurrency(QStringLiteral("EUR"));
    // No points are set on purpose of the scene: this is the state without data, at the same
    // height of 150 as its neighbour.
    auto* empty = new TrendChart;
    empty->setChartHeight(150);
    auto* pair = new QWidget;
    auto* pl = new QHBoxLayout(pair);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(14);
    // Stretch 3 to 1 shares the width left after the 14 px gap. On a 720 page with 24 px margins
    // that is 658, so roughly 493 and 164, as far as the cards' minimum sizes allow.
    pl->addWidget(card(one), 3);
    pl->addWidget(card(empty), 1);
    page->add(pair);
    page->addStretch();
    return page;
}

// The amounts include a negative one, -1300 for refunds, so the picture shows what the ring and
// its legend make of a value that cannot be a share.
TV_GALLERY_SCENE(donut_chart, 720, 560)
{
    auto* page = new GalleryPage;
    const QList<DonutSlice> slices = {
        {T("pay_method.cash", "Cash"), 18450, AppColors::success},
        {T("pay_method.card", "Card"), 9200, AppColors::primary},
        {T("pay_method.transfer", "Transfer"), 4100, AppColors::indigo},
        {T("report.refunds", "Refunds"), -1300, AppColors::danger},
    };
    auto* wide = new DonutChart;
    wide->setSlices(slices);
    page->add(card(wide));
    auto* narrow = new DonutChart;
    narrow->setRingSize(120);
    // Takes only the first two slices, cash and card, for the smaller ring.
    narrow->setSlices(slices.mid(0, 2));
    auto* zero = new DonutChart;
    zero->setRingSize(120);
    // The only slice is 0, so the total is 0 as well; this is the case where a share cannot be
    // worked out by dividing by the total.
    zero->setSlices({{T("pay_method.cash", "Cash"), 0, AppColors::success}});
    auto* pair = new QWidget;
    auto* pl = new QHBoxLayout(pair);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(14);
    // Top alignment lets each card keep its own height; without it the shorter one would be
    // stretched to match the other.
    pl->addWidget(card(narrow), 1, Qt::AlignTop);
    pl->addWidget(card(zero), 1, Qt::AlignTop);
    page->add(pair);
    page->addStretch();
    return page;
}

// The first list falls from 48 to 5 and holds one label too long for a short line. The second has
// 0 as its largest value and a negative one, so it offers no positive value to scale bars by.
TV_GALLERY_SCENE(bar_list, 620, 400)
{
    auto* page = new GalleryPage;
    auto* bars = new BarList;
    bars->setItems({{QStringLiteral("iPhone 13 screen"), 48},
                    {QStringLiteral("Samsung A52 battery"), 31},
                    {QStringLiteral("Charging port replacement, all models of the last three years"), 22},
                    {QStringLiteral("Back glass"), 12},
                    {QStringLiteral("Water damage cleaning"), 5}});
    page->add(card(bars));
    auto* flat = new BarList;
    flat->setItems({{QStringLiteral("Returns"), 0}, {QStringLiteral("Write-offs"), -4}});
    page->add(card(flat));
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(status_chip, 720, 300)
{
    auto* page = new GalleryPage;
    const char* statuses[] = {"pending", "progress", "ready", "delivered", "cancelled"};
    const char* more[] = {"overdue", "awaiting", "rejected", "unrepairable", "archived"};
    // The arrays arrive as bare pointers without a length, so each must hold at least the five
    // codes the loop reads. The unset second argument leaves the chip without a text of its own,
    // unlike the "Collected" chip further down.
    auto line = [](const char* const* codes, bool small) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        for (int i = 0; i < 5; ++i)
            l->addWidget(new StatusChip(QString::fromLatin1(codes[i]), std::nullopt, small));
        l->addStretch(1);
        return w;
    };
    page->add(line(statuses, false));
    page->add(line(more, false));
    page->add(line(statuses, true));
    page->add(line(more, true));
    // The width limit shows the chip in a space that may be tighter than its content.
    auto* narrow = new StatusChip(QStringLiteral("awaiting"));
    narrow->setMaximumWidth(150);
    page->add(row({narrow, new StatusChip(QStringLiteral("ready"), T("repair.collected", "Collected"), true)}));
    page->addStretch();
    return page;
}

// Shows the picker once with "card" passed in and once with its default argument.
TV_GALLERY_SCENE(pay_method, 560, 240)
{
    auto* page = new GalleryPage;
    page->add(new PayMethodPicker(QStringLiteral("card")));
    page->add(new PayMethodPicker());
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(small_views, 720, 520)
{
    auto* page = new GalleryPage;
    QLinearGradient lime(0, 0, 1, 1);
    lime.setColorAt(0, AppColors::lime.color());
    lime.setColorAt(1, AppColors::limeDeep.color());
    // Each avatar brings a different case: a lower-case accented first letter, an Arabic name, a
    // name of spaces only, a gradient, and a small size of 28.
    page->add(row({new UserAvatar(QStringLiteral("émile"), {}, 52),
                   new UserAvatar(QStringLiteral("سارة"), {}, 46, AppColors::indigo),
                   new UserAvatar(QStringLiteral("  "), {}, 46, AppColors::warning),
                   new UserAvatar(QStringLiteral("Kerem"), {}, 46, AppColors::primary, lime),
                   new UserAvatar(QStringLiteral("Ali"), {}, 28, AppColors::emerald)}));

    // The bells are given these counters themselves and live on after the builder returns, so the
    // counters must outlast the call. As statics they also serve the builds for the other
    // variants. The values cover none, one digit and three digits.
    static Obs<int> none{0};
    static Obs<int> some{7};
    static Obs<int> many{128};
    auto* bar = new QWidget;
    // The bells are placed by hand and not by a layout, so the bar gets no height from them. At y
    // = 16 a bell 38 high leaves 16 below it in a bar of 70.
    bar->setFixedHeight(70);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(AppColors::dark.color().name()));
    int x = 20;
    // The bells stand at x = 20, 90 and 160. move() takes plain coordinates, so they keep these
    // places in the right-to-left variant too.
    for (Obs<int>* count : {&none, &some, &many}) {
        auto* bell = new NotificationBell(*count, true, 38, bar);
        bell->move(x, 16);
        x += 70;
    }
    page->add(bar);

    page->add(new LegalConsent);
    page->add(new WebDashboardNote);
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(offline_banner, 560, 170)
{
    auto* page = new GalleryPage;
    page->add(new PayMethodPicker(QStringLiteral("cash")));
    page->addStretch();
    // Registers a NetStatus only when there is none yet, so one that already exists is reused.
    if (!NetStatus::I())
        Locator::put(std::make_unique<NetStatus>(), {}, true);
    // Reported before the banner is built, so the unreachable state is already there when the
    // banner starts.
    NetStatus::I()->apiUnreachable();
    // The banner gets the page as its argument and is not added to the stack, so it takes no row
    // in the layout.
    new OfflineBanner(page);
    return page;
}
