// Signed in against the test back office in this process, offscreen:
// - the shell's first frame (the root navigator with the shell page, 1280 × 720, built, shown and
//   painted whole) against a bare window with a label shown and painted the same way;
// - the repairs page with 10,000 repairs, 960 × 720 (its cards): the page's build and first frame,
//   then apart from it the first screen from its request to its first page of rows painted, against
//   a QListView of the same viewport that asks the same first page through QNetworkAccessManager
//   (sent as the back office answered it) and paints the same tile; then one-screen scroll steps
//   over the 10,000 rows against the same QListView holding them;
// - the notification inbox with 10,000 notifications, 960 × 720: the first screen from opening
//   "/notifications" to its rows painted, against a QListView that asks the same first page over
//   HTTP and paints the same tile; then one-screen scroll steps against the same QListView;
// - the catalogue page with 10,000 models, 960 × 720: a search that opens every row, from the query
//   to the first screen of rows painted, against a QListView given the same rows and painting the
//   same row; then one-screen scroll steps over them against the same QListView;
// - a report table card of 10,000 rows after "Show all", in a page's scroll area 960 × 720: the
//   first screen, from the card made to its rows painted, against a bare QTableView given the same
//   cells; then one-screen scroll steps against the same QTableView.
// - the stock page with 10,000 parts, 960 × 720: the first screen, from opening "/parts" to its
//   rows painted, against a QListView that asks the same whole list over HTTP and paints the same
//   row; then one-screen scroll steps against the same QListView holding them.
// - the customers page with 10,000 customers, 960 × 720: the first screen, from opening
//   "/customers" to its first page of rows painted, against a QListView that asks the same first
//   page through QNetworkAccessManager and paints the same row; then one-screen scroll steps over
//   the 10,000 rows against the same QListView holding them.
// - the counter's catalogue with 10,000 parts, 960 × 720: the first screen, from opening "/sales"
//   to its cards painted, against a QListView in icon mode that asks the same catalogue over HTTP
//   and paints the same card; then one-screen scroll steps against the same QListView.
#include "bench/bare_list.h"
#include "bench/bench_rows.h"
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/customers/list/customer_tile.h"
#include "features/customers/list/customers_controller.h"
#include "features/customers/list/customers_page.h"
#include "features/notifications/list/notification_tile.h"
#include "features/notifications/list/notifications_controller.h"
#include "features/notifications/list/notifications_page.h"
#include "features/parts/list/part_tile.h"
#include "features/parts/list/parts_controller.h"
#include "features/parts/list/parts_page.h"
#include "features/repairs/list/repair_tile.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/list/repairs_page.h"
#include "features/reports/model/report_data.h"
#include "features/reports/model/report_table_state.h"
#include "features/reports/page/report_table_card.h"
#include "features/reports/page/report_table_model.h"
#include "features/sales/counter/pos_card.h"
#include "features/sales/counter/pos_page.h"
#include "features/sales/model/pos_controller.h"
#include "features/settings/catalog/catalog_node.h"
#include "features/settings/catalog/catalog_page.h"
#include "features/settings/catalog/catalog_tree_model.h"
#include "features/settings/catalog/catalog_tree_view.h"
#include "features/settings/settings_routes.h"
#include "features/shell/shell_controller.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/nav/app_nav.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmapCache>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrlQuery>

#include <cstdio>
#include <numeric>

namespace {

constexpr int kRepairs = 10000;
constexpr int kPageWidth = 960; // below the table's width: the cards
constexpr int kScrollSteps = 12;
constexpr int kCatalogueModels = 10000;
constexpr int kParts = 10000;
constexpr int kNotifications = 10000;
constexpr int kBrandsPerDevice = 10;
constexpr int kModelsPerBrand = 100;
constexpr int kReportRows = 10000;
constexpr int kCustomers = 10000;

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The event loop run for `ms`, so that requests still under way are answered before a measurement.
void settle(int ms = 300)
{
    waitFor([] { return false; }, ms);
}

// The demo shop's repairs copied until there are `count`, each its own id, all of the signed-in shop.
void fillRepairs(DemoShop& shop, int count)
{
    Json& repairs = shop.data()["repairs"];
    const Json seed = repairs;
    const Json shopCode = shop.data()["store"]["s_code"];
    repairs = Json::array();
    for (int i = 0; i < count; ++i) {
        Json r = seed[size_t(i) % seed.size()];
        r["r_id"] = 100000 + i;
        r["track"] = "B" + std::to_string(100000 + i);
        r["s_code"] = shopCode;
        repairs.push_back(std::move(r));
    }
}

// `count` rows as the list answers them, made from one page of the service's rows.
QList<Json> manyRows(const QList<Json>& page, int count)
{
    QList<Json> out;
    out.reserve(count);
    for (int i = 0; i < count && !page.isEmpty(); ++i) {
        Json r = page[i % page.size()];
        r["r_id"] = 200000 + i;
        r["track"] = "C" + std::to_string(200000 + i);
        out.push_back(std::move(r));
    }
    return out;
}

// The first page as a bare Qt client asks it: one GET through QNetworkAccessManager with the
// session's token, the body parsed as it comes.
QList<Json> bareRows(QNetworkAccessManager& net, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + AppStorage::token().value_or(QString()).toUtf8());
    QNetworkReply* reply = net.get(request);
    waitFor([reply] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const Json answer = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    return answer.is_discarded() ? QList<Json>{} : JsonRead::listv(answer, "data");
}

QList<Json> pageRows(int page, int limit)
{
    const auto out =
        runTask(ApiClient::I().get(QStringLiteral("repairs_list"), Json{{"page", page}, {"limit", limit}}));
    return out.value ? JsonRead::listv(*out.value, "data") : QList<Json>{};
}

// The shop's catalogue replaced by one of `models` models, a hundred under each brand and ten
// brands under each device, every name holding "model" or not: a search for "model" opens all.
void fillCatalogue(DemoShop& shop, int models)
{
    Json devices = Json::array(), brands = Json::array(), list = Json::array();
    const int deviceCount = models / (kBrandsPerDevice * kModelsPerBrand);
    for (int d = 1; d <= deviceCount; ++d) {
        devices.push_back(
            {{"d_id", d}, {"d_name", "Device " + std::to_string(d)}, {"icon_url", ""}, {"status", "public"}});
        for (int b = 0; b < kBrandsPerDevice; ++b) {
            const int brandId = d * 100 + b;
            brands.push_back({{"b_id", brandId},
                              {"b_name", "Brand " + std::to_string(brandId)},
                              {"devices", Json::array({d})},
                              {"status", "public"}});
            for (int m = 0; m < kModelsPerBrand; ++m) {
                const int modelId = brandId * 1000 + m;
                list.push_back({{"m_id", modelId},
                                {"m_name", "Model " + std::to_string(modelId)},
                                {"brand", brandId},
                                {"device", d},
                                {"status", "public"}});
            }
        }
    }
    Json& form = shop.data()["repair_form"];
    form["devices"] = devices;
    form["brands"] = brands;
    form["models"] = list;
}

// The shop's stock replaced by `count` parts of the signed-in shop, every fifth one running low.
void fillParts(DemoShop& shop, int count)
{
    Json parts = Json::array();
    const Json shopCode = shop.data()["store"]["s_code"];
    for (int i = 0; i < count; ++i) {
        parts.push_back({{"part_id", 10000 + i},
                         {"s_code", shopCode},
                         {"part_name", "Part " + std::to_string(i)},
                         {"part_category", i % 2 ? "Screens" : "Batteries"},
                         {"part_barcode", std::to_string(8690000000000LL + i)},
                         {"quantity", i % 5 == 0 ? 1 : 20},
                         {"low_stock_threshold", 3},
                         {"unit_cost", 10},
                         {"unit_price", 25}});
    }
    shop.data()["spare_parts"] = parts;
}
// The shop's customers replaced by `count` of its own, every fifth owing something.
void fillCustomers(DemoShop& shop, int count)
{
    Json customers = Json::array();
    const Json shopCode = shop.data()["store"]["s_code"];
    for (int i = 0; i < count; ++i) {
        customers.push_back({{"c_id", 20000 + i},
                             {"s_code", shopCode},
                             {"c_name", "Customer " + std::to_string(i)},
                             {"c_phone", "0532 " + std::to_string(1000000 + i)},
                             {"c_address", ""},
                             {"repairs_count", i % 7},
                             {"last_visit", "2024-09-01"},
                             {"remaining", i % 5 == 0 ? 150.5 : 0}});
    }
    shop.data()["customers"] = customers;
}
CustomersPage* customersPage()
{
    return AppNav::shell() ? qobject_cast<CustomersPage*>(AppNav::shell()->currentPage()) : nullptr;
}
QList<Json> partRows()
{
    const auto out = runTask(ApiClient::I().get(QStringLiteral("parts_list")));
    return out.value ? JsonRead::listv(*out.value, "data") : QList<Json>{};
}
QList<Json> saleRows()
{
    const auto out = runTask(ApiClient::I().get(QStringLiteral("sales_products")));
    return out.value ? JsonRead::listv(*out.value, "data") : QList<Json>{};
}
PosPage* posPage()
{
    return AppNav::shell() ? qobject_cast<PosPage*>(AppNav::shell()->currentPage()) : nullptr;
}
PartsPage* partsPage()
{
    return AppNav::shell() ? qobject_cast<PartsPage*>(AppNav::shell()->currentPage()) : nullptr;
}
CatalogPage* catalogPage()
{
    return AppNav::shell() ? qobject_cast<CatalogPage*>(AppNav::shell()->currentPage()) : nullptr;
}

std::unique_ptr<Navigator> shellRoot()
{
    auto root = std::make_unique<Navigator>([](const RouteSettings& s) {
        QWidget* page = s.name == QLatin1String("/app") ? static_cast<QWidget*>(new ShellPage(SectionRoutes::factory()))
                                                        : page_test::placeholder(s.name);
        return PageRoute{page, RouteTransition::None, std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    });
    root->makeRoot();
    root->resize(1280, 720);
    root->start(QStringLiteral("/app"));
    root->show();
    QCoreApplication::processEvents();
    root->repaint();
    return root;
}

RepairsPage* repairsPage()
{
    return AppNav::shell() ? qobject_cast<RepairsPage*>(AppNav::shell()->currentPage()) : nullptr;
}

NotificationsPage* inboxPage()
{
    return AppNav::shell() ? qobject_cast<NotificationsPage*>(AppNav::shell()->currentPage()) : nullptr;
}

// The demo shop's notifications copied until there are `count`, each its own id, a minute apart.
void fillNotifications(DemoShop& shop, int count)
{
    Json& notifications = shop.data()["notifications"];
    const Json seed = notifications;
    if (!seed.is_array() || seed.empty())
        return;
    notifications = Json::array();
    const QDateTime newest = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        Json n = seed[size_t(i) % seed.size()];
        n["id"] = 100000 + i;
        n["created"] = newest.addSecs(-60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        notifications.push_back(std::move(n));
    }
}

// A sales table as the service sends one: a date, an invoice, a customer, a count, an amount and a share.
ReportTable reportTable(int rows)
{
    Json body = Json::array();
    for (int i = 0; i < rows; ++i)
        body.push_back(
            Json::array({"2026-12-" + std::to_string(1 + i % 28), "INV-" + std::to_string(10000 + i),
                         "Customer " + std::to_string(i % 97), 1 + i % 4, 120.5 + (i * 37) % 900, 18.25 + i % 30}));
    const Json cols = Json::array({{{"label", "Date"}, {"type", "text"}},
                                   {{"label", "Invoice"}, {"type", "text"}},
                                   {{"label", "Customer"}, {"type", "text"}},
                                   {{"label", "Qty"}, {"type", "qty"}},
                                   {{"label", "Amount"}, {"type", "money"}},
                                   {{"label", "Margin"}, {"type", "pct"}}});
    return ReportTable::from(Json{{"key", "t"}, {"title", "Invoices"}, {"cols", cols}, {"rows", body}});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    page_test::setUpLook(false);
    SignedInFixture signedIn;
    signedIn.setUp();
    if (!signedIn.signIn(QStringLiteral("admin"))) {
        std::fprintf(stderr, "could not sign in\n");
        return 2;
    }

    // The shell's first frame; what its pages then ask is answered before the next run.
    std::vector<double> shellMs, bareMs;
    for (int run = 0; run <= bench::pairs(); ++run) {
        std::unique_ptr<Navigator> root;
        // Cold, as in a fresh process: no shadow or picture of the warm-up kept.
        QPixmapCache::clear();
        const double ours = bench::msOf([&] { root = shellRoot(); });
        const double bare = bench::msOf([] {
            QWidget window;
            window.resize(1280, 720);
            auto* label = new QLabel(QStringLiteral("tolvaren"), &window);
            label->move(40, 40);
            window.show();
            QCoreApplication::processEvents();
            window.repaint();
        });
        settle();
        root.reset();
        Scoped::clear();
        if (run > 0) {
            shellMs.push_back(ours);
            bareMs.push_back(bare);
        }
    }
    bench::row("signed-in shell, first frame vs a bare window with a label", bench::median(shellMs),
               bench::median(bareMs), {});

    fillRepairs(signedIn.bo().shop(), kRepairs);
    // Every repair on the page, as after scrolling to the end.
    const QList<Json> all = manyRows(pageRows(1, 100), kRepairs);
    // The first page as the back office answers it, then sent as it stands to both sides, so that
    // its search through 10,000 repairs (about a second) does not hide what the page costs.
    const auto first = runTask(
        ApiClient::I().get(QStringLiteral("repairs_list"), Json{{"page", 1}, {"limit", RepairsController::kLimit}}));
    if (!first.value) {
        std::fprintf(stderr, "no first page\n");
        return 2;
    }
    const std::string firstText = first.value->dump();
    signedIn.bo().server().answer(QStringLiteral("repairs_list"), 200,
                                  QByteArray(firstText.data(), qsizetype(firstText.size())));
    const bench::Tiles tiles{[](const Json& row) { return QVariant::fromValue(RepairTileLook::from(row)); },
                             [](QPainter& p, const QRect& r, const QVariant& prepared) {
                                 prepared.value<RepairTileLook>().paint(p, r, Qt::LeftToRight, false, false);
                             },
                             QSize(kPageWidth, RepairTileDelegate::kHeight)};

    std::vector<double> pageBuild, pageFirst, bareFirst;
    QNetworkAccessManager net;
    const QUrl firstUrl =
        signedIn.bo().url(QStringLiteral("repairs_list"),
                          QUrlQuery{{QStringLiteral("page"), QStringLiteral("1")},
                                    {QStringLiteral("limit"), QString::number(RepairsController::kLimit)}});
    bool shown = true;
    int bareTiles = 0;
    for (int run = 0; run <= bench::pairs(); ++run) {
        std::unique_ptr<Navigator> root = shellRoot();
        root->resize(kPageWidth, 720);
        settle(); // the dashboard's requests answered
        // The page's own build and its first frame (the placeholders), then apart from it the rows
        // from the request to their first screen painted.
        const double build = bench::msOf([&] {
            Scoped::find<ShellController>()->go(QStringLiteral("/repairs"));
            if (RepairsPage* page = repairsPage())
                bench::paintFrame(page->list()->itemsView()->viewport());
        });
        const double ours = bench::msOf([&] {
            shown = waitFor([] {
                        RepairsPage* page = repairsPage();
                        return page && !page->controller().loading.get() && page->list()->model()->rowCount() > 0;
                    })
                    && shown;
            if (RepairsPage* page = repairsPage())
                bench::paintFrame(page->list()->itemsView()->viewport());
        });
        RepairsPage* page = repairsPage();
        // The baseline gets the same viewport, so that it paints the same tiles.
        const QSize viewport = page ? page->list()->itemsView()->viewport()->size() : QSize(kPageWidth, 720);
        settle(); // what else the page asked answered
        bench::BareList bare(tiles, viewport);
        const double baseline = bench::msOf([&] { bare.firstScreen(bareRows(net, firstUrl)); });
        bareTiles = bare.delegate.painted;
        shown = shown && bareTiles > 0;
        root.reset();
        Scoped::clear();
        if (run > 0) {
            pageBuild.push_back(build);
            pageFirst.push_back(ours);
            bareFirst.push_back(baseline);
        }
    }
    if (!shown) {
        std::fprintf(stderr, "the repairs page or its baseline did not show its rows\n");
        return 2;
    }
    bench::row("repairs page: its build and first frame, before its rows", bench::median(pageBuild), std::nullopt, {});
    const std::string firstRow = "repairs page, 10,000 repairs: its first rows from the request to the screen vs a "
                                 "QListView of the same viewport fetching with QNetworkAccessManager ("
                                 + std::to_string(bareTiles) + " tiles)";
    bench::row(firstRow, bench::median(pageFirst), bench::median(bareFirst), {1.5, {}});

    std::unique_ptr<Navigator> root = shellRoot();
    root->resize(kPageWidth, 720);
    Scoped::find<ShellController>()->go(QStringLiteral("/repairs"));
    waitFor([] { return repairsPage() && !repairsPage()->controller().loading.get(); });
    RepairsPage* page = repairsPage();
    if (!page || all.size() < kRepairs) {
        std::fprintf(stderr, "the repairs did not load\n");
        return 2;
    }
    page->controller().items.assign(all);
    bench::BareList bare(tiles, QSize(kPageWidth, 720));
    bare.model.assign(all);
    PagedItemsView* items = page->list()->itemsView();
    std::vector<double> pageScroll, bareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        items->verticalScrollBar()->setValue(0);
        bare.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ours = bench::msOf([&] { bench::scrollStep(items); });
            const double baseline = bench::msOf([&] { bench::scrollStep(&bare.view); });
            if (run > 0) {
                pageScroll.push_back(ours);
                bareScroll.push_back(baseline);
            }
        }
    }
    bench::row("repairs page, 10,000 repairs: one-screen scroll step vs the same", bench::median(pageScroll),
               bench::median(bareScroll), {1.1, 8.0});
    root.reset();
    Scoped::clear();

    // The notification inbox: its first page over HTTP, then scrolling through 10,000 rows.
    fillNotifications(signedIn.bo().shop(), kNotifications);
    const NotificationTile inboxTile;
    const bench::Tiles inboxTiles{[](const Json& row) { return QVariant::fromValue(NotificationLook::from(row)); },
                                  [&inboxTile](QPainter& p, const QRect& r, const QVariant& prepared) {
                                      QStyleOptionViewItem option;
                                      option.rect = r;
                                      option.direction = Qt::LeftToRight;
                                      inboxTile.paintTile(p, option, prepared, 0);
                                  },
                                  QSize(kPageWidth, inboxTile.tileHeight() + 10)};
    const QUrl inboxUrl =
        signedIn.bo().url(QStringLiteral("notifications_list"),
                          QUrlQuery{{QStringLiteral("page"), QStringLiteral("1")},
                                    {QStringLiteral("limit"), QString::number(NotificationsController::kLimit)},
                                    {QStringLiteral("filter"), QStringLiteral("all")}});
    std::vector<double> inboxFirst, inboxBareFirst;
    bool inboxShown = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        root = shellRoot();
        root->resize(kPageWidth, 720);
        settle();
        const double ours = bench::msOf([&] {
            Scoped::find<ShellController>()->go(QStringLiteral("/notifications"));
            inboxShown =
                waitFor([] {
                    NotificationsPage* inbox = inboxPage();
                    return inbox && !inbox->controller().loading.get() && inbox->list()->model()->rowCount() > 0;
                })
                && inboxShown;
            if (NotificationsPage* inbox = inboxPage())
                bench::paintFrame(inbox->list()->itemsView()->viewport());
        });
        NotificationsPage* inbox = inboxPage();
        const QSize viewport = inbox ? inbox->list()->itemsView()->viewport()->size() : QSize(kPageWidth, 720);
        settle();
        bench::BareList bare(inboxTiles, viewport);
        const double baseline = bench::msOf([&] { bare.firstScreen(bareRows(net, inboxUrl)); });
        inboxShown = inboxShown && bare.delegate.painted > 0;
        root.reset();
        Scoped::clear();
        if (run > 0) {
            inboxFirst.push_back(ours);
            inboxBareFirst.push_back(baseline);
        }
    }
    if (!inboxShown) {
        std::fprintf(stderr, "the notification inbox or its baseline did not show its rows\n");
        return 2;
    }
    bench::row("notification inbox, 10,000 notifications: first screen over HTTP vs a QListView",
               bench::median(inboxFirst), bench::median(inboxBareFirst), {1.5, {}});

    // Every notification on the page, as after scrolling to the end.
    QList<Json> inboxRows;
    for (int page = 1; inboxRows.size() < kNotifications; ++page) {
        const auto answer = runTask(ApiClient::I().get(QStringLiteral("notifications_list"),
                                                       Json{{"page", page}, {"limit", 100}, {"filter", "all"}}));
        const QList<Json> rows = answer.value ? JsonRead::listv(*answer.value, "data") : QList<Json>{};
        if (rows.isEmpty())
            break;
        inboxRows.append(rows);
    }
    root = shellRoot();
    root->resize(kPageWidth, 720);
    Scoped::find<ShellController>()->go(QStringLiteral("/notifications"));
    waitFor([] { return inboxPage() && !inboxPage()->controller().loading.get(); });
    NotificationsPage* inbox = inboxPage();
    if (!inbox || inboxRows.size() < kNotifications) {
        std::fprintf(stderr, "the notifications did not load\n");
        return 2;
    }
    settle();
    inbox->controller().items.assign(inboxRows);
    bench::BareList bareInbox(inboxTiles, QSize(kPageWidth, 720));
    bareInbox.model.assign(inboxRows);
    PagedItemsView* inboxItems = inbox->list()->itemsView();
    std::vector<double> inboxScroll, inboxBareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        inboxItems->verticalScrollBar()->setValue(0);
        bareInbox.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ours = bench::msOf([&] { bench::scrollStep(inboxItems); });
            const double baseline = bench::msOf([&] { bench::scrollStep(&bareInbox.view); });
            if (run > 0) {
                inboxScroll.push_back(ours);
                inboxBareScroll.push_back(baseline);
            }
        }
    }
    bench::row("notification inbox, 10,000 notifications: one-screen scroll step vs the same",
               bench::median(inboxScroll), bench::median(inboxBareScroll), {1.1, {}});
    root.reset();
    Scoped::clear();

    // The catalogue: a search that opens its 10,000 models.
    fillCatalogue(signedIn.bo().shop(), kCatalogueModels);
    const QString query = QStringLiteral("model");
    CatalogNode node;
    std::vector<double> treeFirst, treeBareFirst, treeScroll, treeBareScroll;
    bool opened = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        root = shellRoot();
        root->resize(kPageWidth, 720);
        settle();
        Scoped::find<ShellController>()->go(QString::fromLatin1(SettingsRoutes::kCatalog));
        opened = waitFor([] { return catalogPage() && catalogPage()->shownState() == 2; }) && opened;
        settle();
        CatalogPage* catalog = catalogPage();
        if (!catalog)
            break;
        const double ours = bench::msOf([&] {
            catalog->controller()->setQuery(query);
            bench::paintFrame(catalog->tree()->viewport());
        });
        opened = opened && catalog->rows()->rowCount() > kCatalogueModels;
        // The same rows, each painted by the same code, in a QListView of one row height.
        const CatalogTreeModel* rows = catalog->rows();
        const bench::Tiles tiles{
            [rows](const Json& row) { return QVariant::fromValue(rows->look(int(row.get<int>()))); },
            [&node](QPainter& p, const QRect& r, const QVariant& look) {
                node.paintRow(p, r, Qt::LeftToRight, look.value<NodeLook>(), -1, nullptr);
            },
            QSize(kPageWidth, CatalogNode::kModelHeight)};
        QList<Json> indices;
        indices.reserve(rows->rowCount());
        for (int i = 0; i < rows->rowCount(); ++i)
            indices.push_back(Json(i));
        bench::BareList bare(tiles, QSize(kPageWidth, 720));
        const double baseline = bench::msOf([&] { bare.firstScreen(indices); });
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ourStep = bench::msOf([&] { bench::scrollStep(catalog->tree()); });
            const double bareStep = bench::msOf([&] { bench::scrollStep(&bare.view); });
            if (run > 0) {
                treeScroll.push_back(ourStep);
                treeBareScroll.push_back(bareStep);
            }
        }
        root.reset();
        Scoped::clear();
        if (run > 0) {
            treeFirst.push_back(ours);
            treeBareFirst.push_back(baseline);
        }
    }
    if (!opened || treeFirst.empty()) {
        std::fprintf(stderr, "the catalogue page did not open its rows\n");
        return 2;
    }
    bench::row("catalogue page, 10,000 models: a search opening them all, first screen vs a QListView",
               bench::median(treeFirst), bench::median(treeBareFirst), {1.5, {}});
    bench::row("catalogue page, 10,000 models: one-screen scroll step vs the same", bench::median(treeScroll),
               bench::median(treeBareScroll), {1.1, {}});

    // A report table card of 10,000 rows, all shown, against a QTableView holding the same cells.
    const ReportTable table = reportTable(kReportRows);
    ReportTableModel cells;
    {
        QList<int> everyRow(kReportRows);
        std::iota(everyRow.begin(), everyRow.end(), 0);
        cells.setRows(table, everyRow, std::nullopt, true);
    }
    QStandardItemModel bareCells(kReportRows, int(table.cols.size()));
    for (int r = 0; r < kReportRows; ++r) {
        for (int c = 0; c < table.cols.size(); ++c)
            bareCells.setItem(r, c, new QStandardItem(cells.cellText(r, c)));
    }
    std::vector<double> cardFirst, cardBareFirst, cardScroll, cardBareScroll;
    bool expanded = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(kPageWidth, 720);
        area.show();
        ReportTableCard* card = nullptr;
        const double ours = bench::msOf([&] {
            card = new ReportTableCard(table, std::make_shared<ReportTableState>());
            card->moreButton()->click();
            area.setWidget(card);
            QCoreApplication::processEvents();
            area.viewport()->repaint();
        });
        expanded = expanded && card->model()->rowCount() == kReportRows;
        QTableView bare;
        bare.resize(kPageWidth, 720);
        const double baseline = bench::msOf([&] {
            bare.setModel(&bareCells);
            bare.show();
            QCoreApplication::processEvents();
            bare.viewport()->repaint();
        });
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ourStep = bench::msOf([&] { bench::scrollStep(&area); });
            const double bareStep = bench::msOf([&] { bench::scrollStep(&bare); });
            if (run > 0) {
                cardScroll.push_back(ourStep);
                cardBareScroll.push_back(bareStep);
            }
        }
        if (run > 0) {
            cardFirst.push_back(ours);
            cardBareFirst.push_back(baseline);
        }
    }
    if (!expanded) {
        std::fprintf(stderr, "the report table card did not show all its rows\n");
        return 2;
    }
    bench::row("report table card, 10,000 rows after Show all: first screen vs a QTableView", bench::median(cardFirst),
               bench::median(cardBareFirst), {1.5, {}});
    bench::row("report table card, 10,000 rows: one-screen scroll step vs the same", bench::median(cardScroll),
               bench::median(cardBareScroll), {1.1, {}});
    // The stock: the whole list in one answer, 10,000 rows.
    fillParts(signedIn.bo().shop(), kParts);
    const bench::Tiles partTiles{
        [](const Json& row) { return QVariant::fromValue(PartTileLook::from(row, true, QStringLiteral("TRY"))); },
        [](QPainter& p, const QRect& r, const QVariant& prepared) {
            prepared.value<PartTileLook>().paint(p, r, Qt::LeftToRight, 0, false);
        },
        QSize(kPageWidth, PartTileDelegate::kHeight)};
    std::vector<double> partsFirst, partsBareFirst;
    bool listed = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        root = shellRoot();
        root->resize(kPageWidth, 720);
        settle();
        const double ours = bench::msOf([&] {
            Scoped::find<ShellController>()->go(QStringLiteral("/parts"));
            listed = waitFor([] {
                         PartsPage* parts = partsPage();
                         return parts && !parts->controller()->loading.get() && parts->list()->model()->rowCount() > 0;
                     })
                     && listed;
            if (PartsPage* parts = partsPage())
                bench::paintFrame(parts->list()->itemsView()->viewport());
        });
        settle();
        bench::BareList bare(partTiles, QSize(kPageWidth, 720));
        const double baseline = bench::msOf([&] { bare.firstScreen(partRows()); });
        listed = listed && bare.delegate.painted > 0;
        root.reset();
        Scoped::clear();
        if (run > 0) {
            partsFirst.push_back(ours);
            partsBareFirst.push_back(baseline);
        }
    }
    if (!listed) {
        std::fprintf(stderr, "the stock page or its baseline did not show its rows\n");
        return 2;
    }
    bench::row("stock page, 10,000 parts: first screen from the test back office vs a QListView",
               bench::median(partsFirst), bench::median(partsBareFirst), {1.5, {}});

    root = shellRoot();
    root->resize(kPageWidth, 720);
    Scoped::find<ShellController>()->go(QStringLiteral("/parts"));
    waitFor([] { return partsPage() && partsPage()->list()->model()->rowCount() >= kParts; });
    PartsPage* parts = partsPage();
    if (!parts) {
        std::fprintf(stderr, "the parts did not load\n");
        return 2;
    }
    bench::BareList bareParts(partTiles, QSize(kPageWidth, 720));
    bareParts.model.assign(partRows());
    PagedItemsView* partItems = parts->list()->itemsView();
    std::vector<double> partsScroll, partsBareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        partItems->verticalScrollBar()->setValue(0);
        bareParts.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ours = bench::msOf([&] { bench::scrollStep(partItems); });
            const double baseline = bench::msOf([&] { bench::scrollStep(&bareParts.view); });
            if (run > 0) {
                partsScroll.push_back(ours);
                partsBareScroll.push_back(baseline);
            }
        }
    }
    bench::row("stock page, 10,000 parts: one-screen scroll step vs the same", bench::median(partsScroll),
               bench::median(partsBareScroll), {1.1, {}});
    root.reset();
    Scoped::clear();
    // The customers: paged, 25 a page, over 10,000.
    fillCustomers(signedIn.bo().shop(), kCustomers);
    const bench::Tiles customerTiles{[](const Json& row) { return QVariant::fromValue(CustomerTileLook::from(row)); },
                                     [](QPainter& p, const QRect& r, const QVariant& prepared) {
                                         prepared.value<CustomerTileLook>().paint(p, r, Qt::LeftToRight, 0, false);
                                     },
                                     QSize(kPageWidth, CustomerTileDelegate::kHeight)};
    const QUrl customersUrl =
        signedIn.bo().url(QStringLiteral("customers_list"),
                          QUrlQuery{{QStringLiteral("page"), QStringLiteral("1")},
                                    {QStringLiteral("limit"), QString::number(CustomersController::kLimit)},
                                    {QStringLiteral("sort"), QStringLiteral("recent")}});
    std::vector<double> customersFirst, customersBareFirst;
    bool found = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        root = shellRoot();
        root->resize(kPageWidth, 720);
        settle();
        const double ours = bench::msOf([&] {
            Scoped::find<ShellController>()->go(QStringLiteral("/customers"));
            found = waitFor([] {
                        CustomersPage* page = customersPage();
                        return page && !page->controller().loading.get() && page->list()->model()->rowCount() > 0;
                    })
                    && found;
            if (CustomersPage* page = customersPage())
                bench::paintFrame(page->list()->itemsView()->viewport());
        });
        settle();
        bench::BareList bare(customerTiles, QSize(kPageWidth, 720));
        const double baseline = bench::msOf([&] { bare.firstScreen(bareRows(net, customersUrl)); });
        found = found && bare.delegate.painted > 0;
        root.reset();
        // The list lives for the account: a new visit would find its rows at once.
        Scoped::clear();
        if (run > 0) {
            customersFirst.push_back(ours);
            customersBareFirst.push_back(baseline);
        }
    }
    if (!found) {
        std::fprintf(stderr, "the customers page or its baseline did not show its rows\n");
        return 2;
    }
    bench::row("customers page, 10,000 customers: first screen from the test back office vs a QListView",
               bench::median(customersFirst), bench::median(customersBareFirst), {1.5, {}});

    root = shellRoot();
    root->resize(kPageWidth, 720);
    Scoped::find<ShellController>()->go(QStringLiteral("/customers"));
    waitFor([] { return customersPage() && !customersPage()->controller().loading.get(); });
    CustomersPage* customers = customersPage();
    if (!customers) {
        std::fprintf(stderr, "the customers did not load\n");
        return 2;
    }
    // Every customer on the page, as after scrolling to the end.
    const QList<Json> firstCustomers = bareRows(net, customersUrl);
    QList<Json> allCustomers;
    for (int i = 0; i < kCustomers && !firstCustomers.isEmpty(); ++i) {
        Json c = firstCustomers[i % firstCustomers.size()];
        c["c_id"] = 40000 + i;
        allCustomers.push_back(std::move(c));
    }
    customers->controller().items.assign(allCustomers);
    bench::BareList bareCustomers(customerTiles, QSize(kPageWidth, 720));
    bareCustomers.model.assign(allCustomers);
    PagedItemsView* customerItems = customers->list()->itemsView();
    std::vector<double> customersScroll, customersBareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        customerItems->verticalScrollBar()->setValue(0);
        bareCustomers.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ours = bench::msOf([&] { bench::scrollStep(customerItems); });
            const double baseline = bench::msOf([&] { bench::scrollStep(&bareCustomers.view); });
            if (run > 0) {
                customersScroll.push_back(ours);
                customersBareScroll.push_back(baseline);
            }
        }
    }
    bench::row("customers page, 10,000 customers: one-screen scroll step vs the same", bench::median(customersScroll),
               bench::median(customersBareScroll), {1.1, {}});
    root.reset();
    Scoped::clear();

    // The counter's grid: the same card, a QListView in icon mode of cells as wide and as tall.
    const bench::Tiles cardTiles{
        [](const Json& row) { return QVariant::fromValue(PosCardLook::from(row)); },
        [](QPainter& p, const QRect& r, const QVariant& prepared) {
            const PosCardLook look = prepared.value<PosCardLook>();
            p.setClipRect(r.adjusted(-16, -6, 16, 6));
            look.paint(p, r.adjusted(-16 + 5, -6 + 5, 16 - 5, 6 - 5), Qt::LeftToRight, 0, look.quantity, 0);
        },
        QSize(PosCardDelegate::kMaxWidth + PosCardDelegate::kGap, PosCardDelegate::kHeight + PosCardDelegate::kGap)};
    const auto iconMode = [](bench::BareList& bare) {
        bare.view.setViewMode(QListView::IconMode);
        bare.view.setResizeMode(QListView::Adjust);
        bare.view.setMovement(QListView::Static);
        bare.view.setGridSize(QSize(PosCardDelegate::kMaxWidth + PosCardDelegate::kGap,
                                    PosCardDelegate::kHeight + PosCardDelegate::kGap));
    };
    std::vector<double> posFirst, posBareFirst;
    bool shownCards = true;
    for (int run = 0; run <= bench::pairs(); ++run) {
        root = shellRoot();
        root->resize(kPageWidth, 720);
        settle();
        const double ours = bench::msOf([&] {
            Scoped::find<ShellController>()->go(QStringLiteral("/sales"));
            shownCards = waitFor([] {
                             PosPage* pos = posPage();
                             return pos && !pos->controller()->loading.get() && pos->grid()->model()->rowCount() > 0;
                         })
                         && shownCards;
            if (PosPage* pos = posPage())
                bench::paintFrame(pos->grid()->itemsView()->viewport());
        });
        settle();
        bench::BareList bare(cardTiles, QSize(kPageWidth, 720));
        iconMode(bare);
        const double baseline = bench::msOf([&] { bare.firstScreen(saleRows()); });
        shownCards = shownCards && bare.delegate.painted > 0;
        root.reset();
        Scoped::clear();
        if (run > 0) {
            posFirst.push_back(ours);
            posBareFirst.push_back(baseline);
        }
    }
    if (!shownCards) {
        std::fprintf(stderr, "the counter or its baseline did not show its cards\n");
        return 2;
    }
    bench::row("counter grid, 10,000 parts: first screen from the test back office vs a QListView in icon mode",
               bench::median(posFirst), bench::median(posBareFirst), {1.5, {}});

    root = shellRoot();
    root->resize(kPageWidth, 720);
    Scoped::find<ShellController>()->go(QStringLiteral("/sales"));
    waitFor([] { return posPage() && posPage()->grid()->model()->rowCount() >= kParts; });
    PosPage* pos = posPage();
    if (!pos) {
        std::fprintf(stderr, "the counter did not load\n");
        return 2;
    }
    bench::BareList bareCards(cardTiles, QSize(kPageWidth, 720));
    iconMode(bareCards);
    bareCards.model.assign(saleRows());
    PagedItemsView* cardItems = pos->grid()->itemsView();
    std::vector<double> posScroll, posBareScroll;
    for (int run = 0; run <= bench::pairs(); ++run) {
        cardItems->verticalScrollBar()->setValue(0);
        bareCards.view.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        for (int step = 0; step < kScrollSteps; ++step) {
            const double ours = bench::msOf([&] { bench::scrollStep(cardItems); });
            const double baseline = bench::msOf([&] { bench::scrollStep(&bareCards.view); });
            if (run > 0) {
                posScroll.push_back(ours);
                posBareScroll.push_back(baseline);
            }
        }
    }
    bench::row("counter grid, 10,000 parts: one-screen scroll step vs the same", bench::median(posScroll),
               bench::median(posBareScroll), {1.1, {}});
    root.reset();
    Scoped::clear();
    signedIn.tearDown();
    return 0;
}
