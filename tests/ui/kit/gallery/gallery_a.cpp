// Scenes of the buttons, cards, page frame, sheets, dialogs, toast, logo and backgrounds.

#include "tests/ui/kit/gallery/gallery_registry.h"

#include "core/state/translation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/layout/glass.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/sheet_scope.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/app_logo.h"
#include "ui/nav/overlay_layer.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// tx() hands back the key itself when it has no text for it, and that is how a missing entry is
// recognised. With no table loaded, T("common.save", "Save") gives "Save"; a loaded translation
// wins over the fallback.
QString T(const char* key, const char* fallback)
{
    const QString v = tx(QLatin1String(key));
    return v == QLatin1String(key) ? QString::fromUtf8(fallback) : v;
}

// Puts the items side by side in a new widget without a parent. The layout makes the items
// children of that widget, and the caller has to place the widget itself somewhere.
QWidget* row(std::initializer_list<QWidget*> items)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    for (QWidget* i : items)
        l->addWidget(i);
    // The stretch takes the spare width, so the items stay together at the leading edge.
    l->addStretch(1);
    return w;
}

AppButton* button(const QString& label, BtnKind kind, TvIcon icon = {}, bool enabled = true)
{
    // The disabled look is asked for through an empty std::function, not through setEnabled(). An
    // enabled button gets a callback that does nothing, as the scenes have nothing to run.
    auto* b = new AppButton(label, enabled ? std::function<void()>([] {}) : std::function<void()>());
    b->setKind(kind);
    b->setIcon(icon);
    return b;
}

// The text wraps up to the given number of lines, three unless the caller says otherwise.
TextLine* body(const QString& text, int lines = 3)
{
    auto* t = new TextLine(text, AppTextStyles::font(TextRole::bodyMedium), AppColors::muted);
    t->setMaxLines(lines);
    return t;
}

} // namespace

TV_GALLERY_SCENE(button, 720, 430)
{
    auto* page = new GalleryPage;
    page->add(row({button(T("common.save", "Save"), BtnKind::primary, TvIcon::regular(0xE248)),
                   button(T("common.continue", "Continue"), BtnKind::lime, TvIcon::regular(0xE06C)),
                   button(T("common.edit", "Edit"), BtnKind::ghost, TvIcon::regular(0xE3B4))}));
    // The last button passes an empty icon only to reach the enabled argument after it.
    page->add(row({button(T("common.share", "Share"), BtnKind::outline, TvIcon::regular(0xE408)),
                   button(T("common.delete", "Delete"), BtnKind::danger, TvIcon::regular(0xE4A6)),
                   button(T("common.save", "Save"), BtnKind::primary, {}, false)}));
    auto* loading = button(T("common.save", "Save"), BtnKind::primary);
    loading->setLoading(true);
    loading->setMinimumWidth(140);
    auto* small = button(T("common.add", "Add"), BtnKind::ghost, TvIcon::regular(0xE3D4));
    small->setSmall(true);
    auto* after = button(T("common.next", "Next"), BtnKind::outline, TvIcon::regular(0xE06C));
    after->setIconAfter(true);
    after->setSmall(true);
    page->add(row({loading, small, after, new CircleBtn(TvIcon::regular(0xE058), [] {}),
                   new CircleBtn(TvIcon::regular(0xE0CE), [] {})}));
    auto* wide = button(T("auth.sign_in", "Sign in"), BtnKind::primary, TvIcon::regular(0xE428));
    wide->setExpand(true);
    // Added straight to the page, because the stretch at the end of row() would compete with it
    // for the width.
    page->add(wide);
    auto* darkInner = new QWidget;
    auto* dl = new QHBoxLayout(darkInner);
    dl->setContentsMargins(16, 14, 16, 14);
    dl->setSpacing(14);
    dl->addWidget(button(T("common.retry", "Try again"), BtnKind::glass, TvIcon::regular(0xE036)));
    auto* glassCircle = new CircleBtn(TvIcon::regular(0xE330), [] {});
    glassCircle->setGlass(true);
    dl->addWidget(glassCircle);
    dl->addStretch(1);
    auto* dark = new AuroraBackground(darkInner);
    // The inner margins take 14 above and 14 below, which leaves 50 of the 78 for the glass
    // buttons.
    dark->setFixedHeight(78);
    page->add(dark);
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(card, 720, 520)
{
    auto* page = new GalleryPage;
    page->add(new SectionTitle(T("dash.today", "Today"), TvIcon::regular(0xE108),
                               button(T("common.all", "All"), BtnKind::ghost),
                               T("dash.subtitle", "What happened in the shop")));
    auto* grid = new QGridLayout;
    grid->setSpacing(14);
    // The three figures cover a whole number, a fraction and an amount of money, so each way
    // AnimatedCount writes a value is seen once.
    const struct {
        const char* label;
        double value;
        bool money;
    } figures[] = {{"Repairs", 128, false}, {"Ready", 42.4, false}, {"Revenue", 18450.5, true}};
    int col = 0;
    for (const auto& f : figures) {
        auto* inner = new QWidget;
        auto* l = new QVBoxLayout(inner);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        l->addWidget(
            new TextLine(QString::fromUtf8(f.label), AppTextStyles::font(TextRole::labelLarge), AppColors::muted));
        TextStyle big = AppTextStyles::style(TextRole::headlineMedium, QFont::Bold);
        // Only the money figure carries a currency; the others pass nullopt along with a false
        // money flag.
        l->addWidget(new AnimatedCount(f.value, big, f.money,
                                       f.money ? std::optional<QString>(QStringLiteral("USD")) : std::nullopt));
        auto* card = new AppCard(inner);
        // col serves as the grid column and as the test for the first card. It must be read before
        // the col++ below. Only the card in column 0 gets a tap handler, so a tappable card stands
        // beside plain ones.
        if (col == 0)
            card->setOnTap([] {});
        grid->addWidget(card, 0, col++);
    }
    // The grid was made without a parent, and its cards get one only when the layout joins the
    // page here. Without this line they would stay loose widgets outside the scene.
    page->addLayout(grid);
    auto* tinted = new AppCard(
        body(T("dash.tip",
               "Tinted card with a custom radius and border colour, cut after three lines when the text runs long."),
             3));
    tinted->setColor(AppColors::tint);
    tinted->setBorderColor(AppColors::primary);
    tinted->setRadius(AppCard::kSmallRadius);
    tinted->setPadding(14);
    page->add(tinted);
    page->addStretch();
    return page;
}

TV_GALLERY_SCENE(scaffold, 900, 520)
{
    // A section page as the shell shows it on a wide window.
    auto* window = new QWidget;
    // Zero margins let the scaffold fill the whole scene, which is why a bare widget is used here
    // and not a GalleryPage.
    auto* l = new QVBoxLayout(window);
    l->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(14);
    for (int i = 0; i < 3; ++i) {
        // The "10" is plain text before the %1 marker, so i = 0, 1, 2 gives tickets #1024, #1025
        // and #1026.
        auto* c = new AppCard(new SectionTitle(QStringLiteral("Ticket #10%1").arg(i + 24), TvIcon::regular(0xE5D4),
                                               nullptr, QStringLiteral("iPhone 13 · screen")));
        c->setOnTap([] {});
        cl->addWidget(c);
    }
    // Keeps the three cards at the top; without it the layout would share the spare height among
    // them.
    cl->addStretch(1);
    auto* scaffold = new PageScaffold(T("nav.repairs", "Repairs"), content);
    scaffold->setSubtitle(T("repairs.subtitle", "Every ticket of the branch"));
    scaffold->setCanBack(true);
    scaffold->setScroll(true);
    // Narrower than the 900 of the scene, so the width limit has a visible effect.
    scaffold->setMaxWidth(680);
    scaffold->setActions({new CircleBtn(TvIcon::regular(0xE30C), [] {}),
                          button(T("common.add", "Add"), BtnKind::primary, TvIcon::regular(0xE3D4))});
    auto* bar = new AppCard(row({button(T("common.save", "Save"), BtnKind::primary)}));
    bar->setPadding(12);
    scaffold->setBottom(bar);
    l->addWidget(scaffold);
    return window;
}

TV_GALLERY_SCENE(sheet, 720, 520)
{
    auto* page = new GalleryPage;
    page->add(new SectionTitle(T("nav.repairs", "Repairs"), TvIcon::regular(0xE5D4)));
    page->addStretch();
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(16, 4, 16, 16);
    cl->setSpacing(8);
    auto* title = new TextLine(T("settings.theme", "Theme"), AppTextStyles::font(TextRole::heading), AppColors::ink);
    cl->addWidget(title);
    cl->addSpacing(4);
    for (const char* choice : {"Light", "Dark", "System"}) {
        auto* c = new AppCard(
            new TextLine(QString::fromUtf8(choice), AppTextStyles::font(TextRole::bodyLarge), AppColors::ink));
        c->setRadius(14);
        c->setPadding(14);
        // The QByteArray makes this a comparison of characters. Two const char pointers compared
        // with == would compare addresses. The match marks "Dark" as the chosen entry.
        if (QByteArray(choice) == "Dark") {
            c->setColor(AppColors::tint);
            c->setBorderColor(AppColors::primary);
        }
        cl->addWidget(c);
    }
    auto* layer = new OverlayLayer(new SheetFrame(content, SheetOptions::fit()), appSheetOverlay(), page);
    // The layer is a child of the page but is in no layout, so nothing else gives it a size. The
    // numbers repeat the scene's own size and have to change with it.
    layer->setGeometry(0, 0, 720, 520);
    // Set directly, as the scene runs no opening animation that would bring the progress to its
    // end.
    layer->setProgress(1.0);
    return page;
}

TV_GALLERY_SCENE(dialog, 720, 460)
{
    auto* page = new GalleryPage;
    page->add(new SectionTitle(T("nav.customers", "Customers"), TvIcon::regular(0xE4D6)));
    page->addStretch();
    ConfirmOptions o;
    // The options must be filled in before the view is built, since they are handed to its
    // constructor below.
    o.text = T("cust.delete_text", "The customer and their history are removed for good. This cannot be undone.");
    o.danger = true;
    auto* layer =
        new OverlayLayer(new DialogFrame(new ConfirmDialogView(T("cust.delete_q", "Delete this customer?"), o)),
                         appDialogOverlay(), page);
    // Placed by hand like the sheet's layer, here with this scene's height of 460.
    layer->setGeometry(0, 0, 720, 460);
    layer->setProgress(1.0);
    return page;
}

TV_GALLERY_SCENE(toast, 720, 330)
{
    auto* page = new GalleryPage;
    page->addStretch();
    // Each entry holds the colour, icon and text of one toast and the top of its holder. The short
    // texts need less room than the long one, so it comes last.
    const struct {
        TvColor color;
        TvIcon icon;
        const char* text;
        int y;
    } kinds[] = {{AppColors::danger, Toast::kErrorIcon, "Something went wrong, please try again", 0},
                 {AppColors::success, Toast::kSuccessIcon, "Saved", 96},
                 {AppColors::primary, Toast::kInfoIcon,
                  "Copied the ticket link. A long message wraps onto further lines and is cut after the fourth one, so "
                  "the card never grows past it.",
                  180}};
    for (const auto& k : kinds) {
        auto* holder = new QWidget(page);
        // Every holder is 150 high, so they overlap: 0 to 150, 96 to 246 and 180 to 330. The last
        // one ends exactly at the scene's height.
        holder->setGeometry(0, k.y, 720, 150);
        // The holders cover one another and the page, so the mouse has to pass through them; the
        // attribute covers their children as well.
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* v = new ToastView(QString::fromUtf8(k.text), k.color, k.icon, holder);
        v->enter();
        v->show();
    }
    return page;
}

TV_GALLERY_SCENE(logo, 760, 460)
{
    auto* aurora = new AuroraBackground;
    auto* inner = new QWidget;
    auto* l = new QVBoxLayout(inner);
    l->setContentsMargins(40, 36, 40, 36);
    l->setSpacing(22);
    l->addWidget(new AppLogo(84));
    auto* glassBody = new QWidget;
    auto* gl = new QVBoxLayout(glassBody);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(14);
    gl->addWidget(new AppLogo(30));
    gl->addWidget(new TextLine(T("auth.welcome", "Welcome back"), AppFonts::text(22, QFont::Bold), AppColors::white));
    gl->addWidget(new TextLine(T("auth.sub", "Sign in to your repair shop"), AppTextStyles::font(TextRole::bodyMedium),
                               AppColors::onDark));
    auto* go = button(T("auth.sign_in", "Sign in"), BtnKind::lime, TvIcon::regular(0xE428));
    go->setExpand(true);
    gl->addWidget(go);
    // The margins take 26 on each side, so the limit of 420 below leaves the body at most 368. The
    // expanding button would otherwise stretch with the window.
    auto* glass = new Glass(glassBody, 30, QMargins(26, 24, 26, 24));
    glass->setMaximumWidth(420);
    l->addWidget(glass);
    auto* marks = new QHBoxLayout;
    marks->setSpacing(18);
    marks->addWidget(new AppLogo(40, false));
    // Takes the longer constructor form, to show the logo with its options changed beside the
    // plain variant.
    marks->addWidget(new AppLogo(34, true, false, Qt::white, 34));
    marks->addStretch(1);
    l->addLayout(marks);
    l->addStretch(1);
    // The background is created empty and gets its content last, once the whole tree under inner
    // is built.
    aurora->setChild(inner);
    return aurora;
}
