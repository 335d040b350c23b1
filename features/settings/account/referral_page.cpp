/*
 * Draws the referral data and passes the user's actions to the controller. Changes of data or
 * error lead to show_(), where the AnswerStack is given the state, a retry action and content_()
 * as the builder. content_() lays out widgets that are still empty or at zero, and fill_() writes
 * the figures into them, so a reload can update the same widgets. A withdrawal goes from the
 * button through askWithdrawal_() to the controller, whose reload comes back through show_().
 */
#include "features/settings/account/referral_page.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/qr_view.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 4;
constexpr int kSkeletonHeight = 110;
constexpr int kHeroRadius = 26;

// The hero's diagonal from the darkest green through the fixed dark colour to the primary.
class HeroBackground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        // The middle stop at 0.55 lies just past the centre, so the darker half of the gradient is
        // slightly longer than the run to the primary colour.
        fill.setColorAt(0, AppColors::darker.color());
        fill.setColorAt(0.55, AppColors::darkFixed.color());
        fill.setColorAt(1, AppColors::primary.color());
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), kHeroRadius, kHeroRadius);
    }
};

// Lays out icon, texts and an optional trailing widget. The texts take all the spare width, which
// pushes the trailing widget to the far edge; null leaves it out. The layout makes the given
// widgets children of the returned one, so they are deleted with it.
QWidget* iconText(TvIcon icon, TvColor color, QWidget* texts, QWidget* trailing)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 22, color), 0, Qt::AlignVCenter);
    row->addWidget(texts, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    return w;
}

// Both lists use this pair, so a title and a subtitle can be found by the same object names in
// either kind of row.
QWidget* twoLines(const UiText& title, const UiText& sub)
{
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto* top = new TextLine(title, AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink);
    top->setObjectName(QStringLiteral("title"));
    col->addWidget(top);
    auto* bottom = new TextLine(sub, AppTextStyles::font(TextRole::detail), AppColors::muted);
    bottom->setObjectName(QStringLiteral("subtitle"));
    col->addWidget(bottom);
    return w;
}

AppCard* rowCard(QWidget* inner)
{
    auto* c = new AppCard(inner);
    c->setPadding(QMargins(16, 12, 16, 12));
    c->setRadius(18);
    return c;
}

QWidget* referredRow(const ReferredShop& shop)
{
    // The amount is kept left to right, both in the text run and in the line, so that its digits
    // and currency hold their order in a right-to-left language.
    auto* money = new TextLine(ltrRun(Fmt::money(shop.commission, shop.currency)),
                               AppTextStyles::font(TextRole::rowTitle, QFont::ExtraBold), AppColors::success);
    money->setObjectName(QStringLiteral("commission"));
    money->setForceLtr(true);
    auto* row = rowCard(iconText(shop.confirmed ? AppIcons::checkCircle : AppIcons::hourglass,
                                 shop.confirmed ? AppColors::success : AppColors::warning,
                                 twoLines(shop.name, Fmt::date(shop.joined)), money));
    row->setObjectName(QStringLiteral("referred"));
    return row;
}

QWidget* withdrawalRow(const ReferralWithdrawal& w)
{
    const bool paid = w.status == QLatin1String("paid");
    // The status forms the translation key: "paid" gives "ref.st_paid". A new status from the
    // service therefore needs a matching key. ReferralWithdrawal::from() has already replaced an
    // empty status by "pending".
    const UiText sub =
        UiText(TextKey(QStringLiteral("ref.st_") + w.status)) + QStringLiteral(" · ") + Fmt::date(w.requestedAt);
    auto* row = rowCard(iconText(paid ? AppIcons::checkCircle : AppIcons::hourglass,
                                 paid ? AppColors::success : AppColors::warning,
                                 twoLines(ltrRun(Fmt::money(w.amount, w.currency)), sub), nullptr));
    row->setObjectName(QStringLiteral("withdrawal"));
    return row;
}

} // namespace

ReferralPage::ReferralPage(QWidget* parent) : PageScaffold(TextKey("nav.referral"), nullptr, parent)
{
    setObjectName(QStringLiteral("referralPage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    ReferralController* c = controller_.get();
    // A refresh awaits load(), so it lasts until the answer or the error has been handled.
    setOnRefresh([c]() -> QCoro::Task<> { co_await c->load(); });
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, new QWidget);
    setBody(stack_);
    subs_.push_back(c->data.listen([this](const std::optional<ReferralData>&) { show_(); }));
    subs_.push_back(c->error.listen([this](const std::exception_ptr&) { show_(); }));
    // Shows the present state at once instead of waiting for the first change.
    show_();
}

ReferralPage::~ReferralPage()
{
    // The listeners capture this. Cancelling them here, before the members are destroyed, keeps a
    // late change from reaching a page that is being torn down.
    for (Subscription& s : subs_)
        s.cancel();
}

void ReferralPage::show_()
{
    ReferralController* c = controller_.get();
    // fill_() dereferences both the data and the widgets made by content_(), so it runs only when
    // show() returns true. The retry action starts a load without waiting for it; the result
    // returns through the listeners.
    if (stack_->show(
            c->data.get().has_value(), c->error.get(), [c] { detached(c->load()); }, [this] { return content_(); }))
        fill_(*c->data.get());
}

QWidget* ReferralPage::content_()
{
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The hero enters with index 0 and the three figure tiles follow with 1 to 3.
    col->addWidget(Enter::enter(hero_(), 0));
    col->addWidget(figures_row_());

    ReferralController* c = controller_.get();
    withdraw_ = new AppButton(TextKey("ref.withdraw"));
    withdraw_->setObjectName(QStringLiteral("withdraw"));
    withdraw_->setIcon(AppIcons::arrowUpRight);
    withdraw_->setExpand(true);
    col->addWidget(withdraw_);
    // Empty here because the text contains the minimum amount, which fill_() supplies.
    minimum_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    minimum_->setObjectName(QStringLiteral("minimum"));
    minimum_->setAlignment(Qt::AlignHCenter);
    col->addWidget(minimum_);
    // Kept in subs_ with the page's other listeners, so the destructor cancels this one too. It
    // uses withdraw_, which must exist before the subscription is made.
    subs_.push_back(c->sending.listen([this](const bool& busy) { withdraw_->setLoading(busy); }));

    referredTitle_ = new SectionTitle(TextKey("ref.referred"), AppIcons::storefront);
    col->addWidget(referredTitle_);
    auto* referred = new QWidget;
    // Each list has a layout of its own, so fill_() can clear its rows without touching the
    // headings around them.
    referred_ = new QVBoxLayout(referred);
    referred_->setContentsMargins(0, 0, 0, 0);
    referred_->setSpacing(8);
    col->addWidget(referred);
    none_ = new TextLine(TextKey("ref.none"), AppTextStyles::font(TextRole::message), AppColors::muted);
    none_->setObjectName(QStringLiteral("none"));
    col->addWidget(none_);

    withdrawalsTitle_ = new SectionTitle(TextKey("ref.withdrawals"), AppIcons::clockCounterClockwise);
    col->addWidget(withdrawalsTitle_);
    auto* withdrawals = new QWidget;
    withdrawals_ = new QVBoxLayout(withdrawals);
    withdrawals_->setContentsMargins(0, 0, 0, 0);
    withdrawals_->setSpacing(8);
    col->addWidget(withdrawals);
    // Takes up spare height, so a short page stays packed at the top.
    col->addStretch(1);
    return w;
}

QWidget* ReferralPage::hero_()
{
    ReferralController* c = controller_.get();
    auto* hero = new HeroBackground;
    hero->setObjectName(QStringLiteral("hero"));
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(
        new TextLine(TextKey("ref.title"), AppTextStyles::font(TextRole::heading, QFont::ExtraBold), AppColors::white));
    auto* sub =
        wrappingText(new TextLine(TextKey("ref.sub"), AppTextStyles::font(TextRole::note), AppColors::onDark), 4);
    sub->setLineHeight(1.5);
    texts->addWidget(sub);

    auto* chipBox = new TintedBox(AppColors::white, 0.1, 14, TintedBox::Outline{AppColors::white, 0.3});
    auto* chipRow = new QHBoxLayout(chipBox);
    chipRow->setContentsMargins(14, 8, 14, 8);
    chipRow->setSpacing(10);
    QFont codeFont = AppTextStyles::fitted(20, QFont::Black);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    // The code, like the QR content below, starts empty; fill_() sets both after this method has
    // returned.
    code_ = new TextLine(QString(), codeFont, AppColors::lime);
    code_->setObjectName(QStringLiteral("code"));
    code_->setForceLtr(true);
    chipRow->addWidget(code_);
    chipRow->addWidget(new IconLabel(AppIcons::copy, 18, AppColors::lime));
    // The Pressable wraps the whole chip, so a tap on the code or on the copy icon does the same
    // thing.
    auto* chip = new Pressable(chipBox);
    chip->setObjectName(QStringLiteral("codeChip"));
    chip->setOnTap([c] { c->copyCode(); });
    codeChip_ = chip;
    texts->addWidget(chip, 0, Qt::AlignLeading);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    share_ = new AppButton(TextKey("repair.share"), [c] { c->share(); });
    share_->setObjectName(QStringLiteral("share"));
    share_->setKind(BtnKind::lime);
    share_->setSmall(true);
    share_->setIcon(AppIcons::shareNetwork);
    copyLink_ = new AppButton(TextKey("repair.copy_link"), [c] { c->copyLink(); });
    copyLink_->setObjectName(QStringLiteral("copyLink"));
    copyLink_->setKind(BtnKind::glass);
    copyLink_->setSmall(true);
    copyLink_->setIcon(AppIcons::link);
    buttons->addWidget(share_);
    buttons->addWidget(copyLink_);
    buttons->addStretch(1);
    texts->addLayout(buttons);
    row->addLayout(texts, 1);

    qr_ = new QrView(QString(), kQrSide);
    // L is the lowest of the QR error correction levels. It needs the fewest modules for a given
    // link, which leaves each module larger within the fixed side of kQrSide.
    qr_->setLevel(PdfSymbol::QrLevel::L);
    // An opaque white tile with a margin of 10 separates the QR code from the gradient behind it.
    auto* tile = new TintedBox(AppColors::white, 1.0, 16);
    tile->setObjectName(QStringLiteral("qrTile"));
    auto* tileLay = new QVBoxLayout(tile);
    tileLay->setContentsMargins(10, 10, 10, 10);
    tileLay->addWidget(qr_);
    qrTile_ = tile;
    row->addWidget(tile, 0, Qt::AlignVCenter);
    // Called after the tile has joined the hero's layout. Showing it while it had no parent would
    // open it as a window of its own.
    fitQr_();
    return hero;
}

QWidget* ReferralPage::figures_row_()
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The order here is a contract with fill_(), which addresses the tiles by position: 0 earned,
    // 1 withdrawn, 2 available.
    const struct {
        TvIcon icon;
        const char* label;
        TvColor color;
    } tiles[] = {{AppIcons::coins, "ref.earned", AppColors::success},
                 {AppIcons::wallet, "ref.withdrawn", AppColors::info},
                 {AppIcons::currencyCircleDollar, "ref.available", AppColors::primary}};
    // Dereferenced without a check, so this method may run only once data holds a value.
    const ReferralData& d = *controller_->data.get();
    int index = 0;
    for (const auto& t : tiles) {
        // The tile starts at 0 and gets its currency here; fill_() sets the value.
        auto* tile = new StatTile(t.icon, TextKey(t.label), 0, t.color, d.currency);
        figures_ << tile;
        row->addWidget(Enter::enter(tile, ++index), 1);
    }
    return w;
}

// Runs after the content is built and again for later changes, so each step has to replace what
// the previous run left.
void ReferralPage::fill_(const ReferralData& d)
{
    code_->setText(d.code);
    qr_->setContent(d.link);
    figures_[0]->setValue(d.earned);
    figures_[1]->setValue(d.withdrawn);
    figures_[2]->setValue(d.available);
    // The button gets its action only when the balance allows a request. With 40 available and a
    // minimum of 50 the action is emptied, which also removes one set by an earlier fill.
    if (d.canWithdraw())
        withdraw_->setOnPressed([this] { detached(askWithdrawal_()); });
    else
        withdraw_->setOnPressed({});
    minimum_->setText(TextKey("ref.minimum", {{QStringLiteral("a"), ltrRun(Fmt::money(d.minimum, d.currency))}}));

    // Without clearing first, a second load would append the same shops below the old rows.
    clearLayout(referred_);
    for (const ReferredShop& shop : d.referred)
        referred_->addWidget(referredRow(shop));
    none_->setVisible(d.referred.isEmpty());
    clearLayout(withdrawals_);
    for (const ReferralWithdrawal& w : d.withdrawals)
        withdrawals_->addWidget(withdrawalRow(w));
    // With no requests the heading goes too, whereas an empty shop list shows the none_ line
    // instead.
    withdrawalsTitle_->setVisible(!d.withdrawals.isEmpty());
}

void ReferralPage::fitQr_()
{
    // A resize can arrive before hero_() has made the tile, hence the null check. The width is
    // that of the whole window, not of the page: at 420 the tile is hidden, at 421 it shows.
    if (qrTile_)
        qrTile_->setVisible(window()->width() > kQrMinWindow);
}

void ReferralPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    fitQr_();
}

QCoro::Task<> ReferralPage::askWithdrawal_()
{
    OneFieldDialog::Options o;
    o.title = TextKey("ref.withdraw");
    o.sub = tx(QStringLiteral("ref.withdraw_text"));
    o.confirm = TextKey("ref.send");
    o.filledConfirm = true;
    // The callback turns the typed text into the dialog's result. The std::any must hold a
    // QString, the type that showAppDialog is asked for below.
    auto* dialog = new OneFieldDialog(
        o, [](const QString& text, AppTextField&) -> std::optional<std::any> { return std::any(text.trimmed()); });
    dialog->setObjectName(QStringLiteral("withdrawDialog"));
    AppTextField* field = dialog->field();
    field->setHint(TextKey("ref.payout_hint"));
    field->setKeyboardType(KeyboardType::multiline);
    field->setMaxLines(3);
    field->setInputFormatters({latinDigitsInput()});
    // The page may be destroyed while the dialog is open, so it is reached through a guarded
    // pointer after the wait.
    QPointer<ReferralPage> self(this);
    const std::optional<QString> payout = co_await showAppDialog<QString>(dialog);
    // No value means the dialog ended without a result, and nothing is sent.
    if (!self || !payout)
        co_return;
    // A blank text is still passed on; withdraw() ignores it. After a successful request
    // withdraw() reloads, which refills this page.
    co_await self->controller()->withdraw(*payout);
}

QList<QWidget*> ReferralPage::referredRows() const
{
    // Before the content exists referred_ is null and the list stays empty. Layout items that hold
    // no widget are skipped, and the rest keep the order of the data.
    QList<QWidget*> out;
    for (int i = 0; referred_ && i < referred_->count(); ++i)
        if (QWidget* w = referred_->itemAt(i)->widget())
            out << w;
    return out;
}

QList<QWidget*> ReferralPage::withdrawalRows() const
{
    QList<QWidget*> out;
    for (int i = 0; withdrawals_ && i < withdrawals_->count(); ++i)
        if (QWidget* w = withdrawals_->itemAt(i)->widget())
            out << w;
    return out;
}

bool ReferralPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool ReferralPage::errorShown() const
{
    return stack_->errorShown();
}
