// The site card and the acting bar over real HTTP against the test back office: what the card
// shows of the "site_info" answer, where its actions send the address, the answers that keep it
// hidden, and the bar's button while the return to the owner's account runs.
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/session/session_service.h"
#include "features/shell/acting_bar.h"
#include "features/shell/site_card.h"
#include "testing/backoffice/request_log.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QtTest/QtTest>

namespace {

// Widgets are found by object name and clicked, and each action ends in something the test can
// read: the clipboard and the toast, a recording share, or this launcher, which opens nothing,
// keeps the address with its mode and reports success. The card cases put their site data or raw
// answer in place before the card is built, because the card asks for it on its own. The acting
// bar cases build the bar on a signed-in session, one with an altered profile and one inside a
// staff account, and measure or compare what it paints.
class RecordingLauncher : public UrlLauncherPlugin {
public:
    QList<QPair<QUrl, Mode>> opened;
    // Agrees to each mode, so the mode recorded is the one the card wanted and not a fallback for
    // lack of support.
    bool supportsMode(Mode) const override { return true; }
    Result launch(const QUrl& url, Mode mode) override
    {
        opened.append({url, mode});
        return Result::Launched;
    }
};

// A missing line reads as empty text, so the comparison fails with both values shown instead of
// the test crashing on a null pointer.
QString textOf(QWidget* holder, const char* name)
{
    auto* line = holder->findChild<TextLine*>(QLatin1String(name));
    return line ? line->text() : QString();
}

} // namespace

class TstSiteCard : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Holds the addresses of the two plugins below, which are members for that reason and get
    // emptied between tests rather than replaced.
    PluginRegistry registry_;
    RecordingLauncher launcher_;
    RecordingShare share_;
    std::unique_ptr<Navigator> root_;

    // An admin's card over `site` as the back office's answer, once that answer has arrived.
    std::unique_ptr<SiteCard> openCard(const Json& site)
    {
        // Has to be stored before the card is built, since building it sends the request.
        bo_.shop().data()["site"] = site;
        // Failures come back as null because QVERIFY returns without a value and can't be used in
        // a function that returns one. Callers check the pointer first.
        if (!f_.signIn(QStringLiteral("admin")))
            return nullptr;
        auto card = std::make_unique<SiteCard>();
        card->resize(420, 260);
        if (!QTest::qWaitFor([&] { return card->info().has_value(); }, 3000))
            return nullptr;
        return card;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        registry_.add<UrlLauncherPlugin>(&launcher_);
        registry_.add<SharePlugin>(&share_);
        PluginRegistry::setInstance(&registry_);
    }

    void init()
    {
        f_.setUp();
        launcher_.opened.clear();
        share_.texts.clear();
        // The toast needs a window to show in.
        root_ = page_test::makeRoot(QStringLiteral("/x"));
    }

    void cleanup()
    {
        f_.tearDown();
        root_.reset();
    }

    void onlyTruePublishes_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("dot");
        const QColor green(0xFF3CC48A), amber(0xFFE0A23A);
        QTest::newRow("true") << "true"
                              << "Published" << green;
        // A number or a text that looks true is not enough; only the JSON value true gives the
        // green dot.
        QTest::newRow("one") << "1"
                             << "Not published" << amber;
        QTest::newRow("text") << "\"true\""
                              << "Not published" << amber;
        QTest::newRow("false") << "false"
                               << "Not published" << amber;
    }
    void onlyTruePublishes()
    {
        QFETCH(QString, published);
        QFETCH(QString, status);
        QFETCH(QColor, dot);
        // Starts from the shop's own site and changes one key, so the rest, the address included,
        // still lets the card appear.
        Json site = bo_.shop().data()["site"];
        site["published"] = Json::parse(published.toStdString());
        auto card = openCard(site);
        QVERIFY(card);
        // Neither openCard() nor this test calls show(): the card makes itself visible once it has
        // a usable answer.
        QVERIFY(card->isVisible());
        QCOMPARE(textOf(card.get(), "siteStatus"), status);
        auto* painted = card->findChild<QWidget*>(QStringLiteral("siteDot"));
        QVERIFY(painted);
        QCOMPARE(painted->size(), QSize(7, 7));
        // In a 7 by 7 dot, (3, 3) is the middle pixel, clear of the smoothed edge that would blend
        // the colour.
        QCOMPARE(painted->grab().toImage().pixelColor(3, 3), dot);
    }

    void bookingsBadgeAndEditTab_data()
    {
        QTest::addColumn<QString>("count"); // empty: no such key
        QTest::addColumn<QString>("badge"); // empty: none
        QTest::addColumn<bool>("tab");
        QTest::newRow("absent") << ""
                                << "" << false;
        QTest::newRow("null") << "null"
                              << "" << false;
        QTest::newRow("zero") << "0"
                              << "" << false;
        QTest::newRow("one") << "1"
                             << "1 new bookings" << true;
        // The count is cut, not rounded: 2.7 gives 2, where rounding would give 3.
        QTest::newRow("fraction") << "2.7"
                                  << "2 new bookings" << true;
        // A count stored as text is not read as a number, so it brings neither the badge nor the
        // bookings tab.
        QTest::newRow("text") << "\"3\""
                              << "" << false;
    }
    void bookingsBadgeAndEditTab()
    {
        QFETCH(QString, count);
        QFETCH(QString, badge);
        QFETCH(bool, tab);
        Json site = bo_.shop().data()["site"];
        // Removed first, so that the "absent" row really has no such key whatever the shop's data
        // holds.
        site.erase("new_bookings");
        if (!count.isEmpty())
            site["new_bookings"] = Json::parse(count.toStdString());
        auto card = openCard(site);
        QVERIFY(card);
        QWidget* pill = card->findChild<QWidget*>(QStringLiteral("siteBookings"));
        QCOMPARE(pill != nullptr, !badge.isEmpty());
        if (pill)
            QCOMPARE(pill->findChild<TextLine*>()->text(), badge);

        page_test::click(card->findChild<QWidget*>(QStringLiteral("siteEdit")));
        QTRY_COMPARE(launcher_.opened.size(), 1);
        // The tab follows the same count as the badge: with 1 the address ends in
        // "/app/store/site?tab=bookings", with 0 it stops at "/app/store/site".
        const QString edit = SessionService::siteBase() + QStringLiteral("/app/store/site")
                             + (tab ? QStringLiteral("?tab=bookings") : QString());
        QCOMPARE(launcher_.opened.at(0).first, QUrl(edit));
        QCOMPARE(launcher_.opened.at(0).second, UrlLauncherPlugin::Mode::ExternalApplication);
    }

    void actionsUseTheFullAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << "https://kestrel.sites.demo.tolvaren.test/shop?x=1"
                               << "kestrel.sites.demo.tolvaren.test/shop?x=1";
        QTest::newRow("capital scheme") << "HTTP://Shop.test/http://x"
                                        << "HTTP://Shop.test/http://x";
    }
    void actionsUseTheFullAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        Json site = bo_.shop().data()["site"];
        site["url"] = url.toStdString();
        auto card = openCard(site);
        QVERIFY(card);
        QCOMPARE(textOf(card.get(), "siteAddress"), shown);

        // Emptied so that an address left by an earlier row can't pass for this one's copy.
        QGuiApplication::clipboard()->clear();
        page_test::click(card->findChild<QWidget*>(QStringLiteral("siteCopy")));
        // The shortened form is for display only; copy, share and view each get the address with
        // its scheme.
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Copied"));
        QCOMPARE(Toast::current()->color().color(), AppColors::success.color());

        page_test::click(card->findChild<QWidget*>(QStringLiteral("siteShare")));
        QCOMPARE(share_.texts, QStringList{url});

        page_test::click(card->findChild<QWidget*>(QStringLiteral("siteView")));
        QTRY_COMPARE(launcher_.opened.size(), 1);
        QCOMPARE(launcher_.opened.at(0).first, QUrl(url));
        // The shop's public page opens inside the app, unlike the edit page, which goes to the
        // external browser.
        QCOMPARE(launcher_.opened.at(0).second, UrlLauncherPlugin::Mode::InAppBrowserView);
    }

    void answersThatKeepTheCardHidden_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored"); // the answer was an object the card keeps
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"error":"server"})") << false;
        QTest::newRow("array") << 200 << QByteArray("[1,2]") << false;
        QTest::newRow("text") << 200 << QByteArray("<html>busy</html>") << false;
        // An object without a usable address is kept in info(), yet the card stays hidden. The
        // rows above are hidden for another reason: nothing was kept.
        QTest::newRow("empty url") << 200 << QByteArray(R"({"success":true,"available":true,"url":""})") << true;
        QTest::newRow("no url") << 200 << QByteArray(R"({"success":true,"available":true})") << true;
    }
    void answersThatKeepTheCardHidden()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().answer(QStringLiteral("site_info"), status, body);
        int answered = 0;
        const QMetaObject::Connection counting =
            connect(&bo_.server(), &BackofficeServer::answered, this, [&answered] { ++answered; });
        SiteCard card;
        QTRY_VERIFY_WITH_TIMEOUT(answered > 0, 3000);
        disconnect(counting);
        // A kept answer can be awaited directly. For a refused one, the server having answered
        // says nothing about the card having dealt with it, hence the settling.
        if (stored)
            QTRY_VERIFY(card.info().has_value());
        else
            QVERIFY(bo_.settle());
        QCOMPARE(card.info().has_value(), stored);
        // This means something only because the card shows itself when it has an address.
        QVERIFY(card.isHidden());
        // The card does not ask again after an answer it can't use.
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), 1);
    }

    void actingTextKeepsToTwoLines()
    {
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        Json profile = f_.session()->profile.get();
        // Twelve wide letters fit beside the opening words, but eighty more without a break can't
        // fit in a bar 360 wide, so the text has to be cut and " end" is never reached.
        profile["user"]["name"] = std::string(12, 'M') + " " + std::string(80, 'w') + " end";
        f_.session()->profile.set(profile);
        ActingBar bar;
        bar.resize(360, 80);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Applies the layout now, so the width and height read below are the final ones.
        bar.layout()->activate();
        TextLine* text = bar.text();
        QVERIFY(text->text().startsWith(QStringLiteral("You are inside MMMMMMMMMMMM")));
        QCOMPARE(text->linesFor(text->width()).size(), 2);
        QVERIFY(text->isElided(text->width()));
        // Two lines are no use if the label is too low to show them, so its height must cover what
        // its text needs at this width.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
    }

    void backButtonSpinsAndTakesNoTapsWhileBusy()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        QVERIFY(runTask(f_.session()->enterStaff(2)).value.has_value());
        QVERIFY(f_.session()->isActing());
        ActingBar bar;
        bar.resize(480, 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        BackToOwnerButton* back = bar.backButton();
        QVERIFY(back->isEnabled());
        // Taken before the click, as the reference for both the busy look and the return to rest.
        const QImage idle = back->grab().toImage();
        const QRect icon = back->iconRect();
        // Compares pixel by pixel outside the icon's rectangle. It walks the size of the first
        // image, so both must be equally large.
        const auto sameOutside = [&](const QImage& a, const QImage& b) {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (!icon.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                        return false;
            return true;
        };

        bo_.log().clear();
        // Entering the staff account came earlier and may have counted too, so the end of the test
        // compares against this value and not against zero.
        const int restarts = f_.restarts();
        // Keeps the request open for 300 ms, long enough to grab the busy button and click it
        // again.
        bo_.server().delay(QStringLiteral("staff_login_back"), 300);
        page_test::click(back);
        QVERIFY(bar.busy());
        QVERIFY(!back->isEnabled());
        const QImage busy = back->grab().toImage();
        // The spinner takes the icon's place; the fill and the label stay as they were.
        QVERIFY(busy.copy(icon) != idle.copy(icon));
        QVERIFY(sameOutside(busy, idle));
        // Lands on a disabled button; the single request counted at the end shows that it sent
        // nothing.
        page_test::click(back);

        QTRY_VERIFY_WITH_TIMEOUT(!f_.session()->isActing(), 3000);
        QTRY_VERIFY(back->isEnabled());
        QVERIFY(!bar.busy());
        // Pixel for pixel the first picture, so no trace of the spinner or the disabled state is
        // left.
        QCOMPARE(back->grab().toImage(), idle);
        QCOMPARE(int(bo_.log().count(QStringLiteral("staff_login_back"))), 1);
        QCOMPARE(f_.restarts(), restarts + 1);
    }
};

QTEST_MAIN(TstSiteCard)
#include "tst_site_card.moc"
