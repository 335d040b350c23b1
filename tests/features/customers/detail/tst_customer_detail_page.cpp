// The customer file on a real root navigator against the test back office: what the header,
// the figures and the balance card show, call and WhatsApp from the store's calling code, the
// buttons and the card by permission, a reload in place, the error of an unknown customer, and
// the pictures.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/customers/customers_routes.h"
#include "features/customers/detail/customer_detail_page.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QtTest/QtTest>

using page_test::click;

namespace {

// The same key finds the request in the log and names the one given a prepared answer, so the
// query check and the forced 500 concern one endpoint.
const QString kDetail = QStringLiteral("customers_detail");

// The starting rights for the permission rows. The test copies this and overwrites "repairs_add"
// and "debts", so "customers" and "sales" stay granted in each row.
Json admin()
{
    return Json{{"customers", true}, {"debts", true}, {"repairs_add", true}, {"sales", true}};
}

} // namespace

// A test signs in, changes the shop's data if it needs to, and then calls open(). That order
// matters because the page loads while it opens, and a later change reaches it through another
// load.
class TstCustomerDetailPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to be declared after it: members are initialised in the
    // order they are declared.
    BackofficeFixture& bo_ = f_.bo();
    // Each open() replaces this navigator and destroys the previous one, so a page pointer from an
    // earlier open() must not be used afterwards.
    std::unique_ptr<Navigator> root_;
    // Made anew for each test, so the recorded links of one data row never count in the next.
    std::unique_ptr<LauncherRegistry> launcher_;

    // Returns null when the route shows another page, the window is not exposed, or the load does
    // not end in time. Callers therefore check the pointer before using it.
    CustomerDetailPage* open(qint64 id, QSize size = QSize(1100, 760))
    {
        root_ = page_test::showSection(CustomersRoutes::sectionRoutes(), QString::fromLatin1(CustomersRoutes::kDetail),
                                       Json(id), size);
        auto* page = qobject_cast<CustomerDetailPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        // A failed load ends the loading state too, which is why open(999999) still returns a page
        // and the test can look at its error.
        if (!QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }
    // Gives a reference into the shop's own data, so an assignment through it changes what the
    // next answer carries.
    Json& customer(int id)
    {
        for (Json& c : bo_.shop().data()["customers"]) {
            if (c.value("c_id", 0) == id)
                return c;
        }
        // Static because a reference is returned. An id that is not found yields this one shared
        // value, and writing to it leaves the shop's customers as they were.
        static Json none;
        return none;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // As the application has it: an amount without a currency is in the signed-in store's.
        Fmt::setCurrencyProvider([] {
            // Asked when an amount is formatted, not when the provider is set, so a sign-in made
            // later by a test is taken into account. Without a session the currency is empty.
            const SessionService* s = SessionService::I();
            return s ? s->currency() : QString();
        });
    }
    void cleanupTestCase() { Fmt::setCurrencyProvider({}); }

    void init()
    {
        f_.setUp();
        launcher_ = std::make_unique<LauncherRegistry>();
        // The expected links begin with web.whatsapp.com, so the mode is fixed here instead of
        // left to what is stored.
        AppStorage::setWaMode(QStringLiteral("web"));
    }
    void cleanup()
    {
        // Requests are settled while the page and the fixture still exist. The page goes next,
        // then what it used, and the fixture last.
        QVERIFY(bo_.settleWithTick());
        root_.reset();
        launcher_.reset();
        Scoped::clear();
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.tearDown();
    }

    // The customer's own texts, one card per repair, and the balances in red with the sales' count.
    void theFileAsAnswered()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        CustomerDetailPage* page = open(1003);
        QVERIFY(page);
        QCOMPARE(JsonRead::str(bo_.log().last(kDetail).query, "id"), QStringLiteral("1003"));
        QCOMPARE(page->findChild<TextLine*>(QStringLiteral("customerName"))->text(), QStringLiteral("Ahmet Yılmaz"));
        QCOMPARE(page->findChild<TextLine*>(QStringLiteral("customerPhone"))->text(), QStringLiteral("0536 766 16 19"));
        QVERIFY(page->editButton());
        QCOMPARE(page->repairCards().size(), 2);
        QCOMPARE(page->figures()->count(), 4);
        QVERIFY(page->accountCard());
        // Balances in different currencies are joined, not converted: 475.75 TRY and 20.5 USD stay
        // two amounts, each with two decimals.
        QCOMPARE(page->owedLine()->text(), QStringLiteral("₺475.75 + $20.50"));
        QCOMPARE(page->owedLine()->color(), AppColors::danger);
        QCOMPARE(page->accountCard()->findChild<TextLine*>(QStringLiteral("purchases"))->text(),
                 QStringLiteral("2 purchases"));
    }

    // Call keeps digits and plus signs; WhatsApp takes the store's calling code for a leading
    // zero; an empty phone disables both.
    void callAndWhatsApp_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("whatsapp");
        // The call link keeps the zero. For WhatsApp the zero gives way to the store's 90: 0 532
        // 111 22 33 becomes 90 532 111 22 33.
        QTest::newRow("leading zero") << "0532 111 22 33"
                                      << "tel:05321112233"
                                      << "https://web.whatsapp.com/send?phone=905321112233";
        // A number with its own code gets no second one. The plus sign stays in the call link and
        // is dropped from the WhatsApp link.
        QTest::newRow("own code") << "+44 20 7946 0000"
                                  << "tel:+442079460000"
                                  << "https://web.whatsapp.com/send?phone=442079460000";
        QTest::newRow("no phone") << ""
                                  << ""
                                  << "";
    }
    void callAndWhatsApp()
    {
        QFETCH(QString, phone);
        QFETCH(QString, call);
        QFETCH(QString, whatsapp);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Set before open(), since the page takes the phone from the answer it loads then.
        customer(1003)["c_phone"] = phone.toStdString();
        CustomerDetailPage* page = open(1003);
        QVERIFY(page);
        QCOMPARE(page->callButton()->isInteractive(), !call.isEmpty());
        QCOMPARE(page->whatsappButton()->isInteractive(), !whatsapp.isEmpty());
        // Both buttons are clicked even when disabled; for the empty phone this shows that a click
        // launches nothing. The clicks follow the order in which the expected links are gathered.
        click(page->callButton());
        click(page->whatsappButton());
        QStringList expected;
        for (const QString& url : {call, whatsapp}) {
            if (!url.isEmpty())
                expected << url;
        }
        QTRY_COMPARE(launcher_->launcher.urls(), expected);
    }

    // "New repair" needs "repairs_add"; the balance card shows for "debts" or an open balance,
    // and only "debts" makes it open the account.
    void byPermission_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("repairsAdd");
        QTest::addColumn<bool>("debts");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("owed");
        QTest::newRow("all rights, paid up") << 1006 << true << true << true << "₺0";
        QTest::newRow("no debts right, paid up") << 1006 << true << false << false << "";
        // Customer 1005 owes 1,200, so the card appears without the "debts" right, yet it must not
        // look clickable.
        QTest::newRow("no debts right, owing") << 1005 << false << false << true << "₺1,200";
    }
    void byPermission()
    {
        QFETCH(int, id);
        QFETCH(bool, repairsAdd);
        QFETCH(bool, debts);
        QFETCH(bool, card);
        QFETCH(QString, owed);
        Json rights = admin();
        rights["repairs_add"] = repairsAdd;
        rights["debts"] = debts;
        QVERIFY(f_.signIn(QStringLiteral("admin"), rights));
        CustomerDetailPage* page = open(id);
        QVERIFY(page);
        // A missing right means no button at all, not a disabled one, hence the null check.
        QCOMPARE(page->newRepairButton() != nullptr, repairsAdd);
        QCOMPARE(page->accountCard() != nullptr, card);
        // With no card there is no owed line to read, so the row ends here.
        if (!card)
            return;
        QCOMPARE(page->owedLine()->text(), owed);
        QCOMPARE(page->owedLine()->color(), owed == QStringLiteral("₺0") ? AppColors::success : AppColors::danger);
        // Whether the card opens the account is judged by its cursor, without clicking it.
        QCOMPARE(page->accountCard()->cursor().shape() == Qt::PointingHandCursor, debts);
    }

    // Two columns of figures up to 700 pixels, four above.
    void figureColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("700") << 700 << 2;
        QTest::newRow("701") << 701 << 4;
    }
    void figureColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        CustomerDetailPage* page = open(1003, QSize(1100, 760));
        QVERIFY(page);
        // Asks the grid's rule about a given width, so the limit is checked to the pixel without
        // resizing the window: 700 gives two columns, 701 four.
        QCOMPARE(page->figures()->shape().columnsAt(width), columns);
        QCOMPARE(page->figures()->columns(), 4);
    }

    // A reload puts the new data into the page that stands; an unknown customer shows the error.
    void aReloadInPlaceAndAnError()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        CustomerDetailPage* page = open(1003);
        QVERIFY(page);
        // Kept to compare by address later: the same widget after a reload proves the body was
        // refreshed, not built again.
        QWidget* body = page->body();
        customer(1003)["c_name"] = "Ahmet Y.";
        page->controller()->load();
        QVERIFY(bo_.settle());
        // The lookup is repeated on each try, so it would also find a name line that was replaced
        // meanwhile.
        QTRY_COMPARE(page->findChild<TextLine*>(QStringLiteral("customerName"))->text(), QStringLiteral("Ahmet Y."));
        QCOMPARE(page->body(), body);
        bo_.server().answerJson(kDetail, 500, Json{{"message", "server_down"}}, 1);
        page->controller()->load();
        QVERIFY(bo_.settle());
        // A failed reload keeps the data already shown. The error takes the page when the first
        // load fails, as with the unknown customer below.
        QCOMPARE(page->body(), body);
        QVERIFY(!page->errorShown());

        CustomerDetailPage* unknown = open(999999);
        QVERIFY(unknown);
        QVERIFY(unknown->errorShown());
        QVERIFY(!unknown->editButton());
    }

    // Each builder hands its navigator over to the gallery. root_ is empty after the move, so the
    // next open() or the cleanup has nothing of it left to destroy.
    void pictures()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(
            QStringLiteral("customer_file"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open(1003, QSize(1100, 900)))
                    return nullptr;
                return std::move(root_);
            },
            400);
        page_test::renderGallery(
            QStringLiteral("customer_file_narrow"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open(1003, QSize(380, 760)))
                    return nullptr;
                return std::move(root_);
            },
            400);
    }
};

// Widgets need a full application object, which this main creates.
QTEST_MAIN(TstCustomerDetailPage)
#include "tst_customer_detail_page.moc"
