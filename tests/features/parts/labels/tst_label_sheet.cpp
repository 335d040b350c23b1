// The label sheet offscreen: its chips, rows and buttons as the options and copies stand, the step
// buttons at their bounds, printing and sharing with the sheet left open, a language switch that
// keeps every choice and changes every text, a short and a narrow window, and its pictures in
// light, dark and right to left.
#include "core/platform/plugin_registry.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/parts/labels/label_copies_row.h"
#include "features/parts/labels/label_sheet.h"
#include "features/parts/parts.h"
#include "tests/support/pdf_file_printing.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/paint/text_line.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// The first two parts differ on purpose: one has a Latin name, a numeric price and a stock of 6;
// the other an Arabic name, a price given as text and a stock of 800, above the 500 copies
// allowed. A larger n adds plain parts without a price: someParts(9) adds seven, with ids 802 to
// 808. The final mid() cuts the list when n is below 2.
QList<Json> someParts(int n = 2)
{
    QList<Json> parts{{{"part_id", 701},
                       {"part_name", "iPhone 11 battery"},
                       {"part_barcode", "4006381333931"},
                       {"unit_price", 950},
                       {"quantity", 6}},
                      {{"part_id", 703},
                       {"part_name", "شاشة سامسونج A52"},
                       {"part_barcode", "A52-SCR"},
                       {"unit_price", "1200"},
                       {"quantity", 800}}};
    for (int i = 2; i < n; ++i)
        parts.append(Json{{"part_id", 800 + i},
                          {"part_name", "Screw set " + std::to_string(i)},
                          {"part_barcode", "SC-" + std::to_string(i)},
                          {"quantity", i}});
    return parts.mid(0, n);
}

QStringList textsOf(const QList<ChoiceChip*>& chips)
{
    QStringList out;
    for (const ChoiceChip* chip : chips)
        out << chip->text();
    return out;
}

// Gives object names and not texts, so the result can be compared in the same way before and after
// a language switch.
QStringList chosen(const QList<ChoiceChip*>& chips)
{
    QStringList out;
    for (const ChoiceChip* chip : chips)
        if (chip->isSelected())
            out << chip->objectName();
    return out;
}

// The columns of `w` painted in another colour than its first pixel: where its text stands.
std::pair<int, int> inkColumns(QWidget* w)
{
    const QImage image = w->grab().toImage();
    // The top left pixel stands for the background, so the text must not reach that corner.
    const QRgb ground = image.pixel(0, 0);
    // Both bounds start outside the picture, so the first inked pixel replaces them. With no ink
    // at all they come back as they are: {width, -1}.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

// Each test opens the sheet on a real Navigator held in root_ and works it through clicks, reading
// the result from the widgets, from the controller, or from the recording print and share plugins.
// closed_ turns true when showLabelSheet() returns, which is how a test tells a sheet still open
// from one that was closed. The plugins are registered once for all tests, so init() empties what
// they recorded.
class TstLabelSheet : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    std::unique_ptr<Navigator> root_;
    PluginRegistry registry_;
    PdfFilePrinting printing_;
    RecordingShare share_;
    QTemporaryDir dir_;
    // Shared with the coroutine that waits for the sheet. It holds its own reference and can still
    // set the flag after the test has moved on to a new one.
    std::shared_ptr<bool> closed_;

    // Static, so that the gallery can build its own roots without touching the members. Without a
    // closed flag the end of the sheet is simply not recorded.
    static std::unique_ptr<Navigator> shownOn(QSize size, QList<Json> parts, Json settings,
                                              std::shared_ptr<bool> closed = {})
    {
        auto root = page_test::makeRoot(QStringLiteral("/home"), {}, nullptr, size);
        // Everything is passed as a parameter and nothing captured. A coroutine keeps its
        // parameters in its own frame, but captures live in the lambda object, which is gone after
        // this statement while the sheet is still open.
        detached([](QList<Json> p, Json s, std::shared_ptr<bool> done) -> QCoro::Task<> {
            // Resumes only when the sheet has closed, so the line after it marks that moment.
            co_await showLabelSheet(std::move(p), std::move(s));
            if (done)
                *done = true;
        }(std::move(parts), std::move(settings), std::move(closed)));
        return root;
    }

    // Looked up anew at each call, so it gives null before the sheet is built and again once it
    // has gone. A pointer kept from open() could not tell that.
    LabelSheet* sheet() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        return top ? top->findChild<LabelSheet*>() : nullptr;
    }

    // The sheet may not be there yet when shownOn() returns, so this waits for it up to three
    // seconds. On a timeout it returns null, which callers check first. The default window is
    // large enough to show two parts without scrolling.
    LabelSheet* open(QList<Json> parts, Json settings = Json::object(), QSize size = QSize(900, 820))
    {
        closed_ = std::make_shared<bool>(false);
        root_ = shownOn(size, std::move(parts), std::move(settings), closed_);
        return QTest::qWaitFor([this] { return sheet() != nullptr; }, 3000) ? sheet() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // Registered under the plugin interfaces, so the sheet finds these recorders where it
        // would otherwise find the platform's own printing and sharing.
        registry_.add<PrintingPlugin>(&printing_);
        registry_.add<SharePlugin>(&share_);
        PluginRegistry::setInstance(&registry_);
    }
    // The global instance points at a member of this object, so it has to be cleared before the
    // object goes.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        printing_.path = dir_.filePath(QStringLiteral("printed.pdf"));
        printing_.jobs.clear();
        share_.files.clear();
        share_.answer = SharePlugin::Status::Saved;
    }
    void cleanup()
    {
        // The window goes first, and the sheet with it, so that nothing on screen is still using
        // the session when the fixture is taken down.
        root_.reset();
        QVERIFY(f_.bo().settleWithTick());
        f_.tearDown();
    }

    void theSheetShowsTheChoices()
    {
        // Only the paper and the internal code are given. Shop name and price are missing from the
        // settings and must therefore start on, which is why all three line chips are expected as
        // chosen below.
        LabelSheet* s = open(someParts(), {{"paper", "roll_58"}, {"show_sku", 1}});
        QVERIFY(s);
        QCOMPARE(textsOf(s->paperChips()),
                 QStringList({"Label 40 × 30 mm", "Label 50 × 25 mm", "Label 50 × 30 mm", "Label 58 × 40 mm",
                              "Label 60 × 40 mm", "Thermal roll 58 mm", "Thermal roll 80 mm", "A4 sheet (24 labels)"}));
        QCOMPARE(chosen(s->paperChips()), QStringList{QStringLiteral("roll_58")});
        QCOMPARE(textsOf(s->lineChips()), QStringList({"Shop name", "Price", "Internal code"}));
        for (const ChoiceChip* chip : s->lineChips())
            QCOMPARE(chip->kind(), ChoiceChip::Kind::filter);
        QCOMPARE(chosen(s->lineChips()), QStringList({"show_store", "show_price", "show_sku"}));
        QCOMPARE(s->rows().size(), 2);
        QCOMPARE(s->rows()[1]->nameLine()->text(), QStringLiteral("شاشة سامسونج A52"));
        QCOMPARE(s->rows()[1]->barcodeLine()->text(), QStringLiteral("A52-SCR"));
        QCOMPARE(s->rows()[0]->countLine()->text(), QStringLiteral("1"));
        // Every part starts at one copy, so two parts make a total of 2.
        QCOMPARE(s->printButton()->label(), QStringLiteral("Print (2)"));
        // A sheet the window has room for is as tall as all it holds: nothing to scroll.
        QTRY_VERIFY(s->isVisible() && s->height() > s->scrollArea()->height());
        QCOMPARE(s->scrollArea()->verticalScrollBar()->maximum(), 0);

        // Paper is a single choice: choosing A4 also clears the roll chosen before.
        click(s->paperChips().constLast());
        QCOMPARE(chosen(s->paperChips()), QStringList{QStringLiteral("a4")});
        QCOMPARE(s->controller()->options.get().paper, QStringLiteral("a4"));
        // Line chips switch one by one: Price goes off while the other two stay on.
        click(s->lineChips()[1]);
        QCOMPARE(chosen(s->lineChips()), QStringList({"show_store", "show_sku"}));
        QVERIFY(!s->controller()->options.get().showPrice);
    }

    void theStepButtonsFollowTheBounds()
    {
        LabelSheet* s = open(someParts());
        QVERIFY(s);
        LabelCopiesRow* first = s->rows()[0];
        QVERIFY(first->minusButton()->isEnabled());
        // From 1 to 0 on the first part, which leaves the second part's single label: "Print (1)".
        click(first->minusButton());
        QCOMPARE(first->countLine()->text(), QStringLiteral("0"));
        QVERIFY(!first->minusButton()->isEnabled());
        QCOMPARE(s->printButton()->label(), QStringLiteral("Print (1)"));

        // Set through the controller to stand one step below the limit, so a single click reaches
        // 500. The row has to follow a change it did not make itself.
        s->controller()->setCopies(703, 499);
        LabelCopiesRow* second = s->rows()[1];
        QVERIFY(second->plusButton()->isEnabled());
        click(second->plusButton());
        QCOMPARE(second->countLine()->text(), QStringLiteral("500"));
        QVERIFY(!second->plusButton()->isEnabled());
        // A click on a disabled button must change nothing. The controller is asked, because the
        // count shown could stay at 500 while the number behind it grew.
        click(second->plusButton());
        QCOMPARE(s->controller()->copiesOf(703), 500);

        // Nothing to print: print and share take no tap.
        s->controller()->setCopies(703, 0);
        // The first part is already at 0 from the clicks above, so the total is now 0.
        QVERIFY(!s->printButton()->isInteractive());
        QVERIFY(!s->shareButton()->isInteractive());
        click(s->printButton());
        click(s->shareButton());
        QVERIFY(printing_.jobs.isEmpty());
        QVERIFY(share_.files.isEmpty());

        // The stock of 6 is taken as it is and the stock of 800 is cut to 500, which makes 506. A
        // total above 0 also wakes the print button again.
        click(s->matchStockButton());
        QCOMPARE(first->countLine()->text(), QStringLiteral("6"));
        QCOMPARE(second->countLine()->text(), QStringLiteral("500"));
        QCOMPARE(s->printButton()->label(), QStringLiteral("Print (506)"));
        QVERIFY(s->printButton()->isInteractive());
    }

    void printingAndSharingLeaveTheSheetOpen()
    {
        LabelSheet* s = open(someParts());
        QVERIFY(s);
        click(s->printButton());
        // Compared without waiting: with the recording plugins the job has been made by the time
        // the click returns.
        QCOMPARE(printing_.jobs, QStringList{QStringLiteral("tolvaren_labels")});
        click(s->shareButton());
        QCOMPARE(share_.files.size(), 1);
        QCOMPARE(share_.files[0].name, QStringLiteral("tolvaren_labels.pdf"));
        QTest::qWait(50); // a pause: a sheet that closed by itself would be gone by now
        // The same pointer, so the sheet is the one first opened and not another put in its place.
        QCOMPARE(sheet(), s);
        QVERIFY(!*closed_);
        QVERIFY(s->shareButton()->isInteractive());
        click(s->closeButton());
        // Closing lets showLabelSheet() return, and the coroutine in shownOn() then sets the flag.
        QTRY_VERIFY(*closed_);
    }

    void aLanguageSwitchKeepsTheChoices()
    {
        LabelSheet* s = open(someParts());
        QVERIFY(s);
        // Paper, line and copies are all moved off their defaults, so that a sheet rebuilt from
        // scratch would show. Two clicks take the first part from 1 to 3, and with the second
        // part's one label the total is 4.
        click(s->paperChips()[4]);
        click(s->lineChips()[2]);
        click(s->rows()[0]->plusButton());
        click(s->rows()[0]->plusButton());
        QCOMPARE(s->printButton()->label(), QStringLiteral("Print (4)"));

        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(s->printButton()->label(), QStringLiteral("طباعة (4)"));
        QCOMPARE(s->paperChips()[4]->text(), QStringLiteral("ملصق 60 × 40 مم"));
        QCOMPARE(s->paperChips()[7]->text(), QStringLiteral("ورقة A4 (24 ملصقًا)"));
        QCOMPARE(textsOf(s->lineChips()), QStringList({"اسم المحل", "السعر", "الرمز الداخلي"}));
        QCOMPARE(s->shareButton()->label(), QStringLiteral("مشاركة PDF"));
        QCOMPARE(s->closeButton()->text(), tx(QStringLiteral("common.close")));
        // The comparison above would also pass if the text had stayed English on both sides; this
        // one rules that out.
        QVERIFY(s->closeButton()->text() != QStringLiteral("Close"));
        // The headings are looked for by their text among all the TextLine children of the sheet.
        const QStringList texts = [&] {
            QStringList all;
            for (const TextLine* line : s->findChildren<TextLine*>())
                all << line->text();
            return all;
        }();
        for (const char* text : {"ملصقات الباركود", "الورق", "عدد الملصقات"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QCOMPARE(s->matchStockButton()->text(), QStringLiteral("حسب المخزون"));

        // The barcode reads left to right under the name, which now stands at the right.
        TextLine* code = s->rows()[0]->barcodeLine();
        // The leftmost ink lies past the middle, so the whole code stands in the right half. After
        // the switch back, the rightmost ink must lie before the middle.
        QTRY_VERIFY(inkColumns(code).first > code->width() / 2);

        // Every choice as it was.
        QCOMPARE(chosen(s->paperChips()), QStringList{QStringLiteral("label_60x40")});
        QCOMPARE(chosen(s->lineChips()), QStringList({"show_store", "show_price", "show_sku"}));
        QCOMPARE(s->rows()[0]->countLine()->text(), QStringLiteral("3"));
        QCOMPARE(s->controller()->total(), 4);
        // The language is shared by the whole process, so going back to English also restores it
        // for the tests that follow.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QTRY_COMPARE(s->printButton()->label(), QStringLiteral("Print (4)"));
        QTRY_VERIFY(inkColumns(code).second < code->width() / 2);
    }

    void aShortOrNarrowWindowKeepsEverythingReachable_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("short") << QSize(1280, 560);
        QTest::newRow("narrow") << QSize(380, 720);
    }
    void aShortOrNarrowWindowKeepsEverythingReachable()
    {
        QFETCH(QSize, window);
        // Nine parts make the rows too tall for either window, so there is something to scroll.
        LabelSheet* s = open(someParts(9), Json::object(), window);
        QVERIFY(s);
        QTRY_VERIFY(s->scrollArea()->verticalScrollBar()->maximum() > 0);
        // Measured in the window's coordinates and before any scrolling: each of the three buttons
        // must be in full view from the start.
        const QRect shown = root_->rect();
        for (QWidget* action : QList<QWidget*>{s->printButton(), s->shareButton(), s->closeButton()}) {
            const QRect at(action->mapTo(root_.get(), QPoint(0, 0)), action->size());
            QVERIFY2(shown.contains(at), qPrintable(action->objectName()));
        }
        // The chips wrap inside the sheet rather than run past its side.
        for (const ChoiceChip* chip : s->paperChips() + s->lineChips()) {
            const QRect at(chip->mapTo(s, QPoint(0, 0)), chip->size());
            // QRect::right() is the last column inside the rectangle, so it must stay below the
            // width. Only the sides are checked, since a chip may be scrolled up or down.
            QVERIFY2(at.left() >= 0 && at.right() < s->width(), qPrintable(chip->objectName()));
        }
        // The last row is reached by scrolling.
        QScrollBar* bar = s->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        LabelCopiesRow* last = s->rows().constLast();
        // Measured against the viewport, because at the end of the scroll range the whole last row
        // must be visible, not just part of it.
        const QRect lastAt(last->mapTo(s->scrollArea()->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(s->scrollArea()->viewport()->rect().contains(lastAt));
    }

    // Each picture is given a function that builds a fresh window, not a window already open. The
    // first has room for its three parts, while the second puts six into a small window.
    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("label_sheet"),
            [] {
                return shownOn(QSize(900, 820), someParts(3), {{"paper", "label_58x40"}, {"show_sku", true}});
            },
            400);
        page_test::renderGallery(
            QStringLiteral("label_sheet_short"), [] { return shownOn(QSize(420, 560), someParts(6), {}); }, 400);
    }
};

QTEST_MAIN(TstLabelSheet)
#include "tst_label_sheet.moc"
