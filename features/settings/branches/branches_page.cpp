/*
 * Shows the controller's group, error and busy values as widgets, with an AnswerStack choosing
 * between skeleton, failure and content. Changes of group and error go through show_, which hands
 * content_ to the stack as the builder of the cards and lets fill_ write the rows and the code;
 * changes of busy go to syncBusy_. User actions run as detached coroutines, and renewing the code
 * or unlinking a store asks for confirmation first. The pointers to the cards' parts stay null
 * until content_ has run, and fill_ relies on them.
 */
#include "features/settings/branches/branches_page.h"

#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/settings/branch_tile.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 3;
constexpr int kSkeletonHeight = 72;

AppCard* card(QWidget* inner, const char* name)
{
    auto* c = new AppCard(inner);
    c->setObjectName(QLatin1String(name));
    c->setPadding(18);
    c->setRadius(22);
    return c;
}

TextLine* heading(const char* key)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
}

TextLine* hint(const char* key)
{
    return wrappingText(new TextLine(TextKey(key), AppTextStyles::font(TextRole::note), AppColors::muted), 4);
}

// Qt takes a layout's margins from the style unless they are set; with zero here the insets come
// from the surrounding card alone.
QVBoxLayout* vbox(QWidget* w, int spacing)
{
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

} // namespace

BranchesPage::BranchesPage(QWidget* parent) : PageScaffold(TextKey("branches.title"), nullptr, parent)
{
    setObjectName(QStringLiteral("branchesPage"));
    setSubtitle(TextKey("branches.subtitle"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    BranchesController* c = controller_.get();
    // Awaits the load instead of detaching it, so the returned task ends only when the load has.
    setOnRefresh([c]() -> QCoro::Task<> { co_await c->load(); });
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, new QWidget);
    setBody(stack_);
    subs_.push_back(c->group.listen([this](const std::optional<BranchGroup>&) { show_(); }));
    subs_.push_back(c->error.listen([this](const std::exception_ptr&) { show_(); }));
    subs_.push_back(c->busy.listen([this](const bool&) { syncBusy_(); }));
    // The unlink buttons' tooltips are the texts not set from a key.
    onLanguageChange(this, [this] {
        // trailing() turns null once its button is deleted, hence the test.
        for (BranchTile* tile : tiles_)
            if (QWidget* t = tile->trailing())
                t->setToolTip(tx(QStringLiteral("branches.unlink")));
    });
    // Gives the stack its first state without waiting for a change of group or error.
    show_();
}

BranchesPage::~BranchesPage()
{
    // The callbacks capture `this` and reach into the page's widgets, so none may run once the
    // page is being taken apart.
    for (Subscription& s : subs_)
        s.cancel();
}

void BranchesPage::show_()
{
    BranchesController* c = controller_.get();
    // fill_ runs only on a true result, which therefore has to mean that the group has a value and
    // that content_ has built the cards, as both are dereferenced from here on. The retry lambda
    // starts the same load as a refresh.
    if (stack_->show(
            c->group.get().has_value(), c->error.get(), [c] { detached(c->load()); }, [this] { return content_(); }))
        fill_(*c->group.get());
}

QWidget* BranchesPage::content_()
{
    auto* w = new QWidget;
    QVBoxLayout* col = vbox(w, 14);
    col->addWidget(listCard_());
    col->addWidget(linkCard_());
    col->addWidget(codeCard_());
    auto* how = hint("branches.how");
    how->setObjectName(QStringLiteral("how"));
    col->addWidget(how);
    col->addStretch(1);
    return w;
}

QWidget* BranchesPage::listCard_()
{
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 12);
    col->addWidget(heading("branches.list"));
    auto* tiles = new QWidget;
    // The rows get a widget and layout of their own, so that fill_ can clear them without touching
    // the heading or the empty block.
    tileColumn_ = vbox(tiles, 8);
    col->addWidget(tiles);

    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("empty"));
    QVBoxLayout* e = vbox(empty_, 6);
    e->setContentsMargins(0, 8, 0, 8);
    e->addWidget(new IconLabel(BranchTile::kStoreIcon, 34, AppColors::primary), 0, Qt::AlignHCenter);
    auto* title =
        new TextLine(TextKey("branches.empty"), AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    e->addWidget(title);
    auto* text = hint("branches.empty_d");
    text->setAlignment(Qt::AlignHCenter);
    e->addWidget(text);
    col->addWidget(empty_);
    return card(inner, "listCard");
}

QWidget* BranchesPage::linkCard_()
{
    BranchesController* c = controller_.get();
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 10);
    col->addWidget(heading("branches.link_title"));
    col->addWidget(hint("branches.link_hint"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // Built on the controller's own linkCode, which link() reads; that is why the handler below
    // ignores the submitted text.
    codeField_ = new AppTextField(c->linkCode);
    codeField_->setObjectName(QStringLiteral("linkCode"));
    codeField_->setHint(QStringLiteral("XXXX-XXXX"));
    // The code reads from left to right in right-to-left languages too.
    codeField_->setLtr(true);
    codeField_->setInputFormatters({latinDigitsInput()});
    // Enter runs the link too; while a change is sent the controller takes no second one.
    connect(codeField_, &AppTextField::submitted, this, [c](const QString&) { detached(c->link()); });
    row->addWidget(codeField_, 1);
    link_ = new AppButton(TextKey("branches.link"));
    link_->setObjectName(QStringLiteral("link"));
    link_->setIcon(AppIcons::link);
    row->addWidget(link_, 0, Qt::AlignBottom);
    col->addLayout(row);
    return card(inner, "linkCard");
}

QWidget* BranchesPage::codeCard_()
{
    BranchesController* c = controller_.get();
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 10);
    col->addWidget(heading("branches.my_code"));
    col->addWidget(hint("branches.my_code_hint"));
    auto* box = new TintedBox(AppColors::tint, 1.0, 16);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(16, 14, 16, 14);
    boxRow->setSpacing(10);
    boxRow->addStretch(1);
    QFont codeFont = AppTextStyles::fitted(24, QFont::Bold);
    // Absolute spacing adds 3 pixels to the advance of each character, whatever the font's size.
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    code_ = new TextLine(QString(), codeFont, AppColors::primary);
    code_->setObjectName(QStringLiteral("code"));
    code_->setForceLtr(true);
    boxRow->addWidget(code_);
    boxRow->addWidget(new IconLabel(AppIcons::copy, 20, AppColors::primary));
    boxRow->addStretch(1);
    // The whole tinted box is wrapped, so a tap on the code, the copy sign or the space around
    // them copies the code.
    auto* tap = new Pressable(box);
    tap->setObjectName(QStringLiteral("codeBox"));
    tap->setScale(Pressable::kCardScale);
    tap->setOnTap([c] { c->copyCode(); });
    codeBox_ = tap;
    col->addWidget(tap);
    regen_ = new TextButton(TextKey("branches.regen"), AppColors::primary);
    regen_->setObjectName(QStringLiteral("regen"));
    regen_->setGlyph(AppIcons::arrowsClockwise);
    connect(regen_, &TextButton::clicked, this, [this] { detached(askRegen_()); });
    col->addWidget(regen_, 0, Qt::AlignLeading);
    return card(inner, "codeCard");
}

void BranchesPage::fill_(const BranchGroup& group)
{
    // Rows are built anew on each call. tiles_ is emptied together with the layout, or it would
    // keep pointers to the tiles just cleared.
    clearLayout(tileColumn_);
    tiles_.clear();
    int index = 0;
    for (const Branch& branch : group.branches) {
        // Stays empty for the current store, which makes its tile inert.
        std::function<void()> onTap;
        if (!branch.current)
            onTap = [branch] { detached(switchBranch(branch)); };
        auto* unlink = new GlyphButton(AppIcons::linkBreak, 20, AppColors::danger);
        unlink->setObjectName(QStringLiteral("unlink"));
        unlink->setToolTip(tx(QStringLiteral("branches.unlink")));
        connect(unlink, &QAbstractButton::clicked, this, [this, branch] { detached(askUnlink_(branch)); });
        auto* tile = new BranchTile(branch, std::move(onTap), unlink);
        tiles_ << tile;
        // Only the first answer enters; a reload replaces the rows in place.
        tileColumn_->addWidget(entered_ ? static_cast<QWidget*>(tile) : Enter::enter(tile, index++));
    }
    entered_ = true;
    empty_->setVisible(group.branches.isEmpty());
    code_->setText(group.code);
    // The unlink buttons above are new and start enabled. A group can arrive while its change
    // still counts as busy, so the state has to be applied to them here.
    syncBusy_();
}

void BranchesPage::syncBusy_()
{
    // busy may change before the cards exist. content_ builds regen_ in the same run as link_, so
    // this one test covers both.
    if (!link_)
        return;
    const bool busy = controller_->busy.get();
    BranchesController* c = controller_.get();
    link_->setLoading(busy);
    // The empty handler stops clicks on the button; the Enter key's way is stopped by the busy
    // test in link().
    if (busy)
        link_->setOnPressed({});
    else
        link_->setOnPressed([c] { detached(c->link()); });
    regen_->setEnabled(!busy);
    for (BranchTile* tile : tiles_)
        if (QWidget* t = tile->trailing())
            t->setEnabled(!busy);
}

QCoro::Task<> BranchesPage::askRegen_()
{
    // The dialog may stay open longer than the page lives, so the page is reached only through
    // self after the wait.
    QPointer<BranchesPage> self(this);
    ConfirmOptions options;
    options.text = TextKey("branches.sure_regen");
    options.ok = TextKey("common.ok");
    const bool yes = co_await confirmDialog(TextKey("branches.regen"), options);
    if (yes && self)
        co_await self->controller()->regen();
}

// The branch comes by value and is kept in the coroutine's frame, so it survives a reload that
// replaces the rows while the dialog is open.
QCoro::Task<> BranchesPage::askUnlink_(Branch branch)
{
    QPointer<BranchesPage> self(this);
    ConfirmOptions options;
    options.text = TextKey(BranchesController::unlinkQuestion(branch));
    options.ok = TextKey("branches.unlink");
    options.danger = true;
    const bool yes = co_await confirmDialog(TextKey("branches.unlink"), options);
    if (yes && self)
        co_await self->controller()->unlink(branch.code);
}

QAbstractButton* BranchesPage::unlinkButton(int index) const
{
    // With two tiles the valid indexes are 0 and 1; others give null, and so does a tile whose end
    // widget is gone or is not a button.
    return index >= 0 && index < tiles_.size() ? qobject_cast<QAbstractButton*>(tiles_[index]->trailing()) : nullptr;
}

bool BranchesPage::skeletonShown() const
{
    // The stack exists from the constructor on, so this can be asked before anything has loaded.
    return stack_->skeletonShown();
}

bool BranchesPage::errorShown() const
{
    return stack_->errorShown();
}
