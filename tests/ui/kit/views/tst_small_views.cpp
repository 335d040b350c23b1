// The small shared views: the avatar's initial and photo, the bell's badge, the offline
// banner, the consent sentence's links and the web dashboard card.

#include "tests/support/ui/kit_c_fixture.h"

#include "core/api/api_client.h"
#include "core/net/net_status.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/obs.h"
#include "tests/support/backoffice_fixture.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/offline_banner.h"
#include "ui/kit/views/legal_consent.h"
#include "ui/kit/views/notification_bell.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/kit/views/web_dashboard_note.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

// Stands in for the platform's launcher: it opens nothing, keeps each address and mode in call
// order and reports success, so a test can read back what a tap would have opened.
class RecordingLauncher : public UrlLauncherPlugin {
public:
    QList<QPair<QUrl, Mode>> opened;
    // Says yes to every mode, so a mode recorded below was not picked because another one was
    // refused.
    bool supportsMode(Mode) const override { return true; }
    Result launch(const QUrl& url, Mode mode) override
    {
        opened.append({url, mode});
        return Result::Launched;
    }
};

// Reports a wifi connection and never calls a listener. The banner test can therefore drive
// NetStatus through apiUnreachable() and apiReached() alone, with no connectivity event cutting
// in.
class StillConnectivity : public ConnectivityPlugin {
public:
    std::optional<std::vector<Connection>> check() override { return std::vector<Connection>{Connection::Wifi}; }
    // The listener is dropped and 1 is handed out as its id; unsubscribe() ignores the id, so
    // there is nothing to keep in step.
    int subscribe(Listener) override { return 1; }
    void unsubscribe(int) override {}
};

// Encodes a real picture in memory, because the avatar has to decode what the server sends. The
// buffer writes straight into `bytes`, which is declared first and so outlives it.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Where a piece of the consent sentence is painted: the centre of its first character.
QPointF pointOfLink(LegalConsent& consent, const QString& link)
{
    // Asks linkAt() at every second pixel, row by row from the top left, and stops at the first
    // hit. A hit at x = 41 gives 43: the small step inwards keeps the point off the link's edge
    // when the caller rounds it to whole pixels.
    for (int y = 1; y < consent.height(); y += 2)
        for (int x = 1; x < consent.width(); x += 2)
            if (consent.linkAt(QPointF(x, y)) == link)
                return QPointF(x + 2, y);
    // Marks a link that was not found; callers check that x is not negative before they click.
    return {-1, -1};
}

} // namespace

// The launcher, the registry and the texts are set up once and shared by all tests here, while
// init() and cleanup() run around each test and each data row. A test that needs a service puts it
// in the Locator itself and relies on cleanup() to take it out again.
class SmallViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kitc::setUp({{QStringLiteral("legal.consent"),
                      QStringLiteral("By creating an account you agree to the {terms} and the {privacy}.")},
                     {QStringLiteral("legal.terms"), QStringLiteral("Terms of Service")},
                     {QStringLiteral("legal.privacy"), QStringLiteral("Privacy Policy")},
                     {QStringLiteral("net.offline"), QStringLiteral("Offline — showing saved data")},
                     {QStringLiteral("net.back"), QStringLiteral("Back online")},
                     {QStringLiteral("notif.title"), QStringLiteral("Notifications")},
                     {QStringLiteral("web.title"), QStringLiteral("More on the web dashboard")},
                     {QStringLiteral("web.text"),
                      QStringLiteral("Manage your account and more settings from @site with the same login.")}});
        // The registry is given the address of a member, which lives as long as the test object
        // and so through every test.
        registry_.add<UrlLauncherPlugin>(&launcher_);
        PluginRegistry::setInstance(&registry_);
        // The web dashboard test depends on this base: it expects the sign-in address to keep the
        // host and `/app` and to have `auth/login` in place of `api_mobile`.
        ApiClient::I().setApiBase(QStringLiteral("https://api.shop.example/app/api_mobile"));
    }
    // The launcher is shared, so an address left by an earlier test would break the checks for
    // exactly one opened page.
    void init() { launcher_.opened.clear(); }
    void cleanup()
    {
        // Runs after a failed test too. Without it a NetStatus put by one test would still be
        // found by the test that expects a banner with none.
        Locator::reset();
        kitc::setRtl(false);
    }

    void initialOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        // Covers two steps at once: the blanks around the name are skipped and the letter is
        // raised to upper case.
        QTest::newRow("accented, blanks around") << QStringLiteral("  émile ") << QStringLiteral("É");
        QTest::newRow("empty") << QString() << QStringLiteral("?");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("?");
        // The letter and its accent are two code units but one character to the reader. Taking
        // only the first unit would lose the accent; the result stays in two parts and is not
        // joined into a single É.
        QTest::newRow("combining mark stays whole") << QStringLiteral("e\u0301mile") << QStringLiteral("E\u0301");
        // The emoji takes two UTF-16 units, so cutting after the first would leave half a
        // surrogate pair.
        QTest::newRow("emoji stays whole") << QStringLiteral("\U0001F600 Ali") << QStringLiteral("\U0001F600");
        QTest::newRow("arabic") << QStringLiteral("سارة") << QStringLiteral("س");
    }
    void initialOfName()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(avatarInitial(name), initial);
    }

    void avatarPhotoOrInitial()
    {
        BackofficeFixture bo;
        // Both answers are in place before an avatar is given its address, so a request can't
        // arrive ahead of its answer.
        bo.server().answer(QStringLiteral("avatar_ok"), 200, pngBytes(), "image/png");
        bo.server().answer(QStringLiteral("avatar_missing"), 404, "<html>gone</html>", "text/html");

        UserAvatar good(QStringLiteral("Ali"), bo.url(QStringLiteral("avatar_ok")).toString(), 52);
        QSignalSpy goodSettled(&good, &UserAvatar::photoSettled);
        UserAvatar missing(QStringLiteral("Ali"), bo.url(QStringLiteral("avatar_missing")).toString(), 52);
        QSignalSpy missingSettled(&missing, &UserAvatar::photoSettled);
        // wait() sees only signals that come after it starts. The count covers a photo that had
        // already settled by then, which would make wait() time out and return false.
        QVERIFY(goodSettled.wait(5000) || goodSettled.count() == 1);
        // The second avatar may settle during the wait above or later, so its count is polled
        // instead of waited for.
        QTRY_COMPARE(missingSettled.count(), 1);
        QVERIFY(good.showsPhoto());
        QVERIFY(!missing.showsPhoto());
        // The signal carries whether a photo was loaded: an error page with status 404 settles as
        // false, and the initial is still there to show.
        QCOMPARE(missingSettled.at(0).at(0).toBool(), false);
        QCOMPARE(missing.initial(), QStringLiteral("A"));

        // With no address there is no photo to wait for, so the state is checked straight after
        // construction.
        UserAvatar none(QStringLiteral("Ali"), {}, 46);
        QVERIFY(!none.showsPhoto());
        QCOMPARE(none.size(), QSize(46, 46));
    }

    void badgeText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("7") << 7 << QStringLiteral("7");
        // The limit lies between this row and the next: 99 is the last count written out, 100 is
        // the first to become "99+".
        QTest::newRow("99") << 99 << QStringLiteral("99");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
        QTest::newRow("2500") << 2500 << QStringLiteral("99+");
    }
    void badgeText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(bellBadgeText(count), text);
    }

    void bellFollowsTheUnreadCount()
    {
        // The scale checks below need a moving badge: only then can the scale be caught under 1.0
        // right after a change.
        kitc::MotionOn motion;
        // Declared before the header, so it is destroyed after the header and the bell inside it.
        Obs<int> unread{0};
        QWidget header;
        header.resize(200, 80);
        auto* bell = new NotificationBell(unread, true, 38, &header);
        // Leaves room around the bell, so the part of the badge that sticks out still lies within
        // the header.
        bell->move(100, 20);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QVERIFY(!bell->badge()->isVisible());
        QCOMPARE(bell->button()->icon().codePoint(), char32_t(0xE0CE));

        unread.set(3);
        // No event loop runs between set() and this check, so the bell has to follow the count
        // inside the call itself.
        QVERIFY(bell->badge()->isVisible());
        QCOMPARE(bell->button()->icon().codePoint(), char32_t(0xE5E8));
        // Over the top end corner, 3 pixels outside the button.
        const QRect badge = bell->badge()->geometry();
        // The two rectangles are compared without mapping, so the badge has to be placed in the
        // header's coordinates, as the bell is. With the bell at y = 20 the badge starts at 17.
        QCOMPARE(badge.top(), bell->y() - 3);
        QCOMPARE(badge.right(), bell->geometry().right() + 3);
        QTRY_COMPARE_WITH_TIMEOUT(bell->badgeScale(), 1.0, 2000);

        unread.set(4);
        // Going from 3 to 4 keeps the badge in view but starts its scale again; this is read
        // before the animation has had time to finish.
        QVERIFY(bell->badgeScale() < 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(bell->badgeScale(), 1.0, 2000);

        unread.set(0);
        QVERIFY(!bell->badge()->isVisible());
        QCOMPARE(bell->button()->icon().codePoint(), char32_t(0xE0CE));
    }

    void bellTapRunsItsAction()
    {
        Obs<int> unread{2};
        NotificationBell bell(unread, true, 38);
        int taps = 0;
        bell.setOnTap([&] { ++taps; });
        bell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bell));
        // The point is in the button's own coordinates: (19, 19) is the middle of a 38 pixel
        // button.
        QTest::mouseClick(bell.button(), Qt::LeftButton, {}, QPoint(19, 19));
        QCOMPARE(taps, 1);
    }

    void bannerWithoutNetStatusTakesNoSpace()
    {
        QWidget root;
        root.resize(400, 300);
        auto* banner = new OfflineBanner(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // No NetStatus has been put in the Locator, and the banner has to cope with that by
        // staying unbound and empty.
        QVERIFY(!banner->isBound());
        QCOMPARE(banner->size(), QSize(0, 0));
    }

    void bannerSlidesInAndTurnsGreen()
    {
        // Put before the banner is built: the test above shows that a banner built without one
        // stays unbound.
        NetStatus* net = Locator::put(std::make_unique<NetStatus>(&connectivity_), {}, true);
        // Shortens the time the "back online" look is held, so the wait for it to end stays brief.
        net->setRestoredMs(150);
        QWidget root;
        root.resize(600, 400);
        auto* banner = new OfflineBanner(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(banner->isBound());
        QCOMPARE(banner->width(), 600);
        // The banner is as wide as the window, so it must let clicks through to what lies under
        // it.
        QVERIFY(banner->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!banner->showing());
        QCOMPARE(banner->pillTop(), qreal(OfflineBanner::kHiddenTop));

        net->apiUnreachable();
        QVERIFY(banner->offline());
        QVERIFY(banner->showing());
        // Read straight after the call, so the pill has to be at its end position already, with no
        // slide to wait for.
        QCOMPARE(banner->pillTop(), qreal(OfflineBanner::kShownTop));
        QCOMPARE(banner->pillRect().center().x(), 300.0);

        // Coming back has two stages: the banner stops being offline at once but stays in view,
        // and hides only after the restored time has run out.
        net->apiReached();
        QVERIFY(!banner->offline());
        QVERIFY(banner->showing());
        QTRY_VERIFY_WITH_TIMEOUT(!banner->showing(), 2000);
        QCOMPARE(banner->pillTop(), qreal(OfflineBanner::kHiddenTop));
    }

    void consentPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ConsentPiece>>("pieces");
        // Each piece is a text and a link name, and an empty name means plain text. The two
        // placeholders cut this sentence into five pieces, the full stop being the last.
        QTest::newRow("both links") << QStringLiteral("Agree to the {terms} and the {privacy}.")
                                    << QList<ConsentPiece>{
                                           {QStringLiteral("Agree to the "), {}},
                                           {QStringLiteral("Terms of Service"), QStringLiteral("terms")},
                                           {QStringLiteral(" and the "), {}},
                                           {QStringLiteral("Privacy Policy"), QStringLiteral("privacy")},
                                           {QStringLiteral("."), {}}};
        QTest::newRow("no braces") << QStringLiteral("Plain words")
                                   << QList<ConsentPiece>{{QStringLiteral("Plain words"), {}}};
        // An unknown placeholder doesn't start a piece of its own: its braces and the blank after
        // it stay together as "{refund} ".
        QTest::newRow("other name stays plain")
            << QStringLiteral("{refund} {terms}")
            << QList<ConsentPiece>{{QStringLiteral("{refund} "), {}},
                                   {QStringLiteral("Terms of Service"), QStringLiteral("terms")}};
        QTest::newRow("case matters") << QStringLiteral("{Terms}")
                                      << QList<ConsentPiece>{{QStringLiteral("{Terms}"), {}}};
    }
    void consentPieces()
    {
        QFETCH(QString, text);
        QFETCH(QList<ConsentPiece>, pieces);
        QCOMPARE(legalConsentPieces(text), pieces);
    }

    void consentLinkOpensTheServicePage()
    {
        // The expected address below is asked of this service, so it has to be registered before
        // the link is tapped.
        Locator::put(std::make_unique<SessionService>(), {}, true);
        LegalConsent consent;
        // The height comes from the width, so the wrapped sentence fits and the link can be found
        // inside the widget.
        consent.resize(360, consent.heightForWidth(360));
        consent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&consent));
        const QPointF at = pointOfLink(consent, QStringLiteral("privacy"));
        QVERIFY(at.x() >= 0);
        QSignalSpy activated(&consent, &LegalConsent::linkActivated);
        QTest::mouseClick(&consent, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(activated.count(), 1);
        // The signal is counted at once, but the launcher may be reached only after the click has
        // returned, so this is polled.
        QTRY_COMPARE(launcher_.opened.size(), 1);
        QCOMPARE(launcher_.opened.at(0).first, QUrl(SessionService::I()->pageUrl(QStringLiteral("privacy"))));
        QCOMPARE(launcher_.opened.at(0).second, UrlLauncherPlugin::Mode::InAppBrowserView);

        // Plain text is no link.
        QTest::mouseClick(&consent, Qt::LeftButton, {}, QPoint(3, 3));
        // Still the one signal from the first click: the point (3, 3) falls on the opening words.
        QCOMPARE(activated.count(), 1);
    }

    void webNoteKeepsTheHostLeftToRightAndOpensSignIn()
    {
        const QString text = webDashboardText(QStringLiteral("shop.example"));
        // U+2066 and U+2069 isolate the host as left-to-right text, so its parts keep their order
        // inside a right-to-left sentence.
        QVERIFY(text.contains(QStringLiteral("\u2066shop.example\u2069")));
        QVERIFY(!text.contains(QStringLiteral("@site")));

        WebDashboardNote note;
        note.resize(420, note.heightForWidth(420));
        note.show();
        QVERIFY(QTest::qWaitForWindowExposed(&note));
        QTest::mouseClick(&note, Qt::LeftButton, {}, note.rect().center());
        QTRY_COMPARE(launcher_.opened.size(), 1);
        QCOMPARE(launcher_.opened.at(0).first, QUrl(QStringLiteral("https://api.shop.example/app/auth/login")));
        // Signing in to the dashboard leaves the app for the browser, unlike the consent pages,
        // which open in an in-app view.
        QCOMPARE(launcher_.opened.at(0).second, UrlLauncherPlugin::Mode::ExternalApplication);
    }

private:
    // NetStatus holds this by address. As a member it is still alive when cleanup() resets the
    // Locator.
    StillConnectivity connectivity_;
    PluginRegistry registry_;
    RecordingLauncher launcher_;
};

// Builds the application object the widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SmallViewsTest)
#include "tst_small_views.moc"
