// The photo card and the photo viewer offscreen against the test back office: which buttons
// show for whom, a photo taken from the card arriving on the ticket, the removal's question,
// the spinner while a change runs, the viewer's pan and zoom, and the pictures of the card and
// the viewer in light, dark and right to left.
#include "core/api/api_client.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/repairs/photos/cover_image.h"
#include "features/repairs/photos/photo_viewer.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "features/repairs/photos/repair_photo_card.h"
#include "testing/backoffice/demo_repairs.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/card_host.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/theme_service.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QtTest>

namespace {

// The ticket these tests work on. repair() reads it through the API, while storedPhoto() and
// setPhoto() reach it directly in the shop's data.
constexpr int kRepair = 5001;

// A picture with a red left half, so a view can tell where it is drawn.
QByteArray halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

QString dataUrl(const QByteArray& png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

// Tests start signed in as admin with an empty request log, put the ticket into the state they
// need and open a card on a page held in root_. Dialogs and the viewer are then looked up under
// that page.
class TstRepairPhotoCard : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order they are declared.
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    ScriptedPicker picker_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Navigator> root_;
    QPointer<RepairPhotoCard> card_;

    Json repair(int id)
    {
        Json query = Json::object();
        query["id"] = id;
        auto outcome = runTask(ApiClient::I().get(QStringLiteral("repairs_detail"), query));
        return outcome.value ? JsonRead::mapv(*outcome.value, "repair") : Json::object();
    }
    // The card on a page of its own, built again from a fresh detail after each change, as the
    // detail page does.
    RepairPhotoCard* open(const Json& r, int width = 520)
    {
        // The new page is built before the assignment destroys the old one, and the lambda has set
        // card_ to the new card by then. A card pointer kept from an earlier open() must not be
        // used after this.
        root_ = page_test::hostCard(
            [this, r] {
                card_ = new RepairPhotoCard(r);
                return card_.data();
            },
            QSize(width, 720));
        if (!root_)
            return nullptr;
        return card_;
    }
    QString storedPhoto() const { return JsonRead::str(DemoRepairs::stored(bo_.shop(), 1001, kRepair), "photo_url"); }
    // Writes straight into the shop's data, so no request is made and the counts in the log stay
    // as they were. Call it before repair(), which takes its snapshot of the ticket at that
    // moment.
    void setPhoto(const QString& url)
    {
        for (Json& t : bo_.shop().data()["repairs"])
            if (DemoShop::intOf(t, "r_id") == kRepair)
                t["photo_url"] = url.toStdString();
    }
    QString source(const QByteArray& bytes)
    {
        const QString path = dir_->filePath(QStringLiteral("shot.png"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        file.write(bytes);
        return path;
    }
    PhotoViewer* viewer() const { return root_ ? root_->findChild<PhotoViewer*>() : nullptr; }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        dir_ = std::make_unique<QTemporaryDir>();
        // The picker is registered once for the whole run, so an answer or a count from the last
        // test would otherwise carry over.
        picker_.answer.reset();
        picker_.calls = 0;
        // Cleared after signing in, so a test counts its own requests alone.
        bo_.log().clear();
    }
    void cleanup()
    {
        Toast::hide();
        // The page goes first, while the server is still up, and requests still under way are then
        // waited for before the fixture is taken down.
        root_.reset();
        dir_.reset();
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().pendingCount() == 0; }, 3000));
        f_.tearDown();
    }

    // Crosses the right to edit with the presence of a photo. One of the four rows hides the card:
    // read-only without a photo, where there is nothing to see and nothing to do.
    void theButtonsFollowTheRightToEdit_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("withPhoto");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("remove");
        QTest::newRow("editable without photo") << false << false << true << true << false;
        QTest::newRow("editable with photo") << false << true << true << true << true;
        QTest::newRow("read-only without photo") << true << false << false << false << false;
        QTest::newRow("read-only with photo") << true << true << true << false << false;
    }
    void theButtonsFollowTheRightToEdit()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, withPhoto);
        QFETCH(bool, shown);
        QFETCH(bool, change);
        QFETCH(bool, remove);
        if (withPhoto)
            setPhoto(dataUrl(halves(80, 60)));
        Json r = repair(kRepair);
        if (readOnly)
            r["can_edit"] = false;
        // visibleFor() decides without a card. The card is built even in the row where it says no,
        // and then has no buttons and no photo but does have the line for an empty card.
        QCOMPARE(RepairPhotoCard::visibleFor(r), shown);
        RepairPhotoCard* card = open(r);
        QVERIFY(card);
        QCOMPARE(card->changeButton() != nullptr, change);
        QCOMPARE(card->removeButton() != nullptr, remove);
        QCOMPARE(card->photo() != nullptr, withPhoto);
        QCOMPARE(card->findChild<TextLine*>(QStringLiteral("repairPhotoEmpty")) != nullptr, !withPhoto);
        if (change)
            QCOMPARE(card->changeButton()->label(),
                     tx(QLatin1String(withPhoto ? "repair_photo.change" : "repair_photo.add")));
    }

    void aPhotoTakenOnTheCardReachesTheTicket()
    {
        RepairPhotoCard* card = open(repair(kRepair));
        QVERIFY(card);
        QSignalSpy changed(card, &RepairPhotoCard::changed);
        picker_.answer = source(halves(3000, 2000));
        // Holding the reply freezes the upload halfway, which gives the checks below a steady
        // moment to look at the spinner and the blocked button. It must be set before the click,
        // or the reply could come first.
        bo_.server().holdForLater(QStringLiteral("repairs_photo"));
        page_test::click(card->changeButton());
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().heldCount() == 1; }, 5000));
        QVERIFY(card->spinner()->isVisible());
        QVERIFY(card->spinner()->isSpinning());
        QVERIFY(!card->changeButton()->isInteractive());
        bo_.server().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return changed.size() == 1; }, 5000));
        QVERIFY(!card->spinner()->isVisible());
        QVERIFY(card->changeButton()->isInteractive());
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair_photo.saved")));
        QVERIFY(storedPhoto().startsWith(QLatin1String("data:image/jpeg;base64,")));
        // The reloaded ticket shows the new photo.
        RepairPhotoCard* again = open(repair(kRepair));
        QVERIFY(again->photo());
        QVERIFY(QTest::qWaitFor([again] { return !again->photo()->image().isNull(); }, 3000));
        // 3000 by 2000 is brought down to 1280 wide; 2000 * 1280 / 3000 = 853.3, so 853 high.
        QCOMPARE(again->photo()->image().size(), QSize(1280, 853));
    }

    void removingAsksFirst()
    {
        setPhoto(dataUrl(halves(80, 60)));
        RepairPhotoCard* card = open(repair(kRepair));
        QVERIFY(card && card->removeButton());
        page_test::click(card->removeButton());
        QVERIFY(QTest::qWaitFor([this] { return root_->findChild<ConfirmDialogView*>() != nullptr; }, 2000));
        page_test::click(root_->findChild<ConfirmDialogView*>()->cancelButton());
        // Lets the traffic settle before counting, so a request sent in spite of the cancel would
        // be in the log.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_photo")), 0);
        QVERIFY(!storedPhoto().isEmpty());

        page_test::click(card->removeButton());
        // The visibility check passes over a dialog that is in the tree but hidden, such as one
        // left from the cancelled round.
        QVERIFY(QTest::qWaitFor(
            [this] {
                auto* d = root_->findChild<ConfirmDialogView*>();
                return d && d->isVisible();
            },
            2000));
        page_test::click(root_->findChild<ConfirmDialogView*>()->confirmButton());
        QVERIFY(QTest::qWaitFor([this] { return storedPhoto().isEmpty(); }, 3000));
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_photo")), 1);
        // The server stores the removal before the card has its reply, so the toast may come a
        // little later.
        QVERIFY(QTest::qWaitFor([] { return Toast::current(); }, 2000));
        QCOMPARE(Toast::current()->text(), tx(QStringLiteral("repair_photo.removed")));
    }

    void theViewerPansAndZooms()
    {
        setPhoto(dataUrl(halves(800, 600)));
        RepairPhotoCard* card = open(repair(kRepair), 900);
        QVERIFY(card && card->photo());
        page_test::click(card->photo());
        QVERIFY(QTest::qWaitFor([this] { return viewer() != nullptr; }, 2000));
        PhotoViewer* v = viewer();
        QVERIFY(QTest::qWaitFor([v] { return !v->view()->image().isNull(); }, 3000));
        QTest::qWait(200);
        PanZoomView* view = v->view();
        QCOMPARE(view->size(), root_->size());
        // Fitted: the whole picture, as wide as the window, centred.
        const QRectF fitted = view->imageRect();
        QCOMPARE(qRound(fitted.width()), view->width());
        // An 800 by 600 picture in a view 900 wide is drawn 675 high, with equal bands above and
        // below.
        QCOMPARE(qRound(fitted.height()), qRound(view->width() * 0.75));
        QCOMPARE(qRound(fitted.center().y()), view->height() / 2);

        // A point off the centre, since zooming about the middle would pass a centred check. In a
        // view 900 wide it is x = 225, a quarter of the picture. At zoom 2 the left edge must be
        // at -225, and (225 + 225) / 1800 is again 0.25; zooming about the middle would give 675 /
        // 1800 = 0.375.
        const QPointF at(view->width() * 0.25, view->height() / 2.0);
        // 240 is two notches of an ordinary wheel, at 120 each.
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QVERIFY(view->zoom() > 1.5);
        // The point under the pointer stayed where it was.
        const qreal before = (at.x() - fitted.left()) / fitted.width();
        const QRectF zoomed = view->imageRect();
        QVERIFY(qAbs((at.x() - zoomed.left()) / zoomed.width() - before) < 0.01);

        // Read after the wheel, which may shift the offset too. The picture now overhangs the
        // right side by far more than the 40 pixels dragged, so the limit on panning doesn't cut
        // the drag short.
        const QPointF offset = view->offset();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QTest::mouseMove(view, QPoint(360, 300));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(360, 300));
        QCOMPARE(view->offset().x(), offset.x() - 40);
        // Never panned away: at most to the picture's edge.
        view->panBy(QPointF(100000, 0));
        QCOMPARE(qRound(view->imageRect().left()), 0);
        QTest::mouseDClick(view, Qt::LeftButton);
        QCOMPARE(view->zoom(), 1.0);

        page_test::click(v->closeButton());
        // The viewer leaves the page's tree on closing, so v and view must not be used from here.
        QVERIFY(QTest::qWaitFor([this] { return viewer() == nullptr; }, 2000));
    }

    void pictures()
    {
        setPhoto(dataUrl(halves(1280, 853)));
        // The builder hands its page over by moving it out of root_, which leaves root_ null until
        // the next open(). A builder that can't get its page ready returns null.
        page_test::renderGallery(
            QStringLiteral("repair_photo_card"),
            [&]() -> std::unique_ptr<Navigator> {
                RepairPhotoCard* card = open(repair(kRepair));
                // Waits for the decoded picture, or the page would be drawn without it.
                if (!card || !QTest::qWaitFor([card] { return !card->photo()->image().isNull(); }, 3000))
                    return nullptr;
                return std::move(root_);
            },
            100);
        page_test::renderGallery(
            QStringLiteral("repair_photo_card_empty"),
            [&]() -> std::unique_ptr<Navigator> {
                Json r = repair(kRepair);
                // Emptied in this copy alone; the stored photo is still needed for the viewer's
                // gallery below.
                r["photo_url"] = "";
                return open(r) ? std::move(root_) : nullptr;
            },
            100);
        page_test::renderGallery(
            QStringLiteral("repair_photo_viewer"),
            [&]() -> std::unique_ptr<Navigator> {
                RepairPhotoCard* card = open(repair(kRepair), 900);
                if (!card)
                    return nullptr;
                // The viewer opens inside the same page, so moving root_ out carries it along.
                page_test::click(card->photo());
                if (!QTest::qWaitFor([this] { return viewer() && !viewer()->view()->image().isNull(); }, 3000))
                    return nullptr;
                return std::move(root_);
            },
            300);
    }
};

QTEST_MAIN(TstRepairPhotoCard)
#include "tst_repair_photo_card.moc"
