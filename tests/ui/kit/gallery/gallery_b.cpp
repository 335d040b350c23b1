// Gallery scenes of the text fields, the list kit and the state views.
#include "tests/ui/kit/gallery/gallery_registry.h"

#include "core/api/api_exception.h"
#include "core/data/paged_controller.h"
#include "core/format/fmt.h"
#include "core/state/obs.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

// What one customer row needs for painting. CustomerDelegate::prepare() fills it from the JSON,
// and paintTile() only reads it, so no parsing or formatting is done while painting. It stands
// outside the anonymous namespace because the metatype macro below must be used at global scope.
struct GalleryCustomerTile {
    QString name;
    QString phone;
    QString initials;
    QString debt;
    bool owes = false;
};
// Lets the struct travel inside a QVariant, which is how prepare() passes it on to paintTile().
Q_DECLARE_METATYPE(GalleryCustomerTile)

namespace {

// A list controller that never asks the service: the scenes fill its rows themselves.
class SceneList : public PagedController {
public:
    using PagedController::PagedController;

protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    // Has to name the same key that customers() writes; there the ids count up from 1000, so no
    // two rows of a list share one.
    QString idKey() const override { return QStringLiteral("c_id"); }
};

// A customer row as a list page would paint it.
class CustomerDelegate : public PagedItemDelegate {
public:
    QVariant prepare(const Json& row) const override
    {
        GalleryCustomerTile t;
        t.name = JsonRead::str(row, "c_name");
        // A number such as "+90 532 4110 77" mixes a sign, digits and spaces, which right-to-left
        // text could put in another order, so it goes through ltrRun() first.
        t.phone = ltrRun(JsonRead::str(row, "c_phone"));
        // Takes the first letter of at most two words: "Ayşe Yılmaz" gives "AY". Skipping empty
        // parts keeps at(0) valid when the name has double spaces, and an empty name simply yields
        // no initials.
        for (const QString& part : t.name.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2))
            t.initials += part.at(0).toUpper();
        const double remaining = JsonRead::dbl(row, "remaining");
        // Only an amount above zero counts as owed. The text is made in both cases, so a settled
        // customer shows a zero amount in the success colour.
        t.owes = remaining > 0;
        t.debt = Fmt::money(remaining, QStringLiteral("TRY"));
        return QVariant::fromValue(t);
    }

    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int) const override
    {
        const GalleryCustomerTile t = prepared.value<GalleryCustomerTile>();
        const QRect r = option.rect;
        const Qt::LayoutDirection dir = option.direction;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(option.state & QStyle::State_MouseOver ? AppColors::tint.color() : AppColors::card.color());
        // The outline is one unit wide and drawn centred on the path. Moving each edge in by half
        // a unit keeps it inside the tile and on whole pixels.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        // Turns a rectangle measured from the tile's left edge into its real place, and mirrors it
        // in right-to-left layouts. In a tile 520 wide at x 0, the avatar at 14 with width 44
        // moves to 520 - 14 - 44 = 462. Every part of the tile goes through it, so all offsets
        // below are written for left to right.
        const auto at = [&](QRect logical) { return QStyle::visualRect(dir, r, logical.translated(r.topLeft())); };
        const QRect avatar = at(QRect(14, (r.height() - 44) / 2, 44, 44));
        // The border pen is still set from the card and would outline the avatar as well.
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary.withOpacity(0.1));
        p.drawRoundedRect(avatar, 12, 12);
        p.setPen(AppColors::primary.color());
        p.setFont(AppTextStyles::font(TextRole::tileTitle));
        p.drawText(avatar, Qt::AlignCenter, t.initials);
        // Margin, avatar and gap add up to 70, where both text lines start.
        const int textX = 14 + 44 + 12;
        const int chipW = 110;
        // The 24 is the chip's margin of 14 plus a gap of 10. In a tile 520 wide the name gets 316
        // and ends at 386, and the chip starts at 396.
        const QRect name = at(QRect(textX, 15, r.width() - textX - chipW - 24, 22));
        p.setPen(AppColors::ink.color());
        // The font must be set before the elided text is worked out below, because fontMetrics()
        // measures with the painter's current font.
        p.setFont(AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold));
        p.drawText(name, int(QStyle::visualAlignment(dir, Qt::AlignLeading) | Qt::AlignVCenter),
                   p.fontMetrics().elidedText(t.name, Qt::ElideRight, name.width()));
        p.setPen(AppColors::muted.color());
        p.setFont(AppTextStyles::font(TextRole::detail));
        const QRect phone = at(QRect(textX, 39, r.width() - textX - chipW - 24, 18));
        p.drawText(phone, int(QStyle::visualAlignment(dir, Qt::AlignLeading) | Qt::AlignVCenter), t.phone);
        // Counted from the far edge, and centred vertically: at a height of 74 it starts at (74 -
        // 26) / 2 = 24.
        const QRect chip = at(QRect(r.width() - 14 - chipW, (r.height() - 26) / 2, chipW, 26));
        const TvColor tone = t.owes ? AppColors::danger : AppColors::success;
        p.setPen(Qt::NoPen);
        p.setBrush(tone.withOpacity(0.1));
        // A radius of 13 is half the chip's height of 26, which makes its ends fully round.
        p.drawRoundedRect(chip, 13, 13);
        p.setPen(tone.color());
        p.setFont(AppTextStyles::font(TextRole::chip));
        p.drawText(chip, Qt::AlignCenter, t.debt);
    }

    // The list scenes pass the same 74 to PagedListView, so the two values have to change
    // together.
    int tileHeight() const override { return 74; }
};

// Builds the same n rows on every call, so a scene looks alike each time it is made. The eight
// names repeat from the ninth row on, while ids and phone numbers keep counting.
Json customers(int n)
{
    static const char* names[] = {"Ayşe Yılmaz", "Mehmet Demir", "Zeynep Kaya",  "Can Öztürk",
                                  "Elif Şahin",  "Burak Aydın",  "Selin Arslan", "Emre Çelik"};
    Json rows = Json::array();
    for (int i = 0; i < n; ++i) {
        // Every third row owes money, and more each time: rows 0, 3, 6 and 9 get 250, 1000, 1750
        // and 2500. The rest get 0, so both chip colours appear. The phone keeps its length as
        // long as 10 + i has two digits, up to i = 89.
        rows.push_back(Json{{"c_id", 1000 + i},
                            {"c_name", names[i % 8]},
                            {"c_phone", "+90 532 41" + std::to_string(10 + i) + " 77"},
                            {"remaining", i % 3 == 0 ? 250.0 * (i + 1) : 0.0}});
    }
    return rows;
}

// Copies the elements of the JSON array one by one into the list type that the scenes assign to
// the controller's items.
QList<Json> asRows(const Json& rows)
{
    QList<Json> out;
    for (const Json& r : rows)
        out << r;
    return out;
}

} // namespace

TV_GALLERY_SCENE(text_fields, 520, 620)
{
    auto* page = new GalleryPage;
    // Static because the fields stay bound to these values after the scene function has returned.
    // Building the scene again would find the same objects, with whatever was typed into them.
    static Obs<QString> email(QStringLiteral("ayse@example.com")), password(QStringLiteral("hunter22")), phone,
        notes(QStringLiteral("Screen cracked at the top left corner.\nCustomer wants the old one back.")),
        amount(QStringLiteral("1250,50")), search(QStringLiteral("iPhone"));

    // add() returns the widget it was given with its own type, so the setters can be called on the
    // result.
    auto* e = page->add(new AppTextField(email));
    e->setLabel(QStringLiteral("E-mail"));
    e->setIcon(TvIcon::regular(0xE214));
    e->setLtr(true);

    auto* pw = page->add(new AppTextField(password));
    pw->setLabel(QStringLiteral("Password"));
    pw->setIcon(TvIcon::regular(0xE2FE));
    pw->setObscure(true);

    // The phone value starts empty, so the hint is seen together with the error line.
    auto* ph = page->add(new AppTextField(phone));
    ph->setLabel(QStringLiteral("Phone"));
    ph->setOptional(true);
    ph->setHint(QStringLiteral("05xx xxx xx xx"));
    ph->setIcon(TvIcon::regular(0xE3B8));
    ph->setErrorText(QStringLiteral("Enter a valid phone number"));

    auto* money = page->add(new AppTextField(amount));
    money->setLabel(QStringLiteral("Amount"));
    money->setPrefixText(QStringLiteral("₺"));
    // The preset amount uses a comma, which the money formatters accept as typed input too.
    money->setInputFormatters(moneyFormatters());

    auto* n = page->add(new AppTextField(notes));
    n->setLabel(QStringLiteral("Notes"));
    n->setMaxLines(3);

    auto* s = page->add(new SearchField(search));
    s->setHint(QStringLiteral("Search customers…"));
    s->setShowClear(true);
    page->addStretch();
    // The focused look: ring, primary border and icon.
    QMetaObject::invokeMethod(
        e->editor(), [w = e->editor()] { w->setFocus(); }, Qt::QueuedConnection);
    return page;
}

TV_GALLERY_SCENE(list_kit, 620, 360)
{
    auto* page = new GalleryPage;
    // Static so that the selection still exists after this function returns, however the tabs hold
    // on to it.
    static QString selected = QStringLiteral("open");
    page->add(new PillTabs<QString>(
        {QStringLiteral("all"), QStringLiteral("open"), QStringLiteral("ready"), QStringLiteral("late")}, selected,
        [](const QString& v) {
            if (v == QLatin1String("all"))
                return QStringLiteral("All");
            if (v == QLatin1String("open"))
                return QStringLiteral("In progress");
            if (v == QLatin1String("ready"))
                return QStringLiteral("Ready");
            // Reached by "late", and by any value the tests above do not know.
            return QStringLiteral("Overdue");
        },
        [](const QString&) {},
        {[](const QString& v) -> std::optional<double> {
             // Only two tabs have a count, one short and one long; nullopt leaves the others
             // without a number.
             if (v == QLatin1String("open"))
                 return 12;
             if (v == QLatin1String("late"))
                 return 1250;
             return std::nullopt;
         },
         [](const QString& v) -> std::optional<TvColor> {
             if (v == QLatin1String("late"))
                 return AppColors::status(QStringLiteral("overdue"));
             return std::nullopt;
         },
         [](const QString& v) {
             // The tab values are not status names. "open" becomes "progress" and "late" becomes
             // "overdue", while "ready" is passed on unchanged. "all" is no status, so it brings
             // its own icon.
             return v == QLatin1String("all")
                        ? TvIcon::regular(0xE2F6)
                        : AppIcons::status(v == QLatin1String("open")   ? QStringLiteral("progress")
                                           : v == QLatin1String("late") ? QStringLiteral("overdue")
                                                                        : v);
         }}));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new StatTile(AppIcons::status(QStringLiteral("progress")), QStringLiteral("Open repairs"), 42,
                                AppColors::status(QStringLiteral("progress")), std::nullopt, [] {}));
    row->addWidget(new StatTile(TvIcon::regular(0xE10E), QStringLiteral("Income today"), 18450.75, AppColors::success,
                                QStringLiteral("TRY"), [] {}));
    // A very long amount, to show how the tile copes with little room. This is also the one tile
    // without a tap callback.
    row->addWidget(new StatTile(TvIcon::regular(0xE4E2), QStringLiteral("Debts"), 987654321.5, AppColors::danger,
                                QStringLiteral("TRY")));
    page->addLayout(row);
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(paged_list, 560, 520)
{
    auto* page = new GalleryPage;
    // The view and the search box take the list by reference, so it has to live as long as they
    // are in use. As a child of the page it also needs no other owner.
    auto* list = new SceneList(page);
    list->items.assign(asRows(customers(12)));
    // A new controller starts out as loading, so the flag has to be cleared by hand, as no request
    // will ever finish and do it.
    list->loading = false;
    auto* view = new PagedListView(*list, new CustomerDelegate,
                                   new EmptyView(QStringLiteral("No customers yet"), TvIcon::regular(0xE4D6)), 74);
    view->setHeader(new PagedSearch(*list, QStringLiteral("Search customers…")));
    // The stretch factor of 1 gives the view the height that is left on the page.
    page->add(view, 1);
    return page;
}

TV_GALLERY_SCENE(paged_list_loading, 560, 520)
{
    auto* page = new GalleryPage;
    auto* list = new SceneList(page); // loading with no rows: the placeholders
    auto* view = new PagedListView(*list, new CustomerDelegate,
                                   new EmptyView(QStringLiteral("No customers yet"), TvIcon::regular(0xE4D6)), 74);
    view->setHeader(new PagedSearch(*list, QStringLiteral("Search customers…")));
    page->add(view, 1);
    return page;
}

TV_GALLERY_SCENE(paged_list_empty, 560, 420)
{
    auto* page = new GalleryPage;
    auto* list = new SceneList(page);
    // No rows and no loading together bring up the empty view; with the flag left set, the same
    // list would show placeholders.
    list->loading = false;
    auto* view = new PagedListView(*list, new CustomerDelegate,
                                   new EmptyView(QStringLiteral("No customers yet"), TvIcon::regular(0xE4D6),
                                                 QStringLiteral("Customers you add appear here."),
                                                 QStringLiteral("Add customer"), [] {}),
                                   74);
    view->setHeader(new PagedSearch(*list, QStringLiteral("Search customers…")));
    page->add(view, 1);
    return page;
}

TV_GALLERY_SCENE(paged_grid, 640, 560)
{
    auto* page = new GalleryPage;
    auto* list = new SceneList(page);
    list->items.assign(asRows(customers(9)));
    list->loading = false;
    // With nine rows the empty view does not come up, so a bare widget is enough for that
    // argument.
    auto* view = new PagedListView(*list, new CustomerDelegate, new QWidget, 120);
    view->setGrid(true, 200, 1.6);
    page->add(view, 1);
    return page;
}

TV_GALLERY_SCENE(state_views, 1000, 400)
{
    auto* page = new GalleryPage;
    auto* row = new QHBoxLayout;
    row->addWidget(new EmptyView(QStringLiteral("No customers yet"), TvIcon::regular(0xE4D6),
                                 QStringLiteral("Customers you add appear here."), QStringLiteral("Add customer"),
                                 [] {}));
    // The timeout gets a callback and the 403 below gets none, so the error view is seen both
    // ways.
    row->addWidget(new ErrorView(ApiException(ApiException::kTimeout), [] {}));
    row->addWidget(new ErrorView(ApiException(QStringLiteral("forbidden"), 403)));
    page->addLayout(row);
    return page;
}

TV_GALLERY_SCENE(skeletons, 520, 420)
{
    auto* page = new GalleryPage;
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SkeletonBox(std::nullopt, 120, 22));
    auto* line = new QHBoxLayout;
    line->addWidget(new SkeletonBox(180, 16, 8));
    // The stretch between the two boxes pushes them to opposite ends of the line.
    line->addStretch(1);
    // Half the height is only 11, so a radius of 99 asks for ends as round as they can be.
    line->addWidget(new SkeletonBox(60, 22, 99));
    column->addLayout(line);
    // One Shimmer wraps all the loose boxes, so they are treated as a single surface and not one
    // by one.
    page->add(new Shimmer(shapes));
    page->add(new SkeletonList(3, 68));
    page->addStretch();
    return page;
}
