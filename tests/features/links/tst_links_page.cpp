// The links page, its menu, the link form and the suggestions sheet on a real root navigator
// against the test back office: the tile columns, the chips and their counts, the search, the
// favicons asked of the favicon service, the header's suggestion button, the menu's rows by
// whether a link may be changed, the confirmed delete, the suggestions' ticks, the form's
// required address, a language switch in place, and the pictures.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/links/link_form.h"
#include "features/links/link_menu.h"
#include "features/links/link_tile.h"
#include "features/links/links_page.h"
#include "features/links/links_routes.h"
#include "features/links/presets_sheet.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/state_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest/QtTest>

using page_test::click;

namespace {

const QString kLinks = QStringLiteral("links");
// Compared with the path alone. The favicon test points the setting at the test back office, so
// icon requests land in the same log as the API calls.
const QString kFavicons = QStringLiteral("/s2/favicons");

// Sorted because the order in which tiles ask for their icons is not fixed. Repeated domains are
// kept, and a caller that wants each one once removes them itself.
QStringList faviconDomains(BackofficeFixture& bo)
{
    QStringList out;
    for (const HttpRequest& r : bo.log().all()) {
        if (r.path == kFavicons)
            out << DemoShop::textOf(r.query, "domain");
    }
    out.sort();
    return out;
}

// Loads of the same endpoint are skipped, so an empty list means that nothing was written.
QList<Json> postsOf(BackofficeFixture& bo)
{
    QList<Json> out;
    for (const HttpRequest& r : bo.log().of(kLinks)) {
        if (r.method == "POST")
            out << r.body;
    }
    return out;
}

} // namespace

// Each test prepares the shop's data or the environment first, signs in, and then calls open(),
// because the page loads its links as soon as it is shown. root_ owns the window, and with it the
// page and the sheets, so pointers to those are valid only as long as root_ keeps the same
// navigator.
class TstLinksPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    LinksPage* open(int width = 1100, int height = 760)
    {
        // The section is shown in a root navigator of its own, without the shell. Menus, sheets
        // and dialogs open inside it too, which is why the helpers below search from root_.
        root_ = page_test::showSection(LinksRoutes::sectionRoutes(), QString::fromLatin1(LinksRoutes::kLinks), nullptr,
                                       QSize(width, height));
        auto* page = qobject_cast<LinksPage*>(root_->currentPage());
        // The window must be exposed before sizes and clicks mean anything, the links must be
        // loaded, and the log must be quiet so that counting requests gives a steady number. Any
        // of these failing gives null.
        if (!page || !QTest::qWaitForWindowExposed(root_.get())
            || !QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }

    template <class T>
    T* waitFor()
    {
        // Finds the first widget of the type anywhere under the root, even one that is on its way
        // out. A test that opens the same overlay twice has to wait for the first to disappear
        // before calling this again.
        if (!QTest::qWaitFor([this] { return root_->findChild<T*>() != nullptr; }, 3000))
            return nullptr;
        return root_->findChild<T*>();
    }

    bool closeSheet(QWidget* inside)
    {
        // Any widget inside the sheet will do for closing it. Closing alone is not enough: the
        // sheet may remain for a while, so the result is true only once none of the three kinds is
        // found.
        return inside && AppOverlay::close(inside) && QTest::qWaitFor([this] { return !openSheet(); }, 3000);
    }

    bool openSheet() const
    {
        return root_->findChild<LinkForm*>() || root_->findChild<PresetsSheet*>() || root_->findChild<LinkMenu*>();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        // The favicon test removes the variable on its last line, which a failed check skips; this
        // keeps such a leftover out of the next test.
        qunsetenv("TOLVAREN_FAVICON_BASE");
    }

    void cleanup()
    {
        (void)bo_.settleWithTick();
        // The window goes first, so that no page or controller is left using the scoped data or
        // the back office when the next two lines end them.
        root_.reset();
        Scoped::clear();
        f_.tearDown();
        // Tests that switch to Arabic go back by themselves, but not when they fail in between.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    // Each limit is tested with the last width below it and the first one on it: 559 gives one
    // column and 560 two, 899 still two and 900 three.
    void tileColumnsFollowTheSectionWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("559") << 559 << 1;
        QTest::newRow("560") << 560 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
    }
    void tileColumnsFollowTheSectionWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open(1280);
        QVERIFY(page);
        // The pinned section holds two tiles; the official one two as well.
        TileGrid* grid = page->grids().value(1);
        // value(1) gives null when there is no second grid, so the test stops here instead of
        // crashing. Two tiles are needed to measure the distance between neighbours.
        QVERIFY(grid && grid->count() == 2);
        // The grid is forced to the width under test, independent of the window, and the short
        // wait lets the new layout happen.
        grid->setFixedWidth(width);
        QTest::qWait(20);
        QCOMPARE(grid->columns(), columns);
        // The gaps between the columns are taken off first and the rest is shared equally; three
        // columns have two gaps. Tiles sit on whole pixels, so a difference of up to one pixel is
        // accepted.
        const qreal cell = (width - LinksPage::kTileGap * (columns - 1)) / qreal(columns);
        QVERIFY(qAbs(grid->tile(0)->width() - cell) <= 1);
        // QRect's right() is the last pixel inside the tile, hence the extra 1: a tile at 0 with a
        // width of 100 has right() 99, and its neighbour at 100 plus the gap leaves exactly the
        // gap. In a single column the same is measured downwards.
        if (columns > 1)
            QCOMPARE(grid->tile(1)->x() - grid->tile(0)->geometry().right() - 1, LinksPage::kTileGap);
        else
            QCOMPARE(grid->tile(1)->y() - grid->tile(0)->geometry().bottom() - 1, LinksPage::kTileGap);
    }

    void chipsSectionsAndSearch()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->headings(), QStringList({"Pinned", "Official sites", "Firmware & flash", "Schematics & fixes",
                                                "Tools & software", "Groups", "Suppliers & wholesale", "Other"}));
        // Index 0 is the pinned section when it is shown. Links 1 and 3 appear there and again
        // under their own categories.
        QCOMPARE(page->tileIds(0), QList<int>({1, 3}));
        QCOMPARE(page->tileIds(7), QList<int>({9}));
        // The link of an unknown category shows under "Other", which has no chip.
        PillTabs<QString>* chips = page->chips();
        // One pill for everything and one for each of the six categories.
        QCOMPARE(chips->pillCount(), 7);
        QCOMPARE(chips->pillLabel(0), QStringLiteral("All (9)"));
        QCOMPARE(chips->pillLabel(1), QStringLiteral("Official sites (2)"));
        QCOMPARE(chips->pillLabel(6), QStringLiteral("Suppliers & wholesale (1)"));
        QCOMPARE(chips->selectedIndex(), 0);

        // A category hides the pinned section; its chip again shows everything.
        Q_EMIT chips->pillTapped(2);
        // Pill 2 is the firmware category, after "All" and the official sites. The signal is
        // emitted directly, so the test does not depend on where the pill lies on the screen.
        QCOMPARE(chips->selectedIndex(), 2);
        QCOMPARE(page->headings(), QStringList({"Firmware & flash"}));
        Q_EMIT chips->pillTapped(2);
        QCOMPARE(chips->selectedIndex(), 0);
        QCOMPARE(page->headings().value(0), QStringLiteral("Pinned"));

        // Typing filters at once; a search hides the pinned section too.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("sam"));
        // Checked without waiting: the list is filtered while typing, with no delay and no
        // request.
        QCOMPARE(page->headings(), QStringList({"Official sites", "Firmware & flash"}));
        // Added to what is already in the field, so the search is now "samzzz", which fits no
        // link. The page then shows its view for no matches, while the pills keep their full
        // counts.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("zzz"));
        QVERIFY(page->headings().isEmpty());
        QVERIFY(page->nothingShown());
        QCOMPARE(chips->pillCount(), 7);
        QCOMPARE(chips->pillLabel(1), QStringLiteral("Official sites (2)"));
        // Choosing, typing and clearing have all worked on the list from the first load.
        QCOMPARE(bo_.log().of(kLinks).size(), 1);
    }

    void faviconsComeFromTheSetting_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("set") << true;
        QTest::newRow("empty") << false;
    }
    void faviconsComeFromTheSetting()
    {
        QFETCH(bool, set);
        // Must be set before the page is built. The second case sets the variable to an empty
        // value, which is not the same as leaving it unset.
        qputenv("TOLVAREN_FAVICON_BASE", set ? bo_.baseUrl().toString().toUtf8() : QByteArray());
        // A link without a host, and one of no listed service.
        Json& items = bo_.shop().data()["links"]["items"];
        // The items lie in the order of their ids from 1, so index 5 is link 6 and index 1 is link
        // 2. They are changed before the sign-in, so the page's first load already brings them.
        items[5]["host"] = "";
        items[1]["host"] = "example.com";
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        // Six of the nine links ask for an icon: link 6 has no host, and links 7 and 8 belong to
        // services with their own icons. The list is sorted, as the log helper sorts its result.
        const QStringList expected{"example.com",       "forum.example.org", "ifixit.com",
                                   "parts.example.com", "samfw.com",         "samsung.com"};
        if (set) {
            // A pinned link's tiles both ask, until the first answer is held.
            const auto distinct = [this] {
                QStringList domains = faviconDomains(bo_);
                domains.removeDuplicates();
                return domains;
            };
            // Each tile asks on its own and the requests arrive one by one, so the full set is
            // waited for.
            QTRY_COMPARE(distinct(), expected);
            for (const HttpRequest& r : bo_.log().all()) {
                if (r.path == kFavicons)
                    QCOMPARE(DemoShop::textOf(r.query, "sz"), QStringLiteral("64"));
            }
            // The request being logged does not yet mean the picture is there, so the badge is
            // waited for separately.
            QTRY_VERIFY(page->tile(2)->badge()->showsFavicon());
        } else {
            // An absent request can be checked only after the page has had time to make one.
            QVERIFY(bo_.settle());
            QVERIFY(faviconDomains(bo_).isEmpty());
            QVERIFY(!page->tile(2)->badge()->showsFavicon());
        }
        // The generic icon for the link without a host; the services' own icons, never a favicon.
        QCOMPARE(page->tile(6)->badge()->iconLabel()->icon(), AppIcons::link);
        // An empty address means the badge has nothing to ask for, whether or not the setting is
        // filled.
        QVERIFY(page->tile(6)->badge()->faviconUrl().isEmpty());
        QCOMPARE(page->tile(7)->badge()->iconLabel()->icon(), AppIcons::telegramLogo);
        QVERIFY(page->tile(7)->badge()->faviconUrl().isEmpty());
        QCOMPARE(page->tile(8)->badge()->iconLabel()->icon(), AppIcons::youtubeLogo);
        qunsetenv("TOLVAREN_FAVICON_BASE");
    }

    // The rows depend on the right to change the link, not on the role alone: the admin may change
    // a link added by someone else, the cashier only their own. An empty pin label stands for a
    // menu without that row.
    void menuRowsFollowWhetherTheLinkMayChange_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("pinLabel");
        const QStringList all{"open", "copy", "pin", "edit", "delete"};
        QTest::newRow("admin, pinned") << "admin" << 1 << all << "Unpin";
        QTest::newRow("admin, another's") << "admin" << 9 << all << "Pin to top";
        QTest::newRow("cashier, own") << "cashier" << 9 << all << "Pin to top";
        QTest::newRow("cashier, not own") << "cashier" << 1 << QStringList{"open", "copy"} << "";
    }
    void menuRowsFollowWhetherTheLinkMayChange()
    {
        QFETCH(QString, role);
        QFETCH(int, id);
        QFETCH(QStringList, actions);
        QFETCH(QString, pinLabel);
        QVERIFY(f_.signIn(role));
        LinksPage* page = open();
        QVERIFY(page);
        // The more button opens the menu, as the long press does.
        click(page->tile(id)->moreButton());
        auto* menu = waitFor<LinkMenu>();
        QVERIFY(menu);
        QCOMPARE(menu->titleLine()->text(), page->tile(id)->titleLine()->text());
        // The order of the rows is compared too, not only which of them are there.
        QCOMPARE(menu->actions(), actions);
        if (!pinLabel.isEmpty()) {
            // Rows are found by an object name made of "row." and the action, so the lookup does
            // not depend on the language.
            auto* row = menu->findChild<QWidget*>(QStringLiteral("row.pin"));
            QVERIFY(row);
            QCOMPARE(row->findChildren<TextLine*>().value(0)->text(), pinLabel);
        }
        // Copy: the address on the clipboard, the sheet closed.
        click(menu->findChild<QWidget*>(QStringLiteral("row.copy")));
        QTRY_VERIFY(!root_->findChild<LinkMenu*>());
        // The expected address is read from the shop's data, where the link with this id lies at
        // id - 1. Copying is done on this side alone, so no request may follow it.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 DemoShop::textOf(bo_.shop().data()["links"]["items"][id - 1], "url"));
        QVERIFY(postsOf(bo_).isEmpty());
    }

    void deleteAsksFirst()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        // Built by hand with just the id and the right to change it; the menu itself is not
        // opened, its action is run directly.
        LinkItem link;
        link.id = 4;
        link.canEdit = true;
        detached(page->runMenuAction(link, QString::fromLatin1(LinkMenu::kDelete)));
        auto* dialog = waitFor<ConfirmDialogView>();
        QVERIFY(dialog);
        // Closing with false is the answer "no". The first round shows that the question really
        // guards the delete, since nothing is posted.
        QVERIFY(AppOverlay::close(dialog, false));
        // The old dialog has to be gone before the second round, or waitFor() could find it
        // instead of the new one.
        QTRY_VERIFY(!root_->findChild<ConfirmDialogView*>());
        QVERIFY(bo_.settle());
        QVERIFY(postsOf(bo_).isEmpty());

        detached(page->runMenuAction(link, QString::fromLatin1(LinkMenu::kDelete)));
        dialog = waitFor<ConfirmDialogView>();
        QVERIFY(dialog && dialog->confirmButton());
        QCOMPARE(dialog->confirmText(), QStringLiteral("Delete"));
        click(dialog->confirmButton());
        QTRY_COMPARE(postsOf(bo_).size(), 1);
        QCOMPARE(postsOf(bo_).first(), Json({{"action", "delete"}, {"id", 4}}));
        // The tile disappears once the page has loaded the links again, some time after the post
        // is logged.
        QTRY_VERIFY(!page->tile(4));
    }

    void presetsTickWhatIsHeld()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        // The button is active because there are presets to suggest; with an empty list of presets
        // it is not.
        QVERIFY(page->presetsButton()->isActive());
        click(page->presetsButton());
        auto* sheet = waitFor<PresetsSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->rowCount(), 6);
        // Presets 0 and 2 are in the shop already. They are ticked to show that they are held and
        // disabled because they cannot be taken out here.
        for (const int held : {0, 2}) {
            QVERIFY(sheet->box(held)->isChecked());
            QVERIFY(!sheet->box(held)->isEnabled());
        }
        QVERIFY(sheet->box(1)->isChecked() && sheet->box(1)->isEnabled());
        QVERIFY(sheet->addButton()->isInteractive());
        // The sheet follows a language switch in place, keeping its ticks.
        Translation::instance().setLanguage(QStringLiteral("ar"));
        auto* title = sheet->findChild<TextLine*>(QStringLiteral("presetsTitle"));
        QVERIFY(title);
        QTRY_COMPARE(title->text(), tx(QStringLiteral("links.presets")));
        // Comparing with tx() alone would also pass if the language had not changed, so the text
        // is checked against the English one too.
        QVERIFY(title->text() != QLatin1String("Suggested links"));
        // Looks at the second row, whose line ends with the name of its category; that part must
        // be translated as well.
        QVERIFY(sheet->findChildren<TextLine*>(QStringLiteral("presetWhere"))
                    .value(1)
                    ->text()
                    .endsWith(tx(QStringLiteral("links.cat_firmware"))));
        QVERIFY(sheet->box(1)->isChecked() && !sheet->box(0)->isEnabled());
        Translation::instance().setLanguage(QStringLiteral("en"));
        // A held one stays ticked; unticking every other leaves nothing to add.
        sheet->toggle(0);
        // toggle() is called directly because a disabled box takes no clicks; the lock must hold
        // in the sheet's own code as well.
        QVERIFY(sheet->box(0)->isChecked());
        for (const int row : {1, 3, 4, 5})
            click(sheet->box(row));
        QVERIFY(!sheet->box(3)->isChecked());
        // Only the held presets 0 and 2 are still ticked, and they do not count as picks, so there
        // is nothing to add.
        QVERIFY(!sheet->addButton()->isInteractive());
        sheet->toggle(5);
        sheet->toggle(3);
        click(sheet->addButton());
        QTRY_COMPARE(postsOf(bo_).size(), 1);
        // Row 5 was picked before row 3 and is sent first: the post follows the order of picking,
        // not the order of the rows.
        QCOMPARE(postsOf(bo_).first(), Json({{"action", "presets"}, {"pre", {5, 3}}}));
        // The nine links and the two added presets, seen once the page has reloaded.
        QTRY_COMPARE(page->chips()->pillLabel(0), QStringLiteral("All (11)"));
    }

    void withoutLinksOrPresets()
    {
        // Emptied before the sign-in, so the page's first load finds neither links nor
        // suggestions.
        bo_.shop().data()["links"]["items"] = Json::array();
        bo_.shop().data()["links"]["presets"] = Json::array();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        QVERIFY(page->emptyShown());
        QCOMPARE(page->emptyView()->titleLine()->text(), QStringLiteral("No links yet"));
        QVERIFY(!page->presetsButton()->isActive());
        // The empty view's action still opens the sheet, with nothing to pick.
        QVERIFY(page->emptyView()->actionButton());
        click(page->emptyView()->actionButton());
        auto* sheet = waitFor<PresetsSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->rowCount(), 0);
        QVERIFY(!sheet->addButton()->isInteractive());
        // Closing the sheet without a pick sends nothing, as the next line checks.
        QVERIFY(closeSheet(sheet));
        QVERIFY(postsOf(bo_).isEmpty());
    }

    void formRequiresAnAddressAndReloadsAfterSaving()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        click(page->findChild<AppButton*>(QStringLiteral("linksAdd")));
        auto* form = waitFor<LinkForm>();
        QVERIFY(form);
        QCOMPARE(form->heading()->text(), QStringLiteral("Add link"));
        QVERIFY(form->findChild<ChoiceChip*>(QStringLiteral("cat.other"))->isSelected());
        // The cast reaches the plain line edit, whose text is compared and cleared below; null
        // would mean that the field uses another kind of editor.
        auto* url = qobject_cast<QLineEdit*>(form->urlField()->editor());
        QVERIFY(url);
        // Spaces alone count as no address, so saving shows the error on the field and posts
        // nothing.
        QTest::keyClicks(url, QStringLiteral("   "));
        click(form->saveButton());
        QTRY_COMPARE(form->urlField()->shownError(), std::optional<QString>(QStringLiteral("This field is required")));
        QVERIFY(postsOf(bo_).isEmpty());

        // The form follows a language switch in place, keeping what was typed.
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(form->heading()->text(), tx(QStringLiteral("links.add")));
        QVERIFY(form->heading()->text() != QLatin1String("Add link"));
        // The spaces are still there after the switch, so the form was relabelled and not built
        // again. The pointer to the editor stays usable for the same reason.
        QCOMPARE(url->text(), QStringLiteral("   "));
        Translation::instance().setLanguage(QStringLiteral("en"));

        // Removes the spaces typed before, so that the address is the whole content of the field.
        url->clear();
        QTest::keyClicks(url, QStringLiteral("https://www.gsmarena.com"));
        click(form->findChild<ChoiceChip*>(QStringLiteral("cat.tools")));
        click(form->saveButton());
        QTRY_VERIFY(!root_->findChild<LinkForm*>());
        // The form closes first and the page then reloads: nine links and the new one.
        QTRY_COMPARE(page->chips()->pillLabel(0), QStringLiteral("All (10)"));
        QCOMPARE(postsOf(bo_).first().value("cat", ""), "tools");
        // Without an id the service takes the save as a new link; an id would change an existing
        // one.
        QVERIFY(!postsOf(bo_).first().contains("id"));
    }

    void aLanguageSwitchKeepsTheSearchAndRelabels()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        LinksPage* page = open();
        QVERIFY(page);
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("sam"));
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(page->headings().value(0), tx(QStringLiteral("links.cat_official")));
        QVERIFY(page->headings().value(0) != QLatin1String("Official sites"));
        // The count stays at 2 although the search leaves only one official link, because the
        // pills count all the links that are held.
        QCOMPARE(page->chips()->pillLabel(1), tx(QStringLiteral("links.cat_official")) + QStringLiteral(" (2)"));
        QCOMPARE(page->searchField()->editor()->text(), QStringLiteral("sam"));
        QCOMPARE(page->headings().size(), 2);
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(bo_.settle());
        // The switch changes the labels alone. A second request here would mean that the page had
        // been built or loaded again.
        QCOMPARE(bo_.log().of(kLinks).size(), 1);
    }

    void gallery()
    {
        // The icons come from the test back office, so the pictures do not depend on an outside
        // service.
        qputenv("TOLVAREN_FAVICON_BASE", bo_.baseUrl().toString().toUtf8());
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(
            QStringLiteral("links"),
            [&]() -> std::unique_ptr<Navigator> {
                // Any window still held is destroyed before open() makes the next one, so that two
                // never exist side by side.
                root_.reset();
                // The finished window is handed over to the gallery and root_ is left empty, so
                // the helpers that search root_ must have done their work before this.
                return open(1100, 900) ? std::move(root_) : nullptr;
            },
            300);
        page_test::renderGallery(
            QStringLiteral("link_menu"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                LinksPage* page = open(900, 760);
                if (!page)
                    return nullptr;
                // The menu opens inside the same root, so the picture shows the page with the menu
                // above it. waitFor() makes sure that it is there before the window is given away.
                page->openMenu(page->controller()->links.get().first());
                return waitFor<LinkMenu>() ? std::move(root_) : nullptr;
            },
            400);
        page_test::renderGallery(
            QStringLiteral("link_form"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                LinksPage* page = open(900, 760);
                if (!page)
                    return nullptr;
                // Index 2 is link 3, so the form appears filled with an existing link. The edit
                // runs until the form is closed, so it is not waited for.
                detached(page->edit(page->controller()->links.get().at(2)));
                return waitFor<LinkForm>() ? std::move(root_) : nullptr;
            },
            400);
        page_test::renderGallery(
            QStringLiteral("link_presets"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                LinksPage* page = open(900, 760);
                if (!page)
                    return nullptr;
                detached(page->openPresets());
                return waitFor<PresetsSheet>() ? std::move(root_) : nullptr;
            },
            400);
        qunsetenv("TOLVAREN_FAVICON_BASE");
    }
};

// Creates a full widget application, which the windows, the key presses and the clipboard in these
// tests need.
QTEST_MAIN(TstLinksPage)
#include "tst_links_page.moc"
