// The repair detail page in the signed-in shell against the test back office: the edit button
// and the more menu by right and role, the delete confirmation, what a failed first load and a
// failed reload show, the status action handing its reply to the controller, the layout by
// width, the cards (progress, approval, money, hero, device, client, timeline), the QR code read
// back with zbarimg, and the pictures for the gallery.
#include "core/api/data_sync.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/detail/repair_client_card.h"
#include "features/repairs/detail/repair_detail_body.h"
#include "features/repairs/detail/repair_detail_controller.h"
#include "features/repairs/detail/repair_detail_page.h"
#include "features/repairs/detail/repair_device_card.h"
#include "features/repairs/detail/repair_hero_card.h"
#include "features/repairs/detail/repair_money_card.h"
#include "features/repairs/detail/repair_progress_card.h"
#include "features/repairs/detail/repair_qr_card.h"
#include "features/repairs/detail/repair_timeline_card.h"
#include "features/repairs/parts/repair_part_records.h"
#include "features/repairs/parts/repair_parts_card.h"
#include "features/repairs/photos/repair_photo_card.h"
#include "features/repairs/repairs_routes.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/qr_read.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/qr_view.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QtTest>
#include <algorithm>

// Runs the page inside a real shell and judges it by what stands on screen and by what the back
// office has logged. init() signs in afresh and empties the log; open() then builds the shell,
// pushes the detail route and waits for it, after which a test clicks, or runs a coroutine, and
// polls until the result appears. Request counts taken before and after an action show whether it
// caused a reload. The fixture, the navigator and the static status flow are shared between tests,
// so cleanup() lets late requests finish before it takes them down in order.
class TstRepairDetailPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to be declared above it: members are initialised in the order
    // of their declaration.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;
    // Copy of the flow the page normally uses. It is taken once in initTestCase(), before a test
    // puts a stub in its place, and cleanup() writes it back after each test.
    RepairDetailPage::StatusFlow realStatusFlow_;

    // Number of detail requests logged so far. Tests store it before an action and compare
    // afterwards, so the first load made by open() does not disturb the result.
    qsizetype details() const { return bo_.log().count(QStringLiteral("repairs_detail")); }

    // The shell at `width` with the list below and the detail of `id` on top; `data` waits for
    // the cards.
    RepairDetailPage* open(qint64 id, int width = 1280, bool data = true, int height = 800)
    {
        // The shell is kept in root_, because the page returned from here lives inside it and is
        // gone once root_ is reset or replaced.
        root_ = shell_test::openShell(width, height);
        if (!root_)
            return nullptr;
        // Started without waiting for it: the function has to go on and poll for the page itself.
        detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(id)));
        RepairDetailPage* page = nullptr;
        // Polls for up to five seconds. The cast is repeated each round, so page stays null while
        // another page is on top. With data false the page is accepted before it has any cards,
        // which a test of a failing first load needs.
        const bool shown = QTest::qWaitFor(
            [&] {
                page = qobject_cast<RepairDetailPage*>(AppNav::shell()->currentPage());
                return page && (!data || page->detailBody());
            },
            5000);
        // Null stands for a page that did not come in time as well as for a back office that did
        // not settle, so the caller's single QVERIFY(page) covers both. Settling here also means
        // that request counts taken after open() start from rest.
        return shown && bo_.settle() ? page : nullptr;
    }
    template <class T>
    static T* cardOf(RepairDetailPage* page, const char* name)
    {
        // A null page, a page without a body and a name with no card all end in null. Tests can
        // therefore use this to show that a card is absent, as with "qr" for a repair that has no
        // tracking address.
        RepairDetailBody* body = page ? page->detailBody() : nullptr;
        QWidget* w = body ? body->card(QString::fromLatin1(name)) : nullptr;
        if (!w)
            return nullptr;
        // The widget standing under a name may be the card itself or something wrapped around it,
        // so it is tried first and its descendants are searched after that.
        if (auto* t = qobject_cast<T*>(w))
            return t;
        return w->findChild<T*>();
    }
    // Wraps a repair in the envelope of a successful detail reply, with no parts booked and,
    // unless a log is given, an empty status log. Tests list just the fields they care about, so
    // the cards also have to cope with the ones left out.
    static Json answerWith(Json repair, Json log = Json::array())
    {
        return {
            {"success", true}, {"repair", std::move(repair)}, {"parts", Json::array()}, {"status_log", std::move(log)}};
    }
    // Looks at the top page of the root navigator alone. The result turns null as soon as the
    // dialog is no longer on top, so the same call serves to wait for it to open and to wait for
    // it to close.
    ConfirmDialogView* dialog() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        return top ? top->findChild<ConfirmDialogView*>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // This has to happen before any test runs; a copy taken later could be a stub from an
        // earlier test.
        realStatusFlow_ = RepairDetailPage::statusFlow();
    }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so that requests made while signing in are not counted. Tests
        // that expect exactly 0 or 1 "repairs_delete" requests rely on starting from an empty log.
        bo_.server().log().clear();
    }

    void cleanup()
    {
        // A write's change tick comes a moment later and reloads the page: let it come here,
        // or its request is answered after the reset and signs the next test out.
        QVERIFY(bo_.settleWithTick());
        // The pages go first, while the scoped objects and the signed-in session below them still
        // stand. The status flow is put back as well, because a stub may hold a reference to a
        // local variable of the finished test.
        root_.reset();
        RepairDetailPage::statusFlow() = realStatusFlow_;
        Scoped::clear();
        f_.tearDown();
    }

    void theHeaderFollowsTheRights_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("canEdit");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QStringList>("menu");
        // These three entries are expected in every row; the rows add the invoice and delete
        // entries according to role and right.
        const QStringList staff{"repair.copy_track", "repair.share_link", "repair.open_tracking"};
        // An empty permissions text means that the sign-in is given no permissions at all. A reply
        // without can_edit then still leaves the edit button in place.
        QTest::newRow("can_edit missing, right granted")
            << "admin"
            << ""
            << "missing" << true << (staff + QStringList{"trading.invoice", "repair.delete"});
        QTest::newRow("can_edit false") << "admin"
                                        << ""
                                        << "false" << false
                                        << (staff + QStringList{"trading.invoice", "repair.delete"});
        // The reply and the right must both agree: can_edit true does not bring the button back
        // when repairs_edit is false.
        QTest::newRow("can_edit true, repairs_edit false")
            << "admin"
            << R"({"repairs_edit":false,"repairs_delete":true})"
            << "true" << false << (staff + QStringList{"trading.invoice", "repair.delete"});
        // Here the permissions are an empty object, not a missing one. Without the repairs_edit
        // key the button shows, while without repairs_delete a technician gets no delete entry, so
        // the two absent keys are read in opposite ways.
        QTest::newRow("repairs_edit absent counts as granted") << "technician"
                                                               << R"({})"
                                                               << "true" << true << staff;
        // The right alone adds the delete entry for a cashier; the invoice entry stays away.
        QTest::newRow("staff with the delete right") << "cashier"
                                                     << R"({"repairs_delete":true})"
                                                     << "missing" << true << (staff + QStringList{"repair.delete"});
    }
    void theHeaderFollowsTheRights()
    {
        QFETCH(QString, role);
        QFETCH(QString, permissions);
        QFETCH(QString, canEdit);
        QFETCH(bool, edit);
        QFETCH(QStringList, menu);
        // Signs in again over the admin session from init(), with the role of the row. The empty
        // text becomes nullopt, while "{}" is parsed into an empty object, which keeps the two
        // cases of the table apart.
        QVERIFY(f_.signIn(role, permissions.isEmpty() ? std::nullopt
                                                      : std::optional<Json>(Json::parse(permissions.toStdString()))));
        Json repair{{"track", "KD-1"}, {"device_title", "Phone"}};
        // For "missing" the key is left out altogether, which is a different case from sending
        // false.
        if (canEdit != QLatin1String("missing"))
            repair["can_edit"] = canEdit == QLatin1String("true");
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200, answerWith(repair));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("#KD-1"));
        QCOMPARE(page->editButton() != nullptr, edit);
        QVERIFY(page->moreButton());
        QCOMPARE(page->menuKeys(), menu);

        // The sheet offers exactly those entries, in that order.
        page_test::click(page->moreButton());
        QTRY_VERIFY(root_->currentPage() && root_->currentPage()->findChild<QWidget*>(QStringLiteral("repairMenu")));
        QWidget* sheet = root_->currentPage()->findChild<QWidget*>(QStringLiteral("repairMenu"));
        QStringList shown;
        // Takes the direct children that are widgets and carry a name, so layouts and unnamed
        // decoration are skipped. Qt lists children in the order they were added, unless one has
        // been raised or lowered, so the list also proves the order of the entries.
        for (QObject* child : sheet->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->objectName().isEmpty())
                shown << w->objectName();
        QCOMPARE(shown, menu);
        root_->handleBack();
        bo_.server().clearOverrides();
    }

    void theMenuCopiesTheTrackingNumber()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        // The clipboard outlives a single test, so it is emptied first; otherwise a number left
        // there earlier could pass for the copied one.
        QApplication::clipboard()->clear();
        page_test::click(page->moreButton());
        QTRY_VERIFY(root_->currentPage()
                    && root_->currentPage()->findChild<QWidget*>(QStringLiteral("repair.copy_track")));
        page_test::click(root_->currentPage()->findChild<QWidget*>(QStringLiteral("repair.copy_track")));
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("KD-24073"));
        // The menu closed first.
        QVERIFY(!root_->currentPage()->findChild<QWidget*>(QStringLiteral("repairMenu")));
    }

    void editOpensTheFormAndASaveReloads_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("left without saving") << false;
    }
    void editOpensTheFormAndASaveReloads()
    {
        QFETCH(bool, saved);
        RepairDetailPage* page = open(5019);
        QVERIFY(page && page->editButton());
        page_test::click(page->editButton());
        // The form opens on the root navigator, above the shell, which is why the route is read
        // from root_ and not from AppNav::shell().
        QTRY_COMPARE(root_->currentRoute()->name, QString::fromLatin1(RepairsRoutes::kEdit));
        // The route carries the id together with the repair already loaded, so both are compared
        // with the repair shown on the page.
        const Json args = root_->currentRoute()->arguments;
        QCOMPARE(args.value("id", 0), 5019);
        QCOMPARE(JsonRead::str(JsonRead::mapv(args, "repair"), "track"), QStringLiteral("KD-24073"));
        // Counted while the form is open, so the difference is exactly what coming back causes.
        const qsizetype before = details();
        // The value given to pop() is what tells the page that something was saved. With true one
        // reload must follow; with no value none may.
        if (saved)
            root_->pop(true);
        else
            root_->pop();
        if (saved)
            QTRY_COMPARE_WITH_TIMEOUT(details(), before + 1, 5000);
        // Whatever the return brings is asked and answered by now, a change tick's reload too.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(details(), before + (saved ? 1 : 0));
    }

    void aLanguageSwitchRewordsThePageInPlace()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        page->scrollArea()->verticalScrollBar()->setValue(120);
        // Read back instead of assuming 120, because a scroll bar limits the value to its range
        // and a short page may not scroll that far.
        const int scrolled = page->scrollArea()->verticalScrollBar()->value();
        const qsizetype before = details();
        Translation::instance().setLanguage(QStringLiteral("de"));
        // The service words the status names again, in the new language. (The waits of this test
        // are long: a loaded machine under the sanitizers takes more than the default five seconds.)
        QTRY_COMPARE_WITH_TIMEOUT(details(), before + 1, 20000);
        // Shows that the reload itself was asked for in the new language, and not just repeated
        // with the old header.
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("repairs_detail")).header("X-Lang").value_or("")),
                 QStringLiteral("de"));
        auto* hero = cardOf<RepairHeroCard>(page, "hero");
        QVERIFY(hero);
        // The request is logged before its answer reaches the cards, so the pill has to be waited
        // for separately.
        QTRY_VERIFY_WITH_TIMEOUT(
            hero->pillTexts().value(0).startsWith(tx(QStringLiteral("repair.received")) + QStringLiteral(": ")), 20000);
        // Guards the comparison above: if the German wording were the same as the English, the
        // pill would match without having changed.
        QVERIFY(tx(QStringLiteral("repair.received")) != QStringLiteral("Received"));
        // The same pointer means that the page was reworded where it stands, not replaced by a new
        // one.
        QCOMPARE(AppNav::shell()->currentPage(), page);
        QTRY_COMPARE_WITH_TIMEOUT(page->scrollArea()->verticalScrollBar()->value(), scrolled, 20000);
        // The language is shared by the whole process, so it is set back for the tests that
        // follow, and that switch must bring its own reload.
        Translation::instance().setLanguage(QStringLiteral("en"));
        // First waits for at least two reloads, then settles, and compares for exactly two at the
        // end. Waiting for equality alone would stop at the second request and miss a third that
        // came later.
        QTRY_VERIFY_WITH_TIMEOUT(details() >= before + 2, 20000);
        // Every reload of the switch answered before the next test's back office starts.
        QVERIFY(bo_.settle());
        // One reload a switch, however many times the change reaches the page.
        QCOMPARE(details(), before + 2);
    }

    void leavingTheDeleteDialogSendsNothing_data()
    {
        QTest::addColumn<bool>("barrier");
        QTest::newRow("cancel") << false;
        QTest::newRow("barrier") << true;
    }
    void leavingTheDeleteDialogSendsNothing()
    {
        QFETCH(bool, barrier);
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        // The coroutine goes on only after the dialog is answered, so it is started without
        // waiting and the test gives the answer itself.
        detached(page->confirmDelete());
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->confirmText(), QStringLiteral("Delete"));
        if (barrier) {
            // The page on top is the dialog's frame, which takes the clicks beside the dialog. A
            // point 4 pixels from its corner lies outside the dialog in the middle.
            auto* frame = qobject_cast<DialogFrame*>(root_->currentPage());
            QVERIFY(frame);
            QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        } else {
            page_test::click(dialog()->cancelButton());
        }
        QTRY_VERIFY(!dialog());
        // Without settling, a delete request still on its way would not be in the log yet and the
        // count of 0 would prove nothing.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_delete")), 0);
        QCOMPARE(AppNav::shell()->currentPage(), page);
    }

    void confirmingDeletesAndGoesBack()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        // A QPointer turns null when its object is destroyed. A plain pointer could not show that
        // the controller is gone, and the wait at the end allows for a deletion that comes some
        // time after the page has left.
        const QPointer<RepairDetailController> controller(page->controller());
        QVERIFY(controller);
        detached(page->confirmDelete());
        QTRY_VERIFY(dialog());
        page_test::click(dialog()->confirmButton());
        QTRY_COMPARE(bo_.log().count(QStringLiteral("repairs_delete")), 1);
        QTRY_VERIFY(qobject_cast<RepairDetailPage*>(AppNav::shell()->currentPage()) == nullptr);
        // The page's controller went with it.
        QTRY_VERIFY(!controller);
    }

    void aFailedFirstLoadShowsTheErrorAndRetryTheSkeleton()
    {
        // The last argument limits the failure to one request, so the retry below gets the normal
        // answer without the override being cleared.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 500,
                                {{"success", false}, {"message", "server_error"}}, 1);
        // Waiting for the cards would run into the timeout here, since a failed first load leaves
        // no body.
        RepairDetailPage* page = open(5019, 1280, false);
        QVERIFY(page);
        QTRY_VERIFY(page->errorShown());
        // Without a loaded repair there is no tracking number for the title and nothing for the
        // menu to act on, so the general title stands and the menu button is missing.
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Repair"));
        QVERIFY(!page->moreButton());
        // The reply is held back so that the loading state lasts. Otherwise the answer could
        // arrive between two polls and the skeleton would not be seen.
        bo_.server().holdForLater(QStringLiteral("repairs_detail"));
        detached(page->controller()->load());
        QTRY_VERIFY(page->skeletonShown());
        // The request must have reached the server before the release, or there would be nothing
        // held to let go.
        QTRY_COMPARE(bo_.server().heldCount(), 1);
        bo_.server().releaseHeld();
        QTRY_VERIFY(page->detailBody());
    }

    void thePhotoCardFollowsTheRepair_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("buttons");
        // The card stands when the repair can be edited or has a photo; its button depends on
        // editing alone. The three rows take one side of the condition, then the other, then
        // neither.
        QTest::newRow("editable, no photo") << true << QString() << true << true;
        QTest::newRow("read-only with a photo") << false << QStringLiteral("data:image/png;base64,") << true << false;
        QTest::newRow("read-only, no photo") << false << QString() << false << false;
    }
    void thePhotoCardFollowsTheRepair()
    {
        QFETCH(bool, editable);
        QFETCH(QString, photo);
        QFETCH(bool, card);
        QFETCH(bool, buttons);
        Json repair = {{"r_id", 5019}, {"track", "P-1"}, {"status", "pending"}, {"can_edit", editable}};
        if (!photo.isEmpty())
            repair["photo_url"] = photo.toStdString();
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200, answerWith(repair));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* photoCard = page->detailBody()->findChild<RepairPhotoCard*>();
        QCOMPARE(photoCard != nullptr, card);
        // A button that was not created and one that is merely hidden both count as no button.
        if (photoCard)
            QCOMPARE(photoCard->changeButton() != nullptr && !photoCard->changeButton()->isHidden(), buttons);
    }

    void aPartBookedFromThePageShowsOnIt()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* card = page->detailBody()->findChild<RepairPartsCard*>();
        QVERIFY(card);
        const qsizetype before = card->parts().size();
        // The card must start from the same parts as the controller's data, so that the later
        // comparison with before + 1 measures the booking alone.
        QCOMPARE(before, BookedPart::listFrom(page->controller()->data.get()).size());
        const auto found = runTask(card->controller()->searchParts(QString()));
        QVERIFY(found.value && !found.value->isEmpty());
        const PartSearchItem item = found.value->first();
        const qsizetype asked = details();
        // The tick is noted before the write, because it may change at any moment after the write
        // has been made.
        const int tick = DataSync::tick().get();
        const auto booked = runTask(card->controller()->addPart(item, 1));
        QVERIFY(booked.value && *booked.value);
        // Busy lasted until the page had asked for the repair again.
        QVERIFY(details() > asked);
        // The card is looked up again on each poll, so the result does not depend on a pointer
        // taken before the reload. It waits because the request for the new data precedes its
        // answer.
        QTRY_VERIFY(page->detailBody()->findChild<RepairPartsCard*>()
                    && page->detailBody()->findChild<RepairPartsCard*>()->parts().size() == before + 1);
        // A newly booked part comes at the end of the list.
        const BookedPart added = page->detailBody()->findChild<RepairPartsCard*>()->parts().last();
        QCOMPARE(added.name, item.name);
        // The change tick that follows the write reloads here, not in the next test.
        QTRY_VERIFY(DataSync::tick().get() > tick);
    }

    void aFailedReloadKeepsTheCards()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        RepairDetailBody* body = page->detailBody();
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 500,
                                {{"success", false}, {"message", "server_error"}}, 1);
        const qsizetype before = details();
        detached(page->controller()->load());
        // The request is logged first and its error is known a moment later, hence two waits.
        // Looking at the cards straight after the first would test the time before the failure.
        QTRY_COMPARE(details(), before + 1);
        QTRY_VERIFY(page->controller()->error.get().has_value());
        // Once cards have been shown, a failure leaves the same body standing with its title, and
        // the full error view is kept for the first load.
        QCOMPARE(page->detailBody(), body);
        QVERIFY(!page->errorShown());
        QCOMPARE(page->titleLine()->text(), QStringLiteral("#KD-24073"));
    }

    // A reload after a write and a language switch put the new answer into the cards that stand:
    // the same body and places, nothing enters again, and the new data shows.
    void aReloadFillsTheCardsInPlace_data()
    {
        QTest::addColumn<bool>("booking");
        QTest::newRow("a part booked") << true;
        QTest::newRow("a language switch") << false;
    }
    void aReloadFillsTheCardsInPlace()
    {
        QFETCH(bool, booking);
        // Entrances have to play for real here; with motion reduced there would be nothing to tell
        // a replay from a card that simply stands.
        Motion::setReduceMotionProvider([] { return false; });
        // Runs on every way out, also when a failed QVERIFY returns early, so that neither the
        // motion setting nor the German language leaks into later tests.
        const auto still = qScopeGuard([] {
            Motion::setReduceMotionProvider([] { return true; });
            Translation::instance().setLanguage(QStringLiteral("en"));
        });
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        RepairDetailBody* body = page->detailBody();
        const auto hosts = [body] { return body->findChildren<EnterHost*>(); };
        // all_of() is true for an empty list, so without this line the wait below would pass on a
        // body that has no entrances.
        QVERIFY(!hosts().isEmpty());
        // Lets the first entrances run to their end. One still playing would later be mistaken for
        // an entrance started again by the reload.
        QTRY_VERIFY(std::ranges::all_of(hosts(), [](EnterHost* h) { return h->hasPlayed() && !h->isPlaying(); }));
        // Kept to compare after the reload: the same pointers mean that the cards were filled and
        // not built anew.
        QWidget* hero = body->card(QStringLiteral("hero"));
        QWidget* parts = body->card(QStringLiteral("repairPartsCard"));
        QVERIFY(hero && parts);
        const qsizetype before = details();
        const qsizetype booked = page->detailBody()->findChild<RepairPartsCard*>()->parts().size();
        if (booking) {
            auto* card = body->findChild<RepairPartsCard*>();
            const auto found = runTask(card->controller()->searchParts(QString()));
            QVERIFY(found.value && !found.value->isEmpty());
            const auto added = runTask(card->controller()->addPart(found.value->first(), 1));
            QVERIFY(added.value && *added.value);
            QTRY_COMPARE(body->findChild<RepairPartsCard*>()->parts().size(), booked + 1);
        } else {
            Translation::instance().setLanguage(QStringLiteral("de"));
            QTRY_COMPARE_WITH_TIMEOUT(details(), before + 1, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(body->findChild<RepairHeroCard*>()->pillTexts().value(0).startsWith(
                                         tx(QStringLiteral("repair.received")) + QStringLiteral(": ")),
                                     20000);
        }
        QVERIFY(bo_.settleWithTick());
        // Makes sure that a reload took place at all; without one, unchanged pointers would say
        // nothing.
        QVERIFY(details() > before);
        QCOMPARE(page->detailBody(), body);
        QCOMPARE(body->card(QStringLiteral("hero")), hero);
        QCOMPARE(body->card(QStringLiteral("repairPartsCard")), parts);
        // Nothing plays again: every entrance stands at its end, drawn without its effect, and
        // the bars stand at their share.
        for (EnterHost* h : hosts()) {
            QVERIFY(!h->isPlaying());
            QVERIFY(!h->graphicsEffect());
        }
        // A tween that had started again from zero would still be short of its target here.
        for (KitTween* t : body->findChildren<KitTween*>())
            QCOMPARE(t->value(), t->target());
    }

    void theStatusActionHandsItsReplyOn_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("nothing changed") << false;
    }
    void theStatusActionHandsItsReplyOn()
    {
        QFETCH(bool, changed);
        QList<Json> asked;
        // The stub notes the repair it is handed and replies with a success object or with null.
        // It holds asked by reference, which lasts until the test returns, and it does not
        // suspend, so nothing of it is still running when cleanup() puts the real flow back.
        RepairDetailPage::statusFlow() = [&asked, changed](Json repair) -> QCoro::Task<Json> {
            asked << repair;
            co_return changed ? Json{{"success", true}} : Json(nullptr);
        };
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* hero = cardOf<RepairHeroCard>(page, "hero");
        QVERIFY(hero);
        QWidget* status = hero->action(QStringLiteral("repair.status"));
        QVERIFY(status);
        const qsizetype before = details();
        page_test::click(status);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(JsonRead::intv(asked.first(), "r_id"), 5019);
        // A success reply must bring exactly one reload and a null reply none. The stub writes
        // nothing to the back office, so no change tick adds a request of its own.
        if (changed)
            QTRY_COMPARE_WITH_TIMEOUT(details(), before + 1, 5000);
        // Whatever the reply brings is asked and answered by now, a change tick's reload too.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(details(), before + (changed ? 1 : 0));
    }

    void theStatusActionRunsTheStatusChange()
    {
        AppStorage::setWaAfterStatus(false);
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        // Confirms the starting point: "ready" must be a real change, or the waits for it below
        // would be satisfied from the start.
        QCOMPARE(JsonRead::str(page->controller()->repair(), "status"), QStringLiteral("progress"));
        auto* hero = cardOf<RepairHeroCard>(page, "hero");
        QVERIFY(hero && hero->action(QStringLiteral("repair.status")));
        const qsizetype before = details();
        page_test::click(hero->action(QStringLiteral("repair.status")));
        QTRY_VERIFY(root_->currentPage()
                    && root_->currentPage()->findChild<QWidget*>(QStringLiteral("statusOption_ready")));
        page_test::click(root_->currentPage()->findChild<QWidget*>(QStringLiteral("statusOption_ready")));
        QTRY_COMPARE(bo_.log().count(QStringLiteral("repairs_update_status")), 1);
        QCOMPARE(JsonRead::intv(bo_.log().last(QStringLiteral("repairs_update_status")).body, "repair_id"), 5019);
        // The reply reloads the page, which shows the new status.
        QTRY_VERIFY(details() > before);
        QTRY_COMPARE(JsonRead::str(page->controller()->repair(), "status"), QStringLiteral("ready"));
        // The card is fetched anew on each poll and an absent card gives an empty text, so a
        // moment without a hero card neither crashes nor ends the wait.
        QTRY_COMPARE(cardOf<RepairHeroCard>(page, "hero") ? cardOf<RepairHeroCard>(page, "hero")->status() : QString(),
                     QStringLiteral("ready"));
    }

    void theWhatsAppActionOpensTheSheet()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* hero = cardOf<RepairHeroCard>(page, "hero");
        QVERIFY(hero && hero->action(QStringLiteral("repair.whatsapp_short")));
        // The test does not look inside the sheet: a different page on top shows that it opened,
        // and the same page returning shows that going back closed it.
        QWidget* before = root_->currentPage();
        page_test::click(hero->action(QStringLiteral("repair.whatsapp_short")));
        QTRY_VERIFY(root_->currentPage() != before);
        root_->handleBack();
        QTRY_COMPARE(root_->currentPage(), before);
    }

    void twoColumnsFrom860Pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("order");
        // The two rows stand on either side of the step. At 860 the cards are in the order for two
        // columns; one pixel less gives a single column, where the client moves up before the
        // device.
        QTest::newRow("860") << 860 << true
                             << QStringList{"hero", "progress", "device", "timeline", "client", "money", "qr"};
        QTest::newRow("859") << 859 << false
                             << QStringList{"hero", "progress", "client", "device", "money", "timeline", "qr"};
    }
    void twoColumnsFrom860Pixels()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(QStringList, order);
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        RepairDetailController* c = page->controller();
        // A second body on the controller that is already loaded. Standing in no shell, it can be
        // given the exact width under test, with no side bar or margins taken off.
        RepairDetailBody body(c, {});
        body.resize(width, 2000);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QCOMPARE(body.isWide(), wide);
        QCOMPARE(body.order(), order);
        // Across the step and back, the same cards move.
        QWidget* hero = body.card(QStringLiteral("hero"));
        // 700 and 1000 lie clearly on the other side of the step, so the resize has to change the
        // layout in either row.
        body.resize(wide ? 700 : 1000, 2000);
        QCOMPARE(body.isWide(), !wide);
        QCOMPARE(body.card(QStringLiteral("hero")), hero);
        if (wide) {
            // The columns share the width 3:2.
            body.resize(width, 2000);
            // Gives the event loop time to lay the columns out before their widths are read.
            QTest::qWait(20);
            const int start = body.card(QStringLiteral("device"))->width();
            const int end = body.card(QStringLiteral("client"))->width();
            // For a share of 3:2, start * 2 equals end * 3, which avoids a division. Widths of 504
            // and 336 give 1008 - 1008 = 0. The margin of 12 leaves room for rounding: 509 and 336
            // give 10 and pass, 510 and 336 give 12 and fail.
            QVERIFY2(qAbs(start * 2 - end * 3) < 12, qPrintable(QStringLiteral("%1:%2").arg(start).arg(end)));
        }
    }

    void theProgressCard_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("approval");
        // Steps count from 0, so 1 is the second one.
        QTest::newRow("awaiting: second step, its note, the approval card")
            << "awaiting" << false << 1 << "awaiting" << true;
        // The banner replaces the steps: no note is expected, and the step stays at 0.
        QTest::newRow("cancelled: the banner alone") << "cancelled" << true << 0 << "" << false;
        // Has no step of its own, so it stands on step 2 with a note that tells it apart.
        QTest::newRow("unrepairable on ready") << "unrepairable" << false << 2 << "unrepairable" << false;
        // A status the page does not know falls back to the first step, without a note or banner.
        QTest::newRow("unknown on pending") << "lost" << false << 0 << "" << false;
    }
    void theProgressCard()
    {
        QFETCH(QString, status);
        QFETCH(bool, banner);
        QFETCH(int, step);
        QFETCH(QString, note);
        QFETCH(bool, approval);
        // The shop setting is changed first and the sign-in repeated after it, because init() has
        // already signed in with the setting as it was before.
        bo_.shop().data()["warranty"]["approval"] = true;
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().answerJson(
            QStringLiteral("repairs_detail"), 200,
            answerWith({{"track", "P"}, {"status", status.toStdString()}, {"approval", "declined"}}));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* progress = cardOf<RepairProgressCard>(page, "progress");
        QVERIFY(progress);
        QCOMPARE(progress->isBanner(), banner);
        // The state reported by the card is compared with the widgets really present, here for the
        // banner and below for the note.
        QCOMPARE(progress->findChild<QWidget*>(QStringLiteral("cancelledBanner")) != nullptr, banner);
        QCOMPARE(progress->progress().step, step);
        QCOMPARE(progress->noteStatus(), note);
        QCOMPARE(progress->findChild<QWidget*>(QStringLiteral("note")) != nullptr, !note.isEmpty());
        auto* card = progress->findChild<RepairApprovalCard*>();
        QCOMPARE(card != nullptr, approval);
        if (card) {
            // Declined still offers an editor to ask again.
            QCOMPARE(card->state(), QStringLiteral("declined"));
            QVERIFY(card->button());
        }
        bo_.server().clearOverrides();
    }

    void theMoneyCard_data()
    {
        QTest::addColumn<QString>("repair");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("owed");
        // Dividing by a total of 0 is not possible, so anything paid counts as a full bar and
        // nothing paid as an empty one.
        QTest::newRow("total 0, paid 50: a full bar") << R"({"total":0,"paid":50,"remaining":0})" << 1.0 << false;
        QTest::newRow("nothing paid: empty") << R"({"total":0,"paid":0,"remaining":0})" << 0.0 << false;
        // 50 of 200 gives 0.25. As 150 is still owed, the bar takes the warning colour instead of
        // the success colour.
        QTest::newRow("a quarter, the rest owed") << R"({"total":200,"paid":50,"remaining":150})" << 0.25 << true;
    }
    void theMoneyCard()
    {
        QFETCH(QString, repair);
        QFETCH(double, share);
        QFETCH(bool, owed);
        Json r = Json::parse(repair.toStdString());
        r["currency"] = "TRY";
        // Cost and profit are the same in all rows. The profit of 0 must still get its line, so a
        // value of zero is not treated as absent there.
        r["cost"] = 30;
        r["profit"] = 0;
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200, answerWith(r));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* money = cardOf<RepairMoneyCard>(page, "money");
        QVERIFY(money);
        QCOMPARE(money->barShare(), share);
        QCOMPARE(money->barColor(), owed ? QColor(AppColors::warning) : QColor(AppColors::success));
        // The owner has the finance right: cost and profit show, a parts cost of 0 does not; a
        // profit of 0 is in the primary colour.
        QCOMPARE(money->lineKeys(),
                 (QStringList{"repair.total", "repair.paid", "repair.remaining", "repair.cost", "repair.profit"}));
        QCOMPARE(money->amountOf(QStringLiteral("repair.cost")), QStringLiteral("₺30"));
        QCOMPARE(money->amountColorOf(QStringLiteral("repair.profit")), QColor(AppColors::primary));
        bo_.server().clearOverrides();
    }

    void theHeroCard()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Leaves out the device title, gives a warranty without an end and names an earlier
        // repair, so that the dash, the wording for delivery and the claim pill all appear on one
        // card.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200,
                                answerWith({{"track", "H-1"},
                                            {"status", "ready"},
                                            {"can_edit", false},
                                            {"technician", {{"name", "Emre"}}},
                                            {"warranty", {{"days", 30}, {"end", nullptr}, {"active", true}}},
                                            {"warranty_of", 5001}}));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* hero = cardOf<RepairHeroCard>(page, "hero");
        QVERIFY(hero);
        // Read-only: no status action, print stays.
        QVERIFY(!hero->action(QStringLiteral("repair.status")));
        QVERIFY(hero->action(QStringLiteral("repair.print")));
        const QStringList pills = hero->pillTexts();
        // Compared before the pills are read by position, since at() must not be given an index
        // beyond the end.
        QCOMPARE(pills.size(), 5);
        QVERIFY(pills.at(2) == QStringLiteral("Emre"));
        QVERIFY2(pills.at(3).endsWith(QStringLiteral("from the day of delivery")), qPrintable(pills.at(3)));
        // The expected text passes the number through ltrRun() too, so that it holds the same
        // characters as the pill, visible or not.
        QCOMPARE(pills.at(4), QStringLiteral("Warranty repair of ") + ltrRun(QStringLiteral("#5001")));
        QCOMPARE(hero->findChild<TextLine*>(QStringLiteral("deviceTitle"))->text(), QStringLiteral("—"));

        // Print opens the print page with the id; the claim pill the earlier repair's detail.
        page_test::click(hero->action(QStringLiteral("repair.print")));
        QTRY_COMPARE(root_->currentRoute()->name, QString::fromLatin1(RepairsRoutes::kPrint));
        // The print page takes the bare id as its argument, unlike the edit form, which takes an
        // object.
        QCOMPARE(root_->currentRoute()->arguments, Json(5019));
        root_->pop();
        QTRY_COMPARE(AppNav::shell()->currentPage(), page);
        // The override has no limit, so it would also answer for repair 5001. It is cleared before
        // the pill is clicked.
        bo_.server().clearOverrides();
        page_test::click(hero->claimPill());
        QTRY_VERIFY(qobject_cast<RepairDetailPage*>(AppNav::shell()->currentPage()) != page);
        auto* claimed = qobject_cast<RepairDetailPage*>(AppNav::shell()->currentPage());
        QVERIFY(claimed);
        QCOMPARE(claimed->id(), 5001);
    }

    void theDeviceCard()
    {
        // The reply mixes empty values of several kinds. An empty problem gets a placeholder text,
        // the empty list of extras and the null vin get no row, and a mileage of 0 does get one.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200,
                                answerWith({{"track", "D"},
                                            {"problem", ""},
                                            {"serial", "3539"},
                                            {"pass", "1234"},
                                            {"pattern", "0,1,2"},
                                            {"extras_list", Json::array()},
                                            {"mileage", 0},
                                            {"vin", nullptr}}));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* device = cardOf<RepairDeviceCard>(page, "device");
        QVERIFY(device);
        QCOMPARE(device->problemText(), QStringLiteral("No fault description"));
        QCOMPARE(device->rowKeys(), (QStringList{"repair.serial", "repair.pass", "repair.pattern", "repair.mileage"}));
        // The drawing stands at the start of the value column, beside its label.
        auto* pattern = device->findChild<QWidget*>(QStringLiteral("pattern"));
        QVERIFY(pattern);
        // Both positions are taken relative to the device card, because the label and the drawing
        // may have different parents and their own x values could not be compared.
        const int valueColumn = device->findChild<QLabel*>(QStringLiteral("value"))->mapTo(device, QPoint(0, 0)).x();
        QCOMPARE(pattern->mapTo(device, QPoint(0, 0)).x(), valueColumn);
        // Six dots stand for a code of four characters, so the masked text does not give away its
        // length.
        QCOMPARE(device->passText(), QStringLiteral("••••••"));
        device->eyeButton()->click();
        QCOMPARE(device->passText(), QStringLiteral("1234"));
        // A second click must hide the code again, so the button is a toggle and not a one-way
        // reveal.
        device->eyeButton()->click();
        QCOMPARE(device->passText(), QStringLiteral("••••••"));
        bo_.server().clearOverrides();
    }

    void theClientAndTimelineCards()
    {
        // A name made of spaces alone counts as no name and gives "?" as the initial. There is no
        // phone number, hence no call button, and no tracking address, hence no QR card. The log
        // holds a single entry.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200,
                                answerWith({{"track", "C"}, {"client", {{"name", "   "}}}},
                                           {{{"status", "pending"}, {"at", "2024-01-02 10:00:00"}}}));
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* client = cardOf<RepairClientCard>(page, "client");
        QVERIFY(client);
        QCOMPARE(client->initial(), QStringLiteral("?"));
        QVERIFY(!client->callButton());
        auto* timeline = cardOf<RepairTimelineCard>(page, "timeline");
        QVERIFY(timeline);
        QCOMPARE(timeline->titles(), QStringList{QStringLiteral("Pending")});
        QVERIFY(!cardOf<RepairQrCard>(page, "qr"));
        // The leading space is skipped, and the first letter is raised to a capital although it
        // lies outside ASCII.
        QCOMPARE(RepairClientCard::initialOf(QStringLiteral(" élise")), QStringLiteral("É"));
        bo_.server().clearOverrides();
    }

    void theQrCodeReadsAsTheTrackingPage()
    {
        RepairDetailPage* page = open(5019);
        QVERIFY(page);
        auto* card = cardOf<RepairQrCard>(page, "qr");
        QVERIFY(card);
        const QString url = JsonRead::str(page->controller()->repair(), "tracking_url");
        QVERIFY(!url.isEmpty());
        QCOMPARE(card->qr()->size(), QSize(RepairQrCard::kQrSize, RepairQrCard::kQrSize));
        // A view with no modules has not encoded anything, so this tells a failed encoding apart
        // from a code that the reader cannot read.
        QVERIFY(card->qr()->modules() > 0);
        // Compares the text read from the drawn code with the address in the repair, so a code
        // that looks right but holds something else fails.
        QCOMPARE(page_test::readQr(card->qr()), url);
    }

    void warrantyLine_data()
    {
        QTest::addColumn<QString>("warranty");
        QTest::addColumn<QString>("ending");
        // Without an end date the warranty has not started to run, and a null end and a missing
        // key lead to the same wording even though active is true in just one of them.
        QTest::newRow("no end, active true") << R"({"days":90,"end":null,"active":true})"
                                             << " · from the day of delivery";
        QTest::newRow("no end key") << R"({"days":90})"
                                    << " · from the day of delivery";
        // The days left come from the reply and are not worked out from today's date, so the
        // expected text does not change as time passes.
        QTest::newRow("active") << R"({"days":30,"end":"2031-05-04 10:00:00","active":true,"left":12})"
                                << " · until May 4, 2031 (12 days left)";
        QTest::newRow("ended") << R"({"days":30,"end":"2024-05-04 10:00:00","active":false})"
                               << " · ended on May 4, 2024";
        // A missing active is read as false, so the result is the same as in the row above.
        QTest::newRow("active absent means ended") << R"({"days":30,"end":"2024-05-04 10:00:00"})"
                                                   << " · ended on May 4, 2024";
    }
    void warrantyLine()
    {
        QFETCH(QString, warranty);
        QFETCH(QString, ending);
        // The text is made by a static function, so no page is opened. Start and end are compared
        // separately, and the length of the warranty between them is left out of the test.
        const QString text = RepairHeroCard::warrantyText(Json::parse(warranty.toStdString())).text();
        QVERIFY2(text.startsWith(QStringLiteral("Warranty: ")), qPrintable(text));
        QVERIFY2(text.endsWith(ending), qPrintable(text));
    }

    void pictures()
    {
        for (int width : {1280, 800}) {
            const QString name = QStringLiteral("repair_detail_%1").arg(width == 1280 ? "wide" : "narrow");
            page_test::renderGallery(
                name,
                [&]() -> std::unique_ptr<Navigator> {
                    // The previous shell is taken down before open() builds the next one, so two
                    // shells do not stand at the same time.
                    root_.reset();
                    if (!open(5019, width))
                        return nullptr;
                    // Hands the navigator over to the gallery helper. root_ is empty afterwards,
                    // so cleanup() has nothing left to destroy and the window belongs to the
                    // helper alone.
                    return std::move(root_);
                },
                120);
        }
        // Every card at once, in a window tall enough for the whole page.
        page_test::renderGallery(
            QStringLiteral("repair_detail_whole"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                if (!open(5019, 1280, true, 1500))
                    return nullptr;
                return std::move(root_);
            },
            120);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file below has to be included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstRepairDetailPage)
#include "tst_repair_detail_page.moc"
