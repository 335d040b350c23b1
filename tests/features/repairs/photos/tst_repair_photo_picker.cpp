// The intake form's photo field offscreen, with a test file selector in place of the platform
// dialog: what a tap, a cancel and the close button hand to the form, what the row shows with and
// without a file, and its pictures in light, dark and right to left.
#include "core/platform/plugin_registry.h"
#include "core/state/owned_controller.h"
#include "core/state/translation.h"
#include "features/repairs/form/problem_step.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/photos/cover_image.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "features/repairs/photos/repair_photo_picker.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/card_host.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/nav/navigator.h"
#include "ui/theme/theme_service.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QtTest>

// The test plays the form: open() builds a field around held_, and what the field hands over is
// recorded in handed_, stored and given back through setFile(). A test that picks a file therefore
// sees the round trip, from the tap to the changed row.
class TstRepairPhotoPicker : public QObject {
    Q_OBJECT

    PluginRegistry registry_;
    ScriptedPicker picker_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Navigator> root_;
    QPointer<RepairPhotoPicker> field_;
    // What the form holds: the field gives its choices here and shows what it is given.
    std::optional<QString> held_;
    // Choices in the order they came; an entry without a value means the photo was cleared.
    QList<std::optional<QString>> handed_;

    QString image(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(200, 60, 40));
        const QString path = dir_->filePath(name);
        // The file format follows from the suffix in the name.
        if (!picture.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    RepairPhotoPicker* open(std::optional<QString> file)
    {
        // Set before the page is built, because the builder reads held_.
        held_ = std::move(file);
        root_ = page_test::hostCard(
            [this] {
                field_ = new RepairPhotoPicker(held_);
                connect(field_, &RepairPhotoPicker::changed, this, [this](const std::optional<QString>& f) {
                    handed_ << f;
                    held_ = f;
                    field_->setFile(f);
                });
                return field_.data();
            },
            QSize(520, 360));
        if (!root_)
            return nullptr;
        return field_;
    }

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
        dir_ = std::make_unique<QTemporaryDir>();
        picker_.answer.reset();
        picker_.calls = 0;
        handed_.clear();
    }
    void cleanup()
    {
        root_.reset();
        dir_.reset();
        // Picks are not uploaded in these tests, so the reduced copies are removed here.
        QDir(RepairPhoto::folder()).removeRecursively();
    }

    void aTapPicksAReducedPhotoForTheForm()
    {
        RepairPhotoPicker* field = open(std::nullopt);
        QVERIFY(field);
        QCOMPARE(field->hint()->text(), tx(QStringLiteral("repair_photo.hint")));
        QVERIFY(field->placeholder()->isVisible());
        QVERIFY(!field->clearButton()->isVisible());

        picker_.answer = image(QStringLiteral("big.png"), QSize(3000, 2000));
        page_test::click(field);
        // Reading and reducing the file may end after the click returns, so the hand-over is
        // waited for.
        QVERIFY(QTest::qWaitFor([this] { return handed_.size() == 1; }, 3000));
        QCOMPARE(picker_.calls, 1);
        QVERIFY(handed_.first().has_value());
        // The form gets a copy from the picker's own folder, not the path the user chose.
        QCOMPARE(QFileInfo(*handed_.first()).absolutePath(), QDir(RepairPhoto::folder()).absolutePath());
        // The height is 2000 * 1280 / 3000 = 853.3, rounded to 853.
        QCOMPARE(QImage(*handed_.first()).size(), QSize(1280, 853));
        QCOMPARE(field->hint()->text(), tx(QStringLiteral("repair_photo.change")));
        QVERIFY(field->thumbnail()->isVisible());
        QVERIFY(!field->thumbnail()->image().isNull());
        QVERIFY(field->clearButton()->isVisible());
    }

    void aCancelChangesNothing()
    {
        const QString kept = image(QStringLiteral("kept.png"), QSize(400, 300));
        RepairPhotoPicker* field = open(kept);
        QVERIFY(field);
        page_test::click(field);
        // A cancel gives no signal to wait for, so a fixed pause leaves time for a wrong one to
        // arrive.
        QTest::qWait(100);
        // Shows that the tap did open the picker, so the empty list below isn't due to a missed
        // click.
        QCOMPARE(picker_.calls, 1);
        QVERIFY(handed_.isEmpty());
        QCOMPARE(field->file(), std::optional<QString>(kept));
    }

    void theCloseButtonClearsWithoutOpeningThePicker()
    {
        RepairPhotoPicker* field = open(image(QStringLiteral("kept.png"), QSize(400, 300)));
        QVERIFY(field);
        QCOMPARE(field->hint()->text(), tx(QStringLiteral("repair_photo.change")));
        QCOMPARE(field->clearButton()->toolTip(), tx(QStringLiteral("repair_photo.remove")));
        // The button sits on the field, which is itself clickable, so its click must not also
        // count as a tap on the row.
        page_test::click(field->clearButton());
        QTest::qWait(50);
        QCOMPARE(picker_.calls, 0);
        QCOMPARE(handed_.size(), 1);
        QVERIFY(!handed_.first().has_value());
        QCOMPARE(field->hint()->text(), tx(QStringLiteral("repair_photo.hint")));
        QVERIFY(!field->clearButton()->isVisible());
    }

    void theProblemStepOfANewRepairHoldsTheField()
    {
        // A fixture of its own, since the form loads from the back office and the other tests here
        // need no sign-in.
        SignedInFixture f;
        f.setUp();
        QVERIFY(f.signIn(QStringLiteral("admin")));
        {
            // The block ends before tearDown(), and the step is declared after the form it refers
            // to, so the step goes first, then the form, then the back office.
            OwnedController<RepairFormController> form{RepairFormController::Args{}};
            RepairFormController* c = form.get();
            QVERIFY(QTest::qWaitFor([c] { return c->loaded.get(); }, 5000));
            ProblemStep step(*c);
            step.resize(520, 900);
            step.show();
            QVERIFY(QTest::qWaitForWindowExposed(&step));
            auto* field = step.findChild<RepairPhotoPicker*>();
            QVERIFY(field);
            picker_.answer = image(QStringLiteral("intake.png"), QSize(3000, 2000));
            page_test::click(field);
            QVERIFY(QTest::qWaitFor([c] { return c->photo.get().has_value(); }, 3000));
            QCOMPARE(QImage(*c->photo.get()).size(), QSize(1280, 853));
            QCOMPARE(field->file(), c->photo.get());
            // Clearing takes effect within the click, so the checks after it don't wait.
            page_test::click(field->clearButton());
            QVERIFY(!c->photo.get().has_value());
            QVERIFY(!field->file().has_value());
        }
        {
            // An edit takes no photo on this step.
            RepairFormController::Args edit;
            edit.id = 5001;
            edit.repair = Json{{"r_id", 5001}, {"problem", "Battery"}};
            OwnedController<RepairFormController> form{edit};
            RepairFormController* c = form.get();
            // Waiting for the load keeps the missing field from being just an early state. The
            // step isn't shown, as findChild also sees hidden children.
            QVERIFY(QTest::qWaitFor([c] { return c->loaded.get(); }, 5000));
            ProblemStep step(*c);
            QVERIFY(!step.findChild<RepairPhotoPicker*>());
        }
        f.tearDown();
    }

    void pictures()
    {
        for (const bool chosen : {false, true}) {
            page_test::renderGallery(
                QStringLiteral("repair_photo_picker_%1").arg(chosen ? "chosen" : "empty"),
                [&]() -> std::unique_ptr<Navigator> {
                    std::optional<QString> file;
                    // Painted again whenever the builder runs; the same name is simply
                    // overwritten. It must exist before open(), which gives the path to the field.
                    if (chosen)
                        file = image(QStringLiteral("shot.png"), QSize(640, 480));
                    // Moving root_ out gives the page to the gallery. A null result tells it that
                    // the page couldn't be built.
                    return open(file) ? std::move(root_) : nullptr;
                },
                80);
        }
    }
};

QTEST_MAIN(TstRepairPhotoPicker)
#include "tst_repair_photo_picker.moc"
