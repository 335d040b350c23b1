// The debts list on a real root navigator against the test back office: what it asks and shows,
// a request per keystroke with an overtaken answer dropped, the chips, a debt's age, the reminder
// link, the partial note and an empty list, and the pictures.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/debts/debts_routes.h"
#include "features/debts/list/debt_tile.h"
#include "features/debts/list/debts_page.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QtTest>

namespace {

const QString kList = QStringLiteral("debts_list");

Json row(int client, const char* name, int days)
{
    return Json{{"client", client}, {"name", name}, {"days", days}, {"balances", {{"TRY", 100}}}, {"whatsapp", ""}};
}

QStringList names(const DebtsPage* page)
{
    QStringList out;
    for (QWidget* w : page->rows())
        out << w->findChildren<TextLine*>().first()->text();
    return out;
}

} // namespace

class TstDebtsPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    DebtsPage* open(QSize size = QSize(1000, 900))
    {
        root_ = page_test::showSection(DebtsRoutes::sectionRoutes(), QString::fromLatin1(DebtsRoutes::kList), nullptr,
                                       size);
        auto* page = qobject_cast<DebtsPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }
    static DebtTile* tile(const DebtsPage* page, int index)
    {
        return qobject_cast<DebtTile*>(page->rows().value(index));
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // As the application has it: an amount without a currency is in the signed-in store's.
        Fmt::setCurrencyProvider([] {
            const SessionService* s = SessionService::I();
            return s ? s->currency() : QString();
        });
    }
    void cleanupTestCase() { Fmt::setCurrencyProvider({}); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        root_.reset();
        Scoped::clear();
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.tearDown();
    }

    // The first request, "q" sent empty; the largest debts first, the totals per currency in the
    // order they first come, and a reminder only for a customer with a phone.
    void theListAsTheServiceAnswers()
    {
        DebtsPage* page = open();
        QVERIFY(page);
        QCOMPARE(bo_.log().count(kList), 1);
        QCOMPARE(QString::fromLatin1(bo_.log().last(kList).rawQuery), QStringLiteral("sort=amount&q="));
        QCOMPARE(names(page), (QStringList{"Fatma Kaya", "Mustafa Şahin", "Ahmet Yılmaz", "Emine Yıldız", "Ali Öztürk",
                                           "Burak Polat"}));
        QCOMPARE(page->totalLine()->text(), QStringLiteral("₺2,381.50 + $75.50"));
        QVERIFY(page->summaryLine()->text().startsWith(QStringLiteral("6 customers · oldest ")));
        QCOMPARE(tile(page, 1)->owedLine()->text(), QStringLiteral("₺475.75 + $40"));
        QVERIFY(tile(page, 0)->remindButton());
        QVERIFY(!tile(page, 5)->remindButton());
        QVERIFY(!page->partialNote());
        // The reminder sits on a light green disc, not the plain card colour.
        QWidget* remind = tile(page, 0)->remindButton();
        const QColor disc = remind->grab().toImage().pixelColor(remind->width() / 2, 4);
        QVERIFY2(disc.green() > disc.red() + 8 && disc.green() > disc.blue(), qPrintable(disc.name()));
    }

    // Each chip asks again, the chosen one too; the service orders.
    void theSortChips()
    {
        DebtsPage* page = open();
        QVERIFY(page);
        page_test::click(page->sortChips().at(0));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), 2);
        QCOMPARE(JsonRead::str(bo_.log().last(kList).query, "sort"), QStringLiteral("amount"));
        page_test::click(page->sortChips().at(1));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), 3);
        QCOMPARE(JsonRead::str(bo_.log().last(kList).query, "sort"), QStringLiteral("oldest"));
        QVERIFY(page->sortChips().at(1)->isSelected());
        QVERIFY(!page->sortChips().at(0)->isSelected());
        QCOMPARE(names(page).first(), QStringLiteral("Fatma Kaya"));
    }

    // A request per keystroke, at once; the answer to "m", held back past the answer to "me",
    // never replaces the rows of "me". Blanks alone send "q" empty.
    void aSearchPerKeystroke()
    {
        DebtsPage* page = open();
        QVERIFY(page);
        bo_.server().holdForLater(kList, 1);
        QTest::keyClicks(page->search()->editor(), QStringLiteral("m"));
        QVERIFY(bo_.waitForRequests(2));
        QTest::keyClicks(page->search()->editor(), QStringLiteral("e"));
        QVERIFY(bo_.settle());
        const QList<HttpRequest> sent = bo_.log().of(kList);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(JsonRead::str(sent.at(1).query, "q"), QStringLiteral("m"));
        QCOMPARE(JsonRead::str(sent.at(2).query, "q"), QStringLiteral("me"));
        QCOMPARE(names(page), QStringList{QStringLiteral("Ahmet Yılmaz")});
        QTest::keyClick(page->search()->editor(), Qt::Key_Backspace);
        QTest::keyClick(page->search()->editor(), Qt::Key_Backspace);
        QVERIFY(bo_.settle());
        QTest::keyClicks(page->search()->editor(), QStringLiteral("  "));
        QVERIFY(bo_.settle());
        QCOMPARE(JsonRead::str(bo_.log().last(kList).query, "q"), QString());
        QCOMPARE(page->rows().size(), 6);
    }

    // Below 30 days the age is muted; from 30 on, bold red.
    void theAgeOfADebt_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("old");
        QTest::newRow("29") << 29 << false;
        QTest::newRow("30") << 30 << true;
    }
    void theAgeOfADebt()
    {
        QFETCH(int, days);
        QFETCH(bool, old);
        bo_.server().answerJson(kList, 200,
                                Json{{"success", true},
                                     {"data", Json::array({row(1, "Deniz Ak", days)})},
                                     {"totals", {{"TRY", 100}}},
                                     {"count", 1},
                                     {"oldest_days", days},
                                     {"more", 0}});
        DebtsPage* page = open();
        QVERIFY(page);
        TextLine* line = tile(page, 0)->daysLine();
        QCOMPARE(line->text(), QStringLiteral("%1 days ago").arg(days));
        QCOMPARE(line->color(), old ? AppColors::danger : AppColors::muted);
        QCOMPARE(line->textFont().weight(), old ? QFont::Bold : QFont::Normal);
    }

    // Part of the customers: the note says how many are shown of how many; none at all: the
    // empty view and zero in the store's currency.
    void partAndNone()
    {
        Json rows = Json::array();
        for (int i = 0; i < 50; ++i)
            rows.push_back(row(100 + i, "Customer", 3));
        bo_.server().answerJson(kList, 200,
                                Json{{"success", true},
                                     {"data", rows},
                                     {"totals", {{"TRY", 5000}}},
                                     {"count", 80},
                                     {"oldest_days", 3},
                                     {"more", 1}},
                                1);
        DebtsPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->rows().size(), 50);
        QVERIFY(page->partialNote());
        QCOMPARE(page->partialNote()->text(), QStringLiteral("Showing 50 of 80 — search to find a customer"));

        bo_.server().answerJson(kList, 200,
                                Json{{"success", true},
                                     {"data", Json::array()},
                                     {"totals", Json::object()},
                                     {"count", 0},
                                     {"oldest_days", 0},
                                     {"more", 0}},
                                1);
        page->controller()->load();
        QVERIFY(bo_.settle());
        QTRY_COMPARE(page->rows().size(), 0);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("debtsEmpty")));
        QCOMPARE(page->totalLine()->text(), QStringLiteral("₺0"));
        QVERIFY(!page->partialNote());
    }

    // A language switch keeps the search, the sort, the rows and the scroll; the texts follow.
    void aLanguageSwitchKeepsTheList()
    {
        // Short, so that the rows scroll.
        DebtsPage* page = open(QSize(1000, 560));
        QVERIFY(page);
        QTest::keyClicks(page->search()->editor(), QStringLiteral("m"));
        QVERIFY(bo_.settle());
        page_test::click(page->sortChips().at(1));
        QVERIFY(bo_.settle());
        const QStringList rows = names(page);
        QCOMPARE(rows.size(), 4);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int at = bar->value();
        QVERIFY(at > 0);
        const qsizetype asked = bo_.log().count(kList);
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(page->summaryLine()->text(),
                     tx(QStringLiteral("debts.summary"),
                        {{QStringLiteral("n"), QStringLiteral("4")},
                         {QStringLiteral("d"), QString::number(page->controller()->answer().oldestDays)}}));
        QCOMPARE(page->search()->editor()->text(), QStringLiteral("m"));
        QVERIFY(page->sortChips().at(1)->isSelected());
        QCOMPARE(names(page), rows);
        QCOMPARE(bar->value(), at);
        QCOMPARE(bo_.log().count(kList), asked);
    }

    void pictures()
    {
        page_test::renderGallery(
            QStringLiteral("debts_list"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open())
                    return nullptr;
                return std::move(root_);
            },
            400);
    }
};

QTEST_MAIN(TstDebtsPage)
#include "tst_debts_page.moc"
