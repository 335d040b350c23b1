// The saved links without a window, over real HTTP against the test back office's demo shop: the
// answer's records, the lists worked out from the category and the search, the service a host
// belongs to and its favicon's address, opening a link, the menu's writes, the link form's save
// and the suggestions' picks.
#include "core/api/api_client.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/links/link_form_controller.h"
#include "features/links/links_controller.h"
#include "features/links/model/link_records.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

const QString kLinks = QStringLiteral("links");

// Keeps the order of the list, so comparing the text checks the order as well as the members:
// links 1 and 3 give "1,3", no links give an empty text.
QString ids(const QList<LinkItem>& links)
{
    QStringList out;
    for (const LinkItem& l : links)
        out << QString::number(l.id);
    return out.join(QLatin1Char(','));
}

// "official:1,2|firmware:3".
QString sectionsOf(const QList<LinksController::Section>& sections)
{
    // A section without links would appear as "tools:" with nothing behind it, so the expected
    // texts also prove that empty sections are left out.
    QStringList out;
    for (const LinksController::Section& s : sections)
        out << s.cat + QLatin1Char(':') + ids(s.links);
    return out.join(QLatin1Char('|'));
}

// Reading and writing share one endpoint, so the log for it holds the loads as well; only the POST
// requests are the writes the tests look at.
QList<HttpRequest> posts(BackofficeFixture& bo)
{
    QList<HttpRequest> out;
    for (const HttpRequest& r : bo.log().of(kLinks)) {
        if (r.method == "POST")
            out << r;
    }
    return out;
}

// The task's answer, false when it threw or did not end.
bool ran(QCoro::Task<bool> task)
{
    // A task that ended with false, one that threw and one that did not finish all give false
    // here. A test that expects a refusal therefore also checks the notice or the requests where
    // the difference matters.
    const auto outcome = runTask(std::move(task));
    return outcome.finished && !outcome.error && outcome.value.value_or(false);
}

} // namespace

// Runs the controllers without any widget. A test signs in, gets a loaded controller from
// openLinks(), acts on it, and then compares the controller's state with the requests in the back
// office's log. Prepared answers are queued after openLinks(), since the first load would
// otherwise use them up.
class TstLinksLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    BackofficeFixture& bo_ = f_.bo();

    std::unique_ptr<OwnedController<LinksController>> openLinks()
    {
        // No load() is called here: the controller starts one by itself when it is made, so the
        // sign-in has to come first. Null means the load did not end in time; a load that ended
        // with an error is not told apart.
        auto c = std::make_unique<OwnedController<LinksController>>();
        if (!QTest::qWaitFor([&] { return !(*c)->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }

    // Returns a copy, so it shows the link as it was at the call. After a write the tests ask
    // again to see what the reload brought.
    std::optional<LinkItem> held(LinksController* c, int id)
    {
        for (const LinkItem& l : c->links.get()) {
            if (l.id == id)
                return l;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    // The expected notices are built with tx(), so the bundled text tables must be in place before
    // the first test runs.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup()
    {
        (void)bo_.settleWithTick();
        // Comes after the pending requests have been given time to finish. The result of that wait
        // is ignored, so a slow end does not fail a test whose checks have passed.
        f_.tearDown();
    }

    // One JSON object feeds both record types: a link reads id, pin and can_edit, a preset reads i
    // and have. Numbers may arrive as text, and 5.9 is cut to 5, not rounded to 6. Text that is no
    // number gives 0. The flags accept true, 1, "1" and "true"; "yes", "no", 0 and an absent key
    // are false.
    void recordsReadLooseAnswers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("flag");
        QTest::newRow("numbers") << R"({"id":5,"i":5,"pin":true,"can_edit":1,"have":true})" << 5 << true;
        QTest::newRow("texts") << R"({"id":"5","i":"5","pin":"1","can_edit":"true","have":"1"})" << 5 << true;
        QTest::newRow("fraction") << R"({"id":5.9,"i":5.9,"pin":1,"can_edit":1,"have":"true"})" << 5 << true;
        QTest::newRow("not a number") << R"({"id":"five","i":"five","pin":"yes","can_edit":0,"have":"no"})" << 0
                                      << false;
        QTest::newRow("absent") << R"({})" << 0 << false;
    }
    void recordsReadLooseAnswers()
    {
        QFETCH(QString, json);
        QFETCH(int, id);
        QFETCH(bool, flag);
        const Json value = Json::parse(json.toStdString());
        const LinkItem link = LinkItem::from(value);
        const LinkPreset preset = LinkPreset::from(value);
        QCOMPARE(link.id, id);
        QCOMPARE(preset.index, id);
        QCOMPARE(link.pin, flag);
        QCOMPARE(link.canEdit, flag);
        QCOMPARE(preset.have, flag);
    }

    // A host of a known service has its own icon, so no favicon address is made for it. The
    // favicon column is true only for a host that is not empty and belongs to none of the
    // services.
    void hostsAndFavicons_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("favicon");
        QTest::newRow("wa.me") << "wa.me" << int(HostService::WhatsApp) << false;
        QTest::newRow("api.whatsapp.com") << "api.whatsapp.com" << int(HostService::WhatsApp) << false;
        QTest::newRow("t.me") << "t.me" << int(HostService::Telegram) << false;
        // Telegram's short host is matched by the ending letters: "chat.me" ends in "t.me" and so
        // counts as Telegram.
        QTest::newRow("ending letters") << "chat.me" << int(HostService::Telegram) << false;
        // Upper and lower case make no difference, here and in the YouTube row below.
        QTest::newRow("telegram.org") << "Telegram.org" << int(HostService::Telegram) << false;
        QTest::newRow("fb.com") << "fb.com" << int(HostService::Facebook) << false;
        QTest::newRow("m.facebook.com") << "m.facebook.com" << int(HostService::Facebook) << false;
        QTest::newRow("youtu.be") << "youtu.be" << int(HostService::YouTube) << false;
        QTest::newRow("YouTube") << "WWW.YOUTUBE.COM" << int(HostService::YouTube) << false;
        QTest::newRow("instagram") << "instagram.com" << int(HostService::Instagram) << false;
        QTest::newRow("example.com") << "example.com" << int(HostService::None) << true;
        QTest::newRow("empty") << "" << int(HostService::None) << false;
    }
    void hostsAndFavicons()
    {
        QFETCH(QString, host);
        QFETCH(int, service);
        QFETCH(bool, favicon);
        // The enum is carried as an int so that the data table needs no registered type for it.
        QCOMPARE(int(hostService(host)), service);
        // Only the address is built and compared; nothing is fetched from it. The base ends in a
        // slash, and the result shows that "s2/favicons" is joined to it without a second one.
        qputenv("TOLVAREN_FAVICON_BASE", "http://127.0.0.1:9/icons/");
        const QUrl url = Favicons::url(host);
        QCOMPARE(url.isEmpty(), !favicon);
        if (favicon) {
            QCOMPARE(url.toString(), QStringLiteral("http://127.0.0.1:9/icons/s2/favicons?sz=64&domain=") + host);
        }
        // Without a favicon service nothing is asked for.
        qputenv("TOLVAREN_FAVICON_BASE", "");
        // The variable is set but empty here, which turns favicons off for every host, including
        // those that had an address a moment ago.
        QVERIFY(Favicons::url(host).isEmpty());
        // The environment belongs to the whole process, so the variable is removed before the next
        // row or test reads it.
        qunsetenv("TOLVAREN_FAVICON_BASE");
    }

    void derivedListsFollowFilterAndSearch_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<QString>("sections");
        // Links 1 and 3 are pinned and still appear in their own sections, so a pinned link is
        // listed twice. Link 9 has a category the program does not know and falls under "other".
        QTest::newRow("everything") << ""
                                    << ""
                                    << "1,3"
                                    << "official:1,2|firmware:3|schematics:4,8|tools:6|groups:7|suppliers:5|other:9";
        // Link 3 is pinned and in this category, yet the pinned list is empty: choosing a category
        // switches that list off. A search does the same in the rows below.
        QTest::newRow("a category") << "firmware"
                                    << ""
                                    << ""
                                    << "firmware:3";
        QTest::newRow("unknown cat under other") << "other"
                                                 << ""
                                                 << ""
                                                 << "other:9";
        // The search text is trimmed and compared without regard to case: "  ACCOUNT no " finds
        // the note of link 5.
        QTest::newRow("search in the note") << ""
                                            << "  ACCOUNT no "
                                            << ""
                                            << "suppliers:5";
        QTest::newRow("search in the host") << ""
                                            << "ifixit"
                                            << ""
                                            << "schematics:4";
        // Both conditions must hold. A search for "sam" also fits link 3 in the firmware category,
        // but the chosen category leaves link 1 alone.
        QTest::newRow("search and category") << "official"
                                             << "sam"
                                             << ""
                                             << "official:1";
        QTest::newRow("nothing matches") << ""
                                         << "zzz"
                                         << ""
                                         << "";
    }
    void derivedListsFollowFilterAndSearch()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QString, pinned);
        QFETCH(QString, sections);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openLinks();
        QVERIFY(c);
        LinksController* links = c->get();
        // Sets the value directly; chooseCategory() would act as a switch and clear a category
        // that is already chosen.
        links->category.set(category);
        links->search.set(search);
        QCOMPARE(ids(links->pinned()), pinned);
        QCOMPARE(sectionsOf(links->sections()), sections);
        // The chips count what is held, whatever the search; an unknown category counts nowhere.
        QCOMPARE(links->total(), 9);
        QCOMPARE(links->count(QStringLiteral("official")), 2);
        QCOMPARE(links->count(QStringLiteral("schematics")), 2);
        QCOMPARE(links->count(QStringLiteral("other")), 0);
        // The six chips cover 2 + 1 + 2 + 1 + 1 + 1 = 8 links. The ninth is the one with the
        // unknown category, which is in the total but has no chip of its own.
        QCOMPARE(links->chipCategories(),
                 QStringList({"official", "firmware", "schematics", "tools", "groups", "suppliers"}));
    }

    void loadAsksOnceAndKeepsWhatItHeldOnFailure()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openLinks();
        QVERIFY(c);
        const QList<HttpRequest> gets = bo_.log().of(kLinks);
        // Making the controller causes exactly one request, and it carries no query: the category
        // and the search are applied to the list already held, not by the service.
        QCOMPARE(gets.size(), 1);
        QCOMPARE(gets.first().method, QByteArray("GET"));
        QCOMPARE(gets.first().query, Json::object());
        QCOMPARE((*c)->presets.get().size(), 6);
        QVERIFY((*c)->presets.get().at(0).have);
        QVERIFY(!(*c)->presets.get().at(1).have);

        // Choosing a category twice shows every category again.
        (*c)->chooseCategory(QStringLiteral("tools"));
        QCOMPARE((*c)->category.get(), QStringLiteral("tools"));
        (*c)->chooseCategory(QStringLiteral("tools"));
        QCOMPARE((*c)->category.get(), QString());

        // The failure is served once, so the second load below reaches the shop's real data again.
        bo_.server().answerJson(kLinks, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        runTask((*c)->load());
        QVERIFY((*c)->error.get());
        // A failed load sets the error but leaves the nine links in place, so the user keeps a
        // usable list. The next load that succeeds clears the error.
        QCOMPARE((*c)->links.get().size(), 9);
        runTask((*c)->load());
        QVERIFY(!(*c)->error.get());
    }

    void openingReportsTheClickAndOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://parts.example.com/kestrel" << true;
        QTest::newRow("http") << "http://parts.example.com" << true;
        QTest::newRow("no scheme") << "parts.example.com" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://parts.example.com" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void openingReportsTheClickAndOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LauncherRegistry launcher;
        RecordingNotices notices;
        auto c = openLinks();
        QVERIFY(c);
        // The held link is copied and only the copy gets the new address; the service still has
        // the old one. The optional is read without a check because link 5 is part of the demo
        // shop.
        LinkItem link = *held(c->get(), 5);
        link.url = url;
        (*c)->open(link);
        QVERIFY(bo_.settle());
        // Read after settling, so that in the refused cases a click reported late would still be
        // found.
        const QList<HttpRequest> sent = posts(bo_);
        if (opens) {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().body, Json({{"action", "click"}, {"id", 5}}));
            // Polled because opening may follow the click report. The addresses are compared in
            // their fully encoded form, as the launcher may have received characters that were
            // escaped.
            QTRY_COMPARE(launcher.launcher.urls(), QStringList{QUrl(url).toString(QUrl::FullyEncoded)});
            QVERIFY(notices.shown.isEmpty());
        } else {
            // A refused address stops everything: no click is counted, the launcher is not called,
            // and the user gets a single notice.
            QVERIFY(sent.isEmpty());
            QVERIFY(launcher.launcher.calls.isEmpty());
            QCOMPARE(notices.shown.size(), 1);
            QCOMPARE(notices.shown.first().text, tx(QStringLiteral("err.bad_url")));
        }
    }

    void aFailedClickReportStillOpens()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LauncherRegistry launcher;
        RecordingNotices notices;
        auto c = openLinks();
        QVERIFY(c);
        // Queued only after openLinks(), because the first load uses the same endpoint and would
        // have taken the error in place of the click report.
        bo_.server().answerJson(kLinks, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        (*c)->open(*held(c->get(), 5));
        QTRY_COMPARE(launcher.launcher.calls.size(), 1);
        QVERIFY(bo_.settle());
        // Counting clicks is a side matter: when the report fails the link opens all the same and
        // the user is told nothing.
        QVERIFY(notices.shown.isEmpty());
    }

    void menuWritesReloadOrTellTheFailure()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        RecordingNotices notices;
        auto c = openLinks();
        QVERIFY(c);
        LinksController* links = c->get();
        // When pin() has answered true the list has already been reloaded, so the new state can be
        // checked on the next lines without waiting.
        QVERIFY(ran(links->pin(2)));
        QCOMPARE(posts(bo_).last().body, Json({{"action", "pin"}, {"id", 2}}));
        QVERIFY(held(links, 2)->pin);
        // Link 2 was pinned last but stands between 1 and 3: the pinned list keeps the order of
        // the links, not the order of pinning.
        QCOMPARE(ids(links->pinned()), QStringLiteral("1,2,3"));

        QVERIFY(ran(links->remove(7)));
        QCOMPARE(posts(bo_).last().body, Json({{"action", "delete"}, {"id", 7}}));
        QVERIFY(!held(links, 7));
        // Pin and delete tell nothing when they went through.
        QVERIFY(notices.shown.isEmpty());

        bo_.server().answerJson(kLinks, 403, Json{{"success", false}, {"message", "forbidden"}}, 1);
        // Taken before the refused delete. Exactly one more request afterwards means the failed
        // write was sent and no reload followed it.
        const qsizetype before = bo_.log().of(kLinks).size();
        QVERIFY(!ran(links->remove(1)));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("err.forbidden")));
        QCOMPARE(bo_.log().of(kLinks).size(), before + 1);
        QVERIFY(held(links, 1));
    }

    void staffChangeOnlyTheirOwnLinks()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto c = openLinks();
        QVERIFY(c);
        // The right to change a link comes with each record: the cashier may change link 9 but not
        // link 1.
        QVERIFY(held(c->get(), 9)->canEdit);
        QVERIFY(!held(c->get(), 1)->canEdit);
        RecordingNotices notices;
        QVERIFY(!ran((*c)->pin(1)));
        // A single notice for the refused pin. The pin of the cashier's own link then goes through
        // with the same controller, so a refusal does not block later writes.
        QCOMPARE(notices.shown.size(), 1);
        QVERIFY(ran((*c)->pin(9)));
        QVERIFY(held(c->get(), 9)->pin);
    }

    // An empty body column means that no request may be sent at all. A new link is sent without an
    // id and an edited one with it. The pin goes out as 1 or 0, not as a boolean, and an address
    // without a scheme such as "samfw.com" is sent as typed.
    void formSendsTrimmedTextsAndRefusesAnEmptyAddress_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QString>("body"); // empty: nothing is sent
        QTest::newRow("spaces") << false << "   " << false << "";
        QTest::newRow("new")
            << false << "  https://gsmarena.com  " << true
            << R"({"action":"save","url":"https://gsmarena.com","title":"GSM","note":"n","cat":"tools","pin":1})";
        QTest::newRow("edited")
            << true << "samfw.com" << false
            << R"({"action":"save","id":3,"url":"samfw.com","title":"GSM","note":"n","cat":"tools","pin":0})";
    }
    void formSendsTrimmedTextsAndRefusesAnEmptyAddress()
    {
        QFETCH(bool, edit);
        QFETCH(QString, url);
        QFETCH(bool, pin);
        QFETCH(QString, body);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        RecordingNotices notices;
        auto c = openLinks();
        QVERIFY(c);
        // The form is given the link to edit, or nothing for a new one.
        OwnedController<LinkFormController> form(edit ? held(c->get(), 3) : std::nullopt);
        // Link 3 brings its category and its pin into the form. A new link starts under "other"
        // and not pinned, which is why the pin can be compared with `edit`.
        QCOMPARE(form->cat.get(), edit ? QStringLiteral("firmware") : QStringLiteral("other"));
        QCOMPARE(form->pin.get(), edit);
        form->url.set(url);
        form->title.set(QStringLiteral(" GSM "));
        form->note.set(QStringLiteral("n "));
        form->cat.set(QStringLiteral("tools"));
        form->pin.set(pin);
        const bool saved = ran(form->save());
        // The refused case checks that nothing was posted, which means little until requests still
        // under way have ended.
        QVERIFY(bo_.settle());
        if (body.isEmpty()) {
            QVERIFY(!saved);
            QVERIFY(form->urlMissing.get());
            QVERIFY(posts(bo_).isEmpty());
            return;
        }
        QVERIFY(saved);
        QVERIFY(!form->urlMissing.get());
        QCOMPARE(posts(bo_).last().body, Json::parse(body.toStdString()));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Saved"));
        // The service filled the host.
        runTask((*c)->load());
        // Looked up by title because the service chose the new link's id and the test does not
        // know it.
        const auto found = std::find_if((*c)->links.get().begin(), (*c)->links.get().end(),
                                        [](const LinkItem& l) { return l.title == QLatin1String("GSM"); });
        QVERIFY(found != (*c)->links.get().end());
        QCOMPARE(found->host, edit ? QStringLiteral("samfw.com") : QStringLiteral("gsmarena.com"));
    }

    void aRefusedSaveKeepsTheForm()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        RecordingNotices notices;
        // The form works without a LinksController; it needs only the sign-in.
        OwnedController<LinkFormController> form(std::nullopt);
        form->url.set(QStringLiteral("https://x.example"));
        bo_.server().answerJson(kLinks, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        QVERIFY(!ran(form->save()));
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        // After a failed save the typed address is still there and busy is off, so the user can
        // try again without typing it in anew.
        QCOMPARE(form->url.get(), QStringLiteral("https://x.example"));
        QVERIFY(!form->busy.get());
    }

    void presetPicksStartWithWhatIsMissingAndKeepTheirOrder()
    {
        QList<LinkPreset> presets;
        // Four presets with the indexes 0 to 3, of which only number 1 is already held.
        for (int i = 0; i < 4; ++i)
            presets << LinkPreset{i, QStringLiteral("p%1").arg(i), QString(), QStringLiteral("tools"), i == 1};
        PresetPicks picks(presets);
        QCOMPARE(picks.list(), QList<int>({0, 2, 3}));
        QVERIFY(picks.locked(1));
        // A preset that is held is locked: switching it changes nothing, so it can neither enter
        // the picks nor be sent again.
        picks.toggle(1);
        QCOMPARE(picks.list(), QList<int>({0, 2, 3}));
        // The picks go from 0,2,3 to 2,3, then to 3, then to 3,0. A preset picked again goes to
        // the end, so the list keeps the order of picking and not the order of the indexes.
        picks.toggle(0);
        picks.toggle(2);
        picks.toggle(0);
        QCOMPARE(picks.list(), QList<int>({3, 0}));
    }

    void addingPresetsPostsThePicksAndReloads()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        RecordingNotices notices;
        auto c = openLinks();
        QVERIFY(c);
        // An empty choice answers false before any request is made.
        QVERIFY(!ran((*c)->addPresets({})));
        QVERIFY(posts(bo_).isEmpty());
        QVERIFY(ran((*c)->addPresets({3, 1})));
        // The indexes are posted in the order given, 3 before 1, not sorted.
        QCOMPARE(posts(bo_).last().body, Json({{"action", "presets"}, {"pre", {3, 1}}}));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Saved"));
        // The nine links of the demo shop and the two new ones. The presets are read again too, so
        // both are now marked as held.
        QCOMPARE((*c)->total(), 11);
        QVERIFY((*c)->presets.get().at(1).have);
        QVERIFY((*c)->presets.get().at(3).have);
    }
};

// Starts only a core application, without any GUI, so code run from this test must not need
// widgets, fonts or the clipboard.
QTEST_GUILESS_MAIN(TstLinksLogic)
#include "tst_links_logic.moc"
