// The kit's list (PagedListView of 10,000 rows, 1280 × 720) against a QListView over a plain model that
// prepares and paints the same tile: the first screen from the rows' arrival, and one-screen scroll steps,
// alternating.
#include "bench/bare_list.h"
#include "bench/bench_rows.h"
#include "core/data/paged_controller.h"
#include "core/format/fmt.h"
#include "core/utils/json_read.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kTileHeight = 74;
constexpr int kScrollSteps = 12;

class BenchList : public PagedController {
protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
};

struct Tile {
    QString name;
    QString phone;
    QString amount;
    bool owes = false;
};

} // namespace

Q_DECLARE_METATYPE(Tile)

namespace {

QFont nameFont()
{
    static const QFont f = AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold);
    return f;
}

QFont subFont()
{
    static const QFont f = AppTextStyles::font(TextRole::detail);
    return f;
}

QVariant prepareTile(const Json& row)
{
    Tile t;
    t.name = JsonRead::str(row, "c_name");
    t.phone = JsonRead::str(row, "c_phone");
    const double remaining = JsonRead::dbl(row, "remaining");
    t.owes = remaining > 0;
    t.amount = Fmt::money(remaining, QStringLiteral("TRY"));
    return QVariant::fromValue(t);
}

void paintTile(QPainter& p, const QRect& r, const QVariant& prepared)
{
    const Tile t = prepared.value<Tile>();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::card.color());
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::primary.withOpacity(0.1));
    p.drawRoundedRect(QRect(r.left() + 14, r.top() + 15, 44, 44), 12, 12);
    p.setFont(nameFont());
    p.setPen(AppColors::ink.color());
    p.drawText(QRect(r.left() + 70, r.top() + 15, r.width() - 200, 22), Qt::AlignVCenter | Qt::AlignLeft, t.name);
    p.setFont(subFont());
    p.setPen(AppColors::muted.color());
    p.drawText(QRect(r.left() + 70, r.top() + 39, r.width() - 200, 18), Qt::AlignVCenter | Qt::AlignLeft, t.phone);
    const TvColor tone = t.owes ? AppColors::danger : AppColors::success;
    const QRect chip(r.right() - 124, r.top() + 24, 110, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(tone.withOpacity(0.1));
    p.drawRoundedRect(chip, 13, 13);
    p.setPen(tone.color());
    p.drawText(chip, Qt::AlignCenter, t.amount);
}

class BenchTile : public PagedItemDelegate {
public:
    QVariant prepare(const Json& row) const override { return prepareTile(row); }
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int) const override
    {
        ++painted;
        ::paintTile(p, option.rect, prepared);
    }
    // Tiles painted, to hold the two sides to the same visible tiles.
    mutable int painted = 0;
    int tileHeight() const override { return kTileHeight; }
};

// In a window of its own, as on a page: the window is painted opaque, the list is not, and Qt
// paints a top-level list's first rows twice (once with the window, once composed).
struct KitList {
    BenchList list;
    BenchTile* tile = new BenchTile;
    QWidget window;
    PagedListView view{list, tile, new EmptyView(QStringLiteral("Empty"), TvIcon::regular(0xE4D6)), kTileHeight};
    KitList()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&view);
        window.resize(1280, 720);
        window.show();
        QCoreApplication::processEvents(); // on screen with its placeholders, as while the first page loads
    }
};

QList<Json> rows()
{
    QList<Json> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        out << Json{{"c_id", i + 1},
                    {"c_name", "Customer number " + std::to_string(i + 1)},
                    {"c_phone", "+90 532 " + std::to_string(1000000 + i)},
                    {"remaining", i % 3 == 0 ? 125.5 * i : 0.0}};
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::apply(app);
    // Rows entering at opacity 0 are not painted: with the entrance on, the timed frame would hold
    // fewer tiles than the baseline's.
    Motion::setReduceMotionProvider([] { return true; });
    const QList<Json> data = rows();
    const bench::Tiles tiles{prepareTile, paintTile, QSize(1280, kTileHeight)};

    bool shown = true;
    int kitTiles = 0, bareTiles = 0;
    std::vector<double> kitFirst, bareFirst;
    for (int run = 0; run <= bench::pairs(); ++run) {
        KitList kit;
        const double kitMs = bench::msOf([&] {
            kit.list.items.assign(data);
            kit.list.loading = false;
            bench::paintFrame(kit.view.itemsView()->viewport()); // the first screen of rows, painted now
        });
        shown = shown && kit.view.model()->rowCount() == kRows && kit.view.shown() == PagedListView::Shown::list;
        kitTiles = kit.tile->painted;
        bench::BareList bare(tiles, QSize(1280, 720));
        const double bareMs = bench::msOf([&] { bare.firstScreen(data); });
        shown = shown && bare.delegate.painted > 0;
        bareTiles = bare.delegate.painted;
        if (run > 0) { // the first pair warms up
            kitFirst.push_back(kitMs);
            bareFirst.push_back(bareMs);
        }
    }
    if (!shown) {
        std::fprintf(stderr, "a list did not show its rows\n");
        return 2;
    }
    // Both sides show the same tiles (motion off, one frame each); the tiles each painted are told
    // beside the figure.
    const std::string first = "kit list, 10,000 rows: first screen vs a QListView drawing the same tile (tiles painted "
                              + std::to_string(kitTiles) + " vs " + std::to_string(bareTiles) + ")";
    bench::row(first, bench::median(kitFirst), bench::median(bareFirst), {1.5, {}});

    KitList kit;
    kit.list.items.assign(data);
    kit.list.loading = false;
    bench::BareList bare(tiles, QSize(1280, 720));
    bare.model.assign(data);
    std::vector<double> kitScroll, bareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        kit.view.itemsView()->verticalScrollBar()->setValue(0);
        bare.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double kitMs = bench::msOf([&] { bench::scrollStep(kit.view.itemsView()); });
            const double bareMs = bench::msOf([&] { bench::scrollStep(&bare.view); });
            if (run > 0) {
                kitScroll.push_back(kitMs);
                bareScroll.push_back(bareMs);
            }
        }
    }
    bench::row("kit list: one-screen scroll step vs the same", bench::median(kitScroll), bench::median(bareScroll),
               {1.1, 8.0});
    return 0;
}
