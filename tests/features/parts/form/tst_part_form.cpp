// The part form offscreen in a sheet of the root navigator, against the test back office over real
// HTTP: an edited part's specs shown, changed and stored, a picked photo shown while it uploads and
// sent reduced, "More details" with its chevron with and without motion, and the label sheet
// opening once the form has gone.
#include "core/platform/plugin_registry.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/form/part_form.h"
#include "features/parts/labels/label_sheet.h"
#include "features/parts/parts.h"
#include "features/repairs/repairs.h"
#include "features/store_card/widgets/spec_field.h"
#include "features/store_card/widgets/spec_picker.h"
#include "testing/backoffice/demo_shop.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/theme/motion.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Tells of every widget shown in the application while it lives.
class ShowSpy : public QObject {
public:
    // A filter on the application sees the events of all its objects in this thread, so the spy
    // notices a sheet that does not exist yet when it is installed. It needs a running
    // application.
    explicit ShowSpy(std::function<void(QObject*)> shown) : shown_(std::move(shown)) { qApp->installEventFilter(this); }
    ~ShowSpy() override { qApp->removeEventFilter(this); }

protected:
    // Returns false so that the event goes on to its receiver; the spy just listens. `watched`
    // need not be a widget, so the callback has to check the type.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> shown_;
};

} // namespace

// One signed-in session serves all the tests, so changes to the shop's data stay from one to the
// next. Each test opens its own form in a new root navigator, and cleanup removes that along with
// any overridden or held answers.
class TstPartForm : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // The registry is handed the picker's address and is itself set as the global instance, so
    // both must outlive the tests; cleanupTestCase takes the instance back out.
    PluginRegistry registry_;
    ScriptedPicker picker_;
    std::unique_ptr<Navigator> root_;

    // The branch's part `id` as the stock list hands it to the form.
    Json storedPart(int id)
    {
        for (const Json& p : DemoShop::listOf(bo_.shop().data(), "spare_parts")) {
            if (DemoShop::intOf(p, "part_id") == id) {
                // A copy, so that erasing the key leaves the shop's own record whole.
                Json out = p;
                out.erase("s_code");
                return out;
            }
        }
        // A null Json when the branch has no such part.
        return nullptr;
    }
    // With no `initial` the form is for a new part. Calling this again within a test replaces the
    // root, and the earlier form goes with it.
    PartForm* open(std::optional<Json> initial)
    {
        root_ = page_test::makeRoot(QStringLiteral("/home"), {}, nullptr, QSize(900, 1000));
        // The task is left to run by itself while the test looks for the form; waiting for it here
        // would leave nobody to fill the form in.
        detached(showPartForm(std::nullopt, std::move(initial)));
        PartForm* form = nullptr;
        if (!QTest::qWaitFor([&] { return (form = root_->findChild<PartForm*>()) != nullptr; }, 5000))
            return nullptr;
        // Opens "More details" so that the fields kept there can be seen and clicked.
        form->setMoreOpen(true);
        return bo_.settle() ? form : nullptr;
    }
    // Gives null when the chosen category has no such field, or when its metadata has not come
    // yet.
    static SpecField* specField(PartForm* form, const char* name)
    {
        return form->findChild<SpecField*>(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }
    void cleanupTestCase()
    {
        f_.tearDown();
        PluginRegistry::setInstance(nullptr);
    }
    void cleanup()
    {
        // The form goes first. Held requests are then released before settling, so that none is
        // still waiting for its answer.
        root_.reset();
        bo_.server().clearOverrides();
        bo_.server().releaseHeld();
        QVERIFY(bo_.settleWithTick());
    }

    void anEditedPartsSpecsAreShownChangedAndStored()
    {
        PartForm* form = open(storedPart(702));
        QVERIFY(form);
        auto* picker = form->findChild<SpecPicker*>();
        QVERIFY(picker && picker->isVisibleTo(form));
        // The stored "Size" of the "Screen" category, once the metadata has come.
        QTRY_VERIFY(specField(form, "spec_12"));
        // Chips are picked by position, not by category id: position 2 is the category with field
        // 12, and position 1 is the one whose id is sent as 3 below.
        QVERIFY(picker->categoryChips()[2]->isSelected());
        QCOMPARE(qobject_cast<QLineEdit*>(specField(form, "spec_12")->textField()->editor())->text(),
                 QStringLiteral("6.1 in"));
        click(picker->categoryChips()[1]);
        // Checked without a wait: the fields change during the click, as the metadata is already
        // there.
        QVERIFY(specField(form, "spec_7"));
        click(specField(form, "spec_7")->chips()[0]);
        click(form->saveButton());
        // The form leaves once its save has gone through, so its absence means that the logged
        // body can be read.
        QTRY_VERIFY(!root_->findChild<PartForm*>());
        const Json body = bo_.log().last(QStringLiteral("parts_edit")).body;
        QCOMPARE(body["spec_category"], Json(3));
        QCOMPARE(body["field_7"], Json("64 GB"));
        // The other category's value goes along.
        QCOMPARE(body["field_12"], Json("6.1 in"));
        // A field that was left unfilled is not sent at all.
        QVERIFY(!body.contains("field_8"));

        // The part is read from the shop's data again, so what shows now is what the server
        // stored, not what the first form remembered.
        form = open(storedPart(702));
        QVERIFY(form);
        QTRY_VERIFY(specField(form, "spec_7"));
        picker = form->findChild<SpecPicker*>();
        QVERIFY(picker->categoryChips()[1]->isSelected());
        QVERIFY(specField(form, "spec_7")->chips()[0]->isSelected());
    }

    void aPickedPhotoShowsWhileItUploads()
    {
        QTemporaryDir dir;
        // The long side is brought down to 1000, a third of 3000; 2000 / 3 = 666.67 rounds to the
        // 667 expected below.
        QImage big(3000, 2000, QImage::Format_RGB32);
        big.fill(QColor(220, 30, 30));
        const QString path = dir.filePath(QStringLiteral("big.png"));
        QVERIFY(big.save(path));
        picker_.answer = path;
        PartForm* form = open(std::nullopt);
        QVERIFY(form);
        auto* preview = form->findChild<QWidget*>(QStringLiteral("partPhotoPreview"));
        QVERIFY(preview);
        // Grabs the preview anew on each call, so it tells what is painted at that moment.
        const auto centre = [preview] {
            return preview->grab().toImage().pixelColor(preview->width() / 2, preview->height() / 2);
        };
        // The photo's red is 220, so a value below 200 beforehand proves that the empty preview
        // cannot pass for it.
        QVERIFY(centre().red() < 200);
        // Held before the click, which keeps the upload unfinished for as long as the checks below
        // need.
        bo_.server().holdForLater(QStringLiteral("upload_image"));
        click(form->findChild<AppButton*>(QStringLiteral("partPhoto")));
        QTRY_COMPARE(bo_.server().heldCount(), 1);
        QVERIFY(form->controller()->uploading.get());
        // The server has not answered yet, so the picture can have come just from the chosen file.
        QCOMPARE(centre(), QColor(220, 30, 30));
        const HttpRequest sent = bo_.log().last(QStringLiteral("upload_image"));
        QCOMPARE(sent.files.size(), 1);
        QCOMPARE(QImage::fromData(sent.files[0].data).size(), QSize(1000, 667));
        bo_.server().releaseHeld();
        QTRY_VERIFY(!form->controller()->uploading.get());
        QVERIFY(form->controller()->imagePath.get().startsWith(QStringLiteral("uploads/products/")));
        // The preview must look the same after the answer, when the form has a stored path in
        // place of a running upload.
        QCOMPARE(centre(), QColor(220, 30, 30));
    }

    void moreDetailsOpensWithItsChevron_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::newRow("motion on") << true;
        QTest::newRow("reduced motion") << false;
    }
    void moreDetailsOpensWithItsChevron()
    {
        QFETCH(bool, motion);
        PartForm* form = open(std::nullopt);
        QVERIFY(form);
        form->setMoreOpen(false);
        QVERIFY(!form->moreBlock()->isVisible());
        QCOMPARE(form->moreTurn(), 0.0);
        Motion::setReduceMotionProvider([motion] { return !motion; });
        // A failing check returns from the test at once; the guard puts the usual look and motion
        // setting back in that case too.
        const auto restore = qScopeGuard([] { page_test::setUpLook(false); });
        click(form->findChild<QWidget*>(QStringLiteral("partMore")));
        QVERIFY(form->moreOpen());
        QVERIFY(form->moreBlock()->isVisible());
        // Without motion the chevron points up at once; with it, it turns there.
        QCOMPARE(form->moreTurn() < 1.0, motion);
        QTRY_COMPARE(form->moreTurn(), 1.0);
        // The block's height limit is lifted again after opening, so that its content can grow
        // later without being cut off.
        QTRY_COMPARE(form->moreBlock()->maximumHeight(), QWIDGETSIZE_MAX);
        click(form->findChild<QWidget*>(QStringLiteral("partMore")));
        // With motion the block stays visible while it closes and is hidden at the end; without
        // motion it is already hidden when the click returns.
        QCOMPARE(form->moreBlock()->isVisible(), motion);
        QTRY_VERIFY(!form->moreBlock()->isVisible());
        QTRY_COMPARE(form->moreTurn(), 0.0);
    }

    void theLabelSheetOpensOnceTheFormHasGone()
    {
        PartForm* form = open(std::nullopt);
        QVERIFY(form);
        QTest::keyClicks(form->nameField()->editor(), QStringLiteral("Label cable"));
        // What happens, in order: the form goes, the label sheet shows.
        QStringList order;
        connect(form, &QObject::destroyed, this, [&order] { order << QStringLiteral("form gone"); });
        ShowSpy spy([&order](QObject* shown) {
            // A sheet may get more than one show event, so just the first is noted; a second entry
            // would spoil the exact comparison below.
            if (qobject_cast<LabelSheet*>(shown) && !order.contains(QStringLiteral("sheet shown")))
                order << QStringLiteral("sheet shown");
        });
        click(form->findChild<AppButton*>(QStringLiteral("partSaveLabel")));
        // Both entries must be there in this order. A sheet shown while the form still lived would
        // be listed first, and the retry could not mend that.
        QTRY_COMPARE(order, (QStringList{QStringLiteral("form gone"), QStringLiteral("sheet shown")}));
        LabelSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = root_->findChild<LabelSheet*>()));
        // The name typed into the form has reached the sheet, so the labels are for the part just
        // saved.
        QCOMPARE(sheet->controller()->parts().first().name, QStringLiteral("Label cable"));
    }
};

QTEST_MAIN(TstPartForm)
#include "tst_part_form.moc"
