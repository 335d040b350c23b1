// How long a PagedListView of 10,000 rows takes from the rows' arrival to its first painted
// screen (1280 × 720), with a tile that prepares and paints like a list page's. Target: under
// 50 ms in a release build. Prints every run and the median; exits 1 when the median misses.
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

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 15;
constexpr double kTargetMs = 50.0;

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

class BenchTile : public PagedItemDelegate {
public:
    QVariant prepare(const Json& row) const override
    {
        Tile t;
        t.name = JsonRead::str(row, "c_name");
        t.phone = JsonRead::str(row, "c_phone");
        const double remaining = JsonRead::dbl(row, "remaining");
        t.owes = remaining > 0;
        t.amount = Fmt::money(remaining, QStringLiteral("TRY"));
        return QVariant::fromValue(t);
    }
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int) const override
    {
        const Tile t = prepared.value<Tile>();
        const QRect r = option.rect;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary.withOpacity(0.1));
        p.drawRoundedRect(QRect(r.left() + 14, r.top() + 15, 44, 44), 12, 12);
        p.setFont(nameFont_);
        p.setPen(AppColors::ink.color());
        p.drawText(QRect(r.left() + 70, r.top() + 15, r.width() - 200, 22), Qt::AlignVCenter | Qt::AlignLeft, t.name);
        p.setFont(subFont_);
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
    int tileHeight() const override { return 74; }

private:
    QFont nameFont_ = AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold);
    QFont subFont_ = AppTextStyles::font(TextRole::detail);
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
    const QList<Json> data = rows();

    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        BenchList list;
        PagedListView view(list, new BenchTile, new EmptyView(QStringLiteral("Empty"), TvIcon::regular(0xE4D6)), 74);
        view.resize(1280, 720);
        view.show();
        QCoreApplication::processEvents(); // on screen with its placeholders, as while the first page loads

        QElapsedTimer clock;
        clock.start();
        list.items.assign(data);
        list.loading = false;
        QWidget* canvas = view.itemsView()->viewport();
        canvas->repaint(); // the first screen of rows, painted now
        const double ms = clock.nsecsElapsed() / 1e6;
        runs.push_back(ms);
        if (view.model()->rowCount() != kRows || view.shown() != PagedListView::Shown::list) {
            std::fprintf(stderr, "the list did not show its rows\n");
            return 2;
        }
        std::printf("run %2d: %.2f ms\n", run + 1, ms);
    }
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("%d rows, first screen at 1280x720: median %.2f ms, best %.2f ms, worst %.2f ms (target < %.0f ms)\n",
                kRows, median, sorted.front(), sorted.back(), kTargetMs);
    return median < kTargetMs ? 0 : 1;
}
