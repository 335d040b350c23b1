// The customer list on a real root navigator against the test back office: the sort tabs and
// their requests, the add button by role, what a row shows at its end, the sort back at its start
// for the next account, the sheet opened from the page with an existing customer and a second
// save from the keyboard, a language switch, and the pictures of the list and the sheet.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/customers/customers_routes.h"
#include "features/customers/form/customer_form.h"
#include "features/customers/list/customer_tile.h"
#include "features/customers/list/customers_controller.h"
#include "features/customers/list/customers_page.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QtTest/QtTest>

using page_test::click;

namespace {

const QString kList = QStringLiteral("customers_list");
const QString kAdd = QStringLiteral("customers_add");

// How many pixels of `image` are near `color`.
int pixelsNear(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) < 24 && std::abs(c.green() - color.green()) < 24
                && std::abs(c.blue() - color.blue()) < 24)
                ++n;
        }
    }
    return n;
}

} // namespace

class TstCustomersPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    CustomersPage* open(QSize size = QSize(1100, 720))
    {
        root_ = page_test::showSection(CustomersRoutes::sectionRoutes(), QString::fromLatin1(CustomersRoutes::kList),
                                       nullptr, size);
        auto* page = qobject_cast<CustomersPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !idle(page))
            return nullptr;
        return page;
    }
    bool idle(CustomersPage* page)
    {
        return QTest::qWaitFor(
                   [page] {
                       return !page->controller().loading.get() && page->list()->shown() == PagedListView::Shown::list;
                   },
                   5000)
               && bo_.settle();
    }
    template <class W>
    W* shown() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        if (auto* w = qobject_cast<W*>(top))
            return w;
        return top->findChild<W*>();
    }
    CustomerForm* openForm(CustomersPage* page)
    {
        click(page->addButton());
        if (!QTest::qWaitFor([this] { return shown<CustomerForm>() != nullptr; }, 5000))
            return nullptr;
        return shown<CustomerForm>();
    }
    static void tapSort(CustomersPage* page, int index)
    {
        PillTabs<QString>* tabs = page->sortTabs();
        QTest::mouseClick(tabs->strip(), Qt::LeftButton, Qt::NoModifier, tabs->pillRect(index).center());
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().log().clear();
        Toast::hide();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        root_.reset();
        Scoped::clear();
        Fmt::setCurrencyProvider({});
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.tearDown();
    }

    // The selected tab sends nothing; another reloads page 1 under its key, and a new account's
    // page starts at "recent" again.
    void theSortTabs()
    {
        CustomersPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->sortTabs()->selectedIndex(), 0);
        QCOMPARE(page->list()->model()->rowCount(), 25);
        const qsizetype before = bo_.log().count(kList);
        tapSort(page, 0);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), before);
        tapSort(page, 2);
        QVERIFY(idle(page));
        QCOMPARE(bo_.log().count(kList), before + 1);
        const Json q = bo_.log().last(kList).query;
        QCOMPARE(JsonRead::str(q, "page"), QStringLiteral("1"));
        QCOMPARE(JsonRead::str(q, "limit"), QStringLiteral("25"));
        QCOMPARE(JsonRead::str(q, "sort"), QStringLiteral("debt"));
        QCOMPARE(page->sortTabs()->selectedIndex(), 2);

        // Sign-out clears the account's controllers: the next visit starts over.
        root_.reset();
        Scoped::clear();
        page = open();
        QVERIFY(page);
        QCOMPARE(page->controller().sort.get(), QStringLiteral("recent"));
        QCOMPARE(page->sortTabs()->selectedIndex(), 0);
    }

    void theAddButtonByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("offered");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("cashier") << "cashier" << true;
        QTest::newRow("technician") << "technician" << false;
    }
    void theAddButtonByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, offered);
        QVERIFY(f_.signIn(role));
        // A technician's account may not list customers: the page is still built, without the button.
        root_ = page_test::showSection(CustomersRoutes::sectionRoutes(), QString::fromLatin1(CustomersRoutes::kList));
        auto* page = qobject_cast<CustomersPage*>(root_->currentPage());
        QVERIFY(page);
        QVERIFY(bo_.settle());
        QCOMPARE(page->addButton() != nullptr, offered);
    }

    // What is owed shows in the warning colour behind the store's symbol; nothing owed, a chevron.
    void aRowsEnd_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<QString>("shown");
        QTest::newRow("owes") << 12.5 << "$12.50";
        QTest::newRow("nothing") << 0.0 << "";
        QTest::newRow("below nothing") << -3.0 << "";
    }
    void aRowsEnd()
    {
        QFETCH(double, remaining);
        QFETCH(QString, shown);
        Fmt::setCurrencyProvider([] { return QStringLiteral("USD"); });
        const Json row = {{"c_id", 1},          {"c_name", " ayşe"}, {"c_phone", "0532"},
                          {"repairs_count", 2}, {"last_visit", ""},  {"remaining", remaining}};
        const CustomerTileLook look = CustomerTileLook::from(row);
        QCOMPARE(look.remaining, shown);
        QCOMPARE(look.initial, QStringLiteral("A"));
        QCOMPARE(look.pills, QStringList{QStringLiteral("2 repairs")});
        QImage image(420, CustomerTileDelegate::kHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        look.paint(p, image.rect(), Qt::LeftToRight, 0, false);
        p.end();
        QCOMPARE(pixelsNear(image, AppColors::warning.color()) > 20, !shown.isEmpty());
    }

    // An existing customer answered for the phone: the toast, page 1 again and the file opened
    // with the answer's id; Enter in the address field while a save runs sends nothing more.
    void addingFromThePage()
    {
        CustomersPage* page = open();
        QVERIFY(page);
        CustomerForm* form = openForm(page);
        QVERIFY(form);
        form->controller().name = QStringLiteral("Selin");
        form->controller().phone = QStringLiteral("0555 000 11 22");
        bo_.server().answerJson(kAdd, 200, Json{{"success", true}, {"existing", 1}, {"c_id", 42}}, 1);
        const qsizetype lists = bo_.log().count(kList);
        auto* address = qobject_cast<QLineEdit*>(form->addressField()->editor());
        QVERIFY(address);
        click(form->saveButton());
        // The save is under way until its answer is taken in.
        QVERIFY(form->controller().busy.get());
        address->setFocus();
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_COMPARE(Toast::current() ? Toast::current()->text() : QString(),
                     QStringLiteral("This customer already exists — opened"));
        QTRY_COMPARE(shown<CustomerForm>(), nullptr);
        // Without a shell the file opens on the root navigator once AppNav has waited for a shell.
        QVERIFY(QTest::qWaitFor(
            [this] { return root_->routeNames().last() == QString::fromLatin1(CustomersRoutes::kDetail); }, 15000));
        QCOMPARE(JsonRead::intv(Json{{"id", root_->currentRoute()->arguments}}, "id"), qint64(42));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kAdd), 1);
        QVERIFY(bo_.log().count(kList) > lists);
    }

    // Nothing sent for a blank name; the messages stand under the fields and follow the language,
    // the typed texts stay.
    void theSheetsMessagesThroughALanguageSwitch()
    {
        CustomersPage* page = open();
        QVERIFY(page);
        CustomerForm* form = openForm(page);
        QVERIFY(form);
        form->controller().name = QStringLiteral("   ");
        form->controller().phone = QStringLiteral(" 1234 ");
        click(form->saveButton());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kAdd), 0);
        QCOMPARE(form->controller().errors.get().value(QStringLiteral("name")), QStringLiteral("val.required"));
        QCOMPARE(form->controller().errors.get().value(QStringLiteral("phone")), QStringLiteral("val.phone"));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QCOMPARE(form->phoneField()->editor()->property("text").toString(), QStringLiteral(" 1234 "));
        QCOMPARE(shown<CustomerForm>(), form);
    }

    void pictures()
    {
        page_test::renderGallery(
            QStringLiteral("customers_list"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open(QSize(1100, 760)))
                    return nullptr;
                return std::move(root_);
            },
            400);
        page_test::renderGallery(
            QStringLiteral("customers_form"),
            [this]() -> std::unique_ptr<Navigator> {
                CustomersPage* page = open(QSize(1100, 760));
                CustomerForm* form = page ? openForm(page) : nullptr;
                if (!form)
                    return nullptr;
                form->controller().name = QStringLiteral("Selin Aksoy");
                form->controller().phone = QStringLiteral("123");
                click(form->saveButton());
                return std::move(root_);
            },
            500);
    }
};

QTEST_MAIN(TstCustomersPage)
#include "tst_customers_page.moc"
