// The More page over real HTTP against the test back office: the tiles a user gets, the user
// card (photo change, branch button), the site card's one request per visit, the preference rows
// and the sign-out question.
#include "app/routes/section_routes.h"
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/storage/app_storage.h"
#include "features/shell/more_page.h"
#include "features/shell/my_photo.h"
#include "features/shell/section_tiles.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_frames.h"
#include "features/shell/shell_page.h"
#include "features/shell/site_card.h"
#include "testing/backoffice/request_log.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Exercises the More page inside the running shell and judges it by two things: what its widgets
// show and which requests reach the back office's log. A test signs in with the role it needs and
// then calls openMore(), because the page is built from the session's profile and permissions.
// Tests that count requests clear the log after the sign-in, and wait for the traffic to settle
// before claiming that nothing was sent. File picking is answered by one scripted picker shared by
// all tests, which init() resets.
QStringList tileRoutes(const MorePage* page)
{
    QStringList out;
    // The object name of a tile is its route. The list follows the order of the children, so
    // comparing it checks the order of the tiles as well as their presence.
    for (const AppCard* card : page->tiles()->findChildren<AppCard*>())
        out << card->objectName();
    return out;
}

} // namespace

// Keeps the shell fixture and the plugins for the whole run. The signed-in session, the page and
// the picker's answer are renewed for each test and data row.
class TstMorePage : public QObject {
    Q_OBJECT

    ShellFixture shell_;
    // This reference and the two like it point into shell_, which therefore has to be declared
    // before them.
    SignedInFixture& f_ = shell_.signedIn();
    BackofficeFixture& bo_ = f_.bo();
    // Fetched again in init() after the fixture is set up, and not to be used before that.
    SessionService* session_ = nullptr;
    // A reference to the fixture's own pointer, not a second owner: moving from it, as gallery()
    // does, empties the fixture too.
    std::unique_ptr<Navigator>& root_ = shell_.root;
    PluginRegistry registry_;
    ScriptedPicker picker_;
    QTemporaryDir files_;

    void signIn(const QString& role, std::optional<Json> permissions = std::nullopt)
    {
        QVERIFY(f_.signIn(role, std::move(permissions)));
    }

    // The shell at `width` with the More page open in it.
    MorePage* openMore(int width = 800) { return shell_.openSection<MorePage>(QStringLiteral("/more"), width, 900); }

    // Writes a real PNG, since the photo test needs a file that can be uploaded and then shown as
    // the avatar. The temporary directory removes it at the end.
    QString imageFile(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files_.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    // The question is looked for in the page on top of the root navigator. Null means none is
    // open, which the sign-out test also uses to see that it has closed.
    ConfirmDialogView* openDialog() const
    {
        Navigator* overlay = root_.get();
        return overlay->currentPage() ? overlay->currentPage()->findChild<ConfirmDialogView*>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // The plugin gets a pointer to picker_, so an answer set later in a test is the one it
        // gives. Registering once is enough for the whole run.
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }

    void init()
    {
        shell_.setUp();
        session_ = f_.session();
        // No answer stands for a user who cancels. Without this reset the file of one photo row
        // would be picked in the next.
        picker_.answer.reset();
        picker_.calls = 0;
    }

    void cleanup()
    {
        shell_.tearDown();
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The chooser set in whatsAppChoiceShowsAtOnce() refers to a local variable of that test,
        // so it must not stay in place once the test has returned.
        Launch::setWhatsAppChooser({});
    }

    void tileColumnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The limit lies between 520 and 521. The rows for 300 and 900 show that there are never
        // fewer than three columns on a narrow page, nor more than four at 900.
        QTest::newRow("narrow") << 300 << 3;
        QTest::newRow("520") << 520 << 3;
        QTest::newRow("521") << 521 << 4;
        QTest::newRow("wide") << 900 << 4;
    }
    void tileColumnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // First the rule on its own, then a real grid of the same width, which has to lay out its
        // tiles by it.
        QCOMPARE(tileColumns(width), columns);
        // Square cells, the grid as tall as its rows: 7 tiles make 3 rows of 3, or 2 rows of 4.
        SectionTileGrid grid;
        for (int i = 0; i < 7; ++i)
            grid.addTile(new QWidget);
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The gaps between the columns come off first and the rest is shared equally. The side may
        // have a fraction: at 521 it is (521 - 3 * kGap) / 4.
        const qreal side = (width - SectionTileGrid::kGap * (columns - 1)) / qreal(columns);
        // Division rounded up: (7 + 3 - 1) / 3 is 3, and (7 + 4 - 1) / 4 is 2 in whole numbers.
        const int rows = (7 + columns - 1) / columns;
        // Rounded up, so that a fraction in the side does not cut off the bottom row.
        QCOMPARE(grid.height(), qCeil(rows * side + (rows - 1) * SectionTileGrid::kGap));
        // The last child is the tile added last, which sits in the bottom row. The type is checked
        // before the cast, because children of a widget need not be widgets.
        const QWidget* last =
            grid.children().constLast()->isWidgetType() ? static_cast<QWidget*>(grid.children().constLast()) : nullptr;
        QVERIFY(last);
        // Each row above adds one side and one gap. The product is rounded once at the end, so
        // rounding errors do not pile up from row to row.
        QCOMPARE(last->geometry().top(), qRound((rows - 1) * (side + SectionTileGrid::kGap)));
        QCOMPARE(qAbs(last->width() - last->height()) <= 1, true);
    }

    void tilesAreTheSectionsOffTheBar_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("none") << "{}" << QStringList{"/guide", "/links"};
        // Permissions and tiles do not match one to one: "users" opens "/employees", no tile is
        // named after trading, inventory or repairs_add, and "/settings" appears without a
        // permission of that name.
        QTest::newRow("every")
            << R"({"trading":true,"inventory":true,"sales":true,"debts":true,"purchases":true,"customers":true,
                   "users":true,"expenses":true,"reports":true,"invoices":true,"referral":true,"repairs_add":true})"
            << QStringList{"/guide",    "/sales",   "/debts", "/purchases", "/customers", "/employees",
                           "/expenses", "/reports", "/links", "/invoices",  "/referral",  "/settings"};
    }
    void tilesAreTheSectionsOffTheBar()
    {
        QFETCH(QString, permissions);
        QFETCH(QStringList, tiles);
        // The role is the same in both rows, so the difference in tiles comes from the permissions
        // alone.
        signIn(QStringLiteral("cashier"), Json::parse(permissions.toStdString()));
        MorePage* page = openMore();
        QVERIFY(page);
        QCOMPARE(tileRoutes(page), tiles);
        // More is a section of its own and not a page opened from another, so it has no way back
        // to offer.
        QVERIFY(!page->backShown());

        // A tile goes to its section; "More" stays the active bar entry for a section off the bar.
        auto* guide = page->tiles()->findChild<AppCard*>(QStringLiteral("/guide"));
        page_test::click(guide);
        QCOMPARE(Scoped::find<ShellController>()->section.get(), QStringLiteral("/guide"));
        // The cast to PhoneFrame is unchecked and relies on the shell using that frame at
        // openMore()'s default width of 800. Another default width has to keep this true.
        auto* frame = static_cast<PhoneFrame*>(qobject_cast<ShellPage*>(root_->currentPage())->frame());
        QTRY_VERIFY(frame->bottomBar()->findChild<QWidget*>(QStringLiteral("/more"))->property("active").toBool());
        // The guide asks for its list: its answer lands here, not in the next test's session.
        QTRY_COMPARE(bo_.log().count(QStringLiteral("guide")), qsizetype(1));
        QVERIFY(bo_.settle());
    }

    void siteCardOnePerVisitForAdminsOnly_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("requests");
        QTest::newRow("admin") << "admin" << 1;
        QTest::newRow("technician") << "technician" << 0;
    }
    void siteCardOnePerVisitForAdminsOnly()
    {
        QFETCH(QString, role);
        QFETCH(int, requests);
        signIn(role);
        // Cleared after the sign-in, so that the counts below hold only what the page itself asks
        // for.
        bo_.log().clear();
        MorePage* page = openMore();
        QVERIFY(page);
        // An admin's card becomes visible once its answer is in. A technician has nothing to wait
        // for on screen, so the test waits until the traffic has ended; a count of zero taken
        // earlier would prove nothing.
        if (requests)
            QTRY_VERIFY(page->siteCard()->isVisible());
        else
            QVERIFY(bo_.settle());
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), requests);
        // The page has a card object for both roles, but only an admin's is placed in a parent.
        QCOMPARE(page->siteCard()->parentWidget() != nullptr, requests > 0);

        // A rebuild (here for a new language) keeps the card and asks nothing again.
        SiteCard* card = page->siteCard();
        Translation::instance().setLanguage(QStringLiteral("de"));
        // A fixed wait, because the checks after it expect no change: a retrying check would pass
        // at once, before the rebuild had run.
        QTest::qWait(50);
        QCOMPARE(page->siteCard(), card);
        QCOMPARE(page->siteCard()->isVisible(), requests > 0);
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), requests);
        // Shows that the rebuild took place, without which the unchanged card and count would mean
        // little.
        QCOMPARE(page->trailingText(QStringLiteral("language")), QStringLiteral("Deutsch"));

        // A new visit is a new card with its own request.
        Scoped::find<ShellController>()->go(QStringLiteral("/dashboard"));
        Scoped::find<ShellController>()->go(QStringLiteral("/more"));
        // Taken from the shell's inner navigator, which holds the section pages; the root
        // navigator's page is the shell itself.
        auto* again = qobject_cast<MorePage*>(AppNav::shell()->currentPage());
        QVERIFY(again && again != page);
        if (requests)
            QTRY_VERIFY(again->siteCard()->isVisible());
        else
            QVERIFY(bo_.settle());
        // The log was not cleared between the visits, so the total is 2 for an admin and still 0
        // for a technician.
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), 2 * requests);
    }

    void branchButtonFollowsTheProfile()
    {
        signIn(QStringLiteral("admin"));
        Json profile = session_->profile.get();
        // Emptied before the page opens, so the first check is about the page as built and the
        // later ones about an open page.
        profile["branches"] = Json::array();
        session_->profile.set(profile);
        MorePage* page = openMore();
        QVERIFY(page);
        QVERIFY(!page->branchButton());
        profile["branches"] = Json::array({{{"s_code", 7}, {"name", "Harbour"}, {"current", true}}});
        session_->profile.set(profile);
        // Checked without waiting: the button has to exist as soon as set() returns. Becoming
        // visible may take a turn of the event loop, so the next check retries.
        QVERIFY(page->branchButton());
        QTRY_VERIFY(page->branchButton()->isVisible());
        profile["branches"] = Json::array();
        session_->profile.set(profile);
        // The button has to be gone and not merely hidden, again at once.
        QVERIFY(!page->branchButton());
    }

    void preferenceTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("waMode");
        QTest::addColumn<QString>("waText");
        QTest::addColumn<QString>("appearance");
        // An empty waMode means nothing is stored. An empty waText makes the test look up the
        // expected text under "wa." plus the mode, in the language of the row.
        QTest::newRow("english, nothing stored") << "en"
                                                 << "English"
                                                 << ""
                                                 << "Ask every time"
                                                 << "Auto";
        QTest::newRow("arabic, web") << "ar" << QStringLiteral("العربية") << "web"
                                     << "" << QStringLiteral("تلقائي");
        QTest::newRow("turkish, app") << "tr" << QStringLiteral("Türkçe") << "app"
                                      << ""
                                      << "Otomatik";
        // A code without a translation has no language name to show, so that text is empty, while
        // the other rows fall back to English.
        QTest::newRow("unknown code") << "xx"
                                      << ""
                                      << ""
                                      << "Ask every time"
                                      << "Auto";
    }
    void preferenceTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QFETCH(QString, waMode);
        QFETCH(QString, waText);
        QFETCH(QString, appearance);
        signIn(QStringLiteral("technician"));
        if (!waMode.isEmpty())
            AppStorage::setWaMode(waMode);
        Translation::instance().setLanguage(language);
        MorePage* page = openMore();
        QVERIFY(page);
        QCOMPARE(page->trailingText(QStringLiteral("language")), shown);
        QCOMPARE(page->trailingText(QStringLiteral("whatsapp")),
                 waText.isEmpty() ? tx(QStringLiteral("wa.") + waMode) : waText);
        // Nothing stored: the mode follows the system.
        QCOMPARE(page->trailingText(QStringLiteral("appearance")), appearance);
        // A row ends in its text or in a chevron, never both.
        QCOMPARE(page->row(QStringLiteral("language"))->findChildren<IconLabel*>().size(), 1);
        // Two icon labels here, the row's own icon and the chevron. The language row above has
        // just its own icon, as its text takes the chevron's place.
        QCOMPARE(page->row(QStringLiteral("notifications"))->findChildren<IconLabel*>().size(), 2);
    }

    void appearanceFollowsTheMode()
    {
        signIn(QStringLiteral("technician"));
        MorePage* page = openMore();
        QVERIFY(page);
        QCOMPARE(page->trailingText(QStringLiteral("appearance")), QStringLiteral("Auto"));
        // Light over a light system: the colours stay, so only the page itself can show the choice.
        ThemeService::I().setMode(QStringLiteral("light"));
        QTRY_COMPARE(page->trailingText(QStringLiteral("appearance")), QStringLiteral("Light"));
    }

    void whatsAppChoiceShowsAtOnce()
    {
        signIn(QStringLiteral("technician"));
        int asked = 0;
        // Stands in for the question to the user and finishes at once. It has to be set before the
        // click, which is what starts the question.
        Launch::setWhatsAppChooser(
            [&asked](std::optional<QString>) -> QCoro::Task<std::optional<Launch::WhatsAppChoice>> {
                ++asked;
                co_return Launch::WhatsAppChoice{QStringLiteral("web"), true};
            });
        MorePage* page = openMore();
        QVERIFY(page);
        QCOMPARE(page->trailingText(QStringLiteral("whatsapp")), QStringLiteral("Ask every time"));
        page_test::click(page->row(QStringLiteral("whatsapp")));
        // The row changes only after the chooser's answer has come back, so this waits. The count
        // after it shows that one click asked once.
        QTRY_COMPARE(page->trailingText(QStringLiteral("whatsapp")), QStringLiteral("WhatsApp Web"));
        QCOMPARE(asked, 1);
        // The choice is also stored, not just shown.
        QCOMPARE(AppStorage::waMode(), std::optional<QString>(QStringLiteral("web")));
    }

    void animationsRowFollowsTheSwitch()
    {
        signIn(QStringLiteral("technician"));
        MorePage* page = openMore();
        QVERIFY(page);
        // The state is read and not assumed, since it belongs to the whole process. The test flips
        // it twice and so leaves it as it was.
        const bool before = Motion::enabled().get();
        // The label is kept across the flip, so the check further down also requires the row to
        // change the icon in place and not to build a new one.
        auto* icon = page->row(QStringLiteral("animations"))->findChild<IconLabel*>();
        QCOMPARE(icon->icon().codePoint(), before ? char32_t(0xE39E) : char32_t(0xE3D0));
        page_test::click(page->animationsSwitch());
        QCOMPARE(Motion::enabled().get(), !before);
        QCOMPARE(page->animationsSwitch()->isChecked(), !before);
        QCOMPARE(icon->icon().codePoint(), !before ? char32_t(0xE39E) : char32_t(0xE3D0));
        // Flipped elsewhere (the row itself, another page): the switch follows.
        page_test::click(page->row(QStringLiteral("animations")));
        QCOMPARE(Motion::enabled().get(), before);
        QCOMPARE(page->animationsSwitch()->isChecked(), before);
    }

    void photoChange_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("saved");
        // The status column is 0 where the back office answers by itself; in this row no request
        // is made at all.
        QTest::newRow("cancelled") << false << 0 << false;
        QTest::newRow("saved") << true << 0 << true;
        QTest::newRow("service fails") << true << 500 << false;
    }
    void photoChange()
    {
        QFETCH(bool, pick);
        QFETCH(int, status);
        QFETCH(bool, saved);
        signIn(QStringLiteral("technician"));
        MorePage* page = openMore();
        QVERIFY(page);
        const QString before = session_->photoUrl();
        if (pick)
            picker_.answer = imageFile(QStringLiteral("me.png"));
        // The delay holds the upload open for 300 ms, long enough for the second tap, the language
        // change and the third tap to meet a busy photo.
        ReplyOverride slow;
        slow.delayMs = 300;
        // Without a status the override only slows the answer down, and the back office handles
        // the upload itself.
        if (status)
            slow.response = HttpResponse::json(status, Json{{"success", false}, {"error", "server"}});
        bo_.server().addOverride(QStringLiteral("users_photo"), slow);
        bo_.log().clear();

        page_test::click(page->photo());
        QCOMPARE(picker_.calls, 1);
        if (!pick) {
            // Waits first, so that the empty log shows that cancelling sends nothing and not just
            // that nothing has been sent yet.
            QVERIFY(bo_.settle());
            QVERIFY(!page->photo()->busy());
            QCOMPARE(bo_.log().size(), 0);
            QVERIFY(!Toast::current());
            return;
        }
        // Has to hold right after the click, with no wait between, or a quick second tap could
        // start another upload.
        QVERIFY(page->photo()->busy());
        // Taps while the upload runs open nothing and send nothing, also after the page was
        // rebuilt for a new language meanwhile.
        page_test::click(page->photo());
        Translation::instance().setLanguage(QStringLiteral("fr"));
        // Time for the rebuild, but far less than the 300 ms of the upload, which has to be still
        // running at the next check.
        QTest::qWait(30);
        QVERIFY(page->photo()->busy());
        page_test::click(page->photo());
        // Back to English before the upload ends, because the toast is compared with an English
        // text.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QCOMPARE(picker_.calls, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!page->photo()->busy(), 5000);
        QCOMPARE(int(bo_.log().count(QStringLiteral("users_photo"))), 1);
        const HttpRequest upload = bo_.log().last(QStringLiteral("users_photo"));
        // The picture travels as a single file part named "photo", with nothing in the body beside
        // it.
        QCOMPARE(upload.files.size(), 1);
        QCOMPARE(upload.files.first().field, QStringLiteral("photo"));
        QVERIFY(upload.body.empty());
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->color(), saved ? AppColors::success : AppColors::danger);
        if (saved)
            QCOMPARE(Toast::current()->text(), QStringLiteral("Photo saved"));
        if (saved) {
            // After a successful upload the profile is read again exactly once, and that is where
            // the new address comes from.
            QCOMPARE(int(bo_.log().count(QStringLiteral("auth_me"))), 1);
            QVERIFY(session_->photoUrl() != before);
            QVERIFY(!session_->photoUrl().isEmpty());
            // The address is known at once, but the picture behind it still has to load, so the
            // avatar is given time.
            QTRY_VERIFY(page->photo()->avatar()->showsPhoto());
        } else {
            // A failed upload must neither reload the profile nor touch the photo shown so far.
            QCOMPARE(int(bo_.log().count(QStringLiteral("auth_me"))), 0);
            QCOMPARE(session_->photoUrl(), before);
        }
    }

    void signOutAsksFirst()
    {
        signIn(QStringLiteral("technician"));
        MorePage* page = openMore();
        QVERIFY(page);
        bo_.log().clear();
        page_test::click(page->row(QStringLiteral("logout")));
        ConfirmDialogView* dialog = nullptr;
        // The assignment inside the condition is intended: it is repeated on each try until a
        // dialog is found. The extra parentheses mark it as such.
        QTRY_VERIFY((dialog = openDialog()));
        QCOMPARE(dialog->confirmText(), QStringLiteral("Sign out"));
        QCOMPARE(dialog->confirmColor(), AppColors::danger.color());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
        // Waits for the traffic to end before checking that cancelling left the token, the session
        // and the log as they were.
        QVERIFY(bo_.settle());
        QVERIFY(AppStorage::token().has_value());
        QCOMPARE(f_.signOuts(), 0);
        QCOMPARE(int(bo_.log().count(QStringLiteral("auth_logout"))), 0);

        page_test::click(page->row(QStringLiteral("logout")));
        // Looked up again, as the first dialog was closed and its pointer must not be used any
        // more.
        QTRY_VERIFY((dialog = openDialog()));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Signing out talks to the back office first, so this waits. By then one logout request
        // has been made and the token is no longer stored.
        QTRY_COMPARE(f_.signOuts(), 1);
        QCOMPARE(int(bo_.log().count(QStringLiteral("auth_logout"))), 1);
        QVERIFY(!AppStorage::token().has_value());
    }

    void gallery()
    {
        for (const bool end : {false, true}) {
            const QString name = QLatin1String(end ? "more_end" : "more");
            page_test::renderGallery(
                name,
                [&]() -> std::unique_ptr<Navigator> {
                    // The gallery may call this more than once, so each call starts afresh: first
                    // the old pages go, then the scoped objects they used, and only then a new
                    // sign-in.
                    root_.reset();
                    Scoped::clear();
                    signIn(QStringLiteral("admin"));
                    MorePage* page = openMore(800);
                    if (page && end) {
                        // The scroll range is known only after the layout has settled. Read too
                        // early, the maximum would be too small and the picture would not show the
                        // end of the page.
                        QTest::qWait(80);
                        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
                        bar->setValue(bar->maximum());
                    }
                    // Hands the window to the gallery and leaves the fixture's pointer empty, so
                    // tearDown() has no navigator of this picture left to close.
                    return std::move(root_);
                },
                120);
        }
    }
};

QTEST_MAIN(TstMorePage)
#include "tst_more_page.moc"
