/*
 * Lets the user set a price and pick how the customer is asked to approve it. The sheet builds one
 * card per entry of modes(); a tap goes through send_() to the coroutine sendApproval(), which
 * sends the request with the price as typed. On failure the sheet is usable again, on success it
 * closes with true and finishApproval() carries on without it. `busy_` allows one request at a
 * time, and the coroutine holds the sheet by a QPointer because it can be gone before the answer
 * comes.
 */
#include "features/repairs/status/approval_sheet.h"

#include "core/api/api_exception.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/status/repair_status_flow.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qreal kNotOfferedOpacity = 0.45;

// `mode` is the code handed to sendApprovalRequest() and also names the card; `title` and `hint`
// are translation keys. `needsPhone` marks the modes that are not offered when the client has no
// phone.
struct ModeLook {
    const char* mode;
    const char* title;
    const char* hint;
    TvIcon icon;
    TvColor color;
    bool needsPhone;
};

// The order here is the order of the cards on the sheet, and the last entry doubles as the
// fallback of lookOf(), so keep "none" last.
const QList<ModeLook>& modes()
{
    static const QList<ModeLook> list{
        {"link", "approval.link", "approval.link_hint", AppIcons::link, AppColors::primary, true},
        {"price", "approval.price_only", "approval.price_only_hint", AppIcons::whatsappLogo, AppColors::whatsapp, true},
        {"none", "approval.none", "approval.none_hint", AppIcons::storefront, AppColors::primary, false},
    };
    return list;
}

// An unknown mode gets the look of the last entry, so the returned reference is always valid; it
// points into the static list.
const ModeLook& lookOf(const QString& mode)
{
    for (const ModeLook& m : modes()) {
        if (mode == QLatin1String(m.mode))
            return m;
    }
    return modes().constLast();
}

} // namespace

ApprovalModeCard::ApprovalModeCard(const QString& mode, bool offered, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), mode_(mode), offered_(offered)
{
    setObjectName(QStringLiteral("approvalMode_") + mode);
    const ModeLook& look = lookOf(mode);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new IconTile(look.icon, IconTile::Look{40, 21, 12, look.color, look.color, 0.10}), 0,
                   Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title =
        new TextLine(TextKey(look.title), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title->setMaxLines(2);
    auto* hint = new TextLine(TextKey(look.hint), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint->setMaxLines(3);
    texts->addWidget(title);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    // Only an offered card gets a tap handler and keyboard focus. The other one stays visible, so
    // the user sees that the mode exists.
    if (offered) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* activation = new Activation(this);
        // The zero timer runs `onTap` after the tap's own event handling is over, since it can
        // disable this card. With `this` as context the call is dropped if the card is destroyed
        // first.
        activation->setOnTap([this, onTap = std::move(onTap)] { QTimer::singleShot(0, this, onTap); });
    } else {
        auto* faint = new QGraphicsOpacityEffect(this);
        faint->setOpacity(kNotOfferedOpacity);
        setGraphicsEffect(faint);
    }
}

void ApprovalModeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(AppColors::border), 1));
    p.setBrush(QColor(AppColors::card));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// The price starts as the repair's total in plain form, so it can be sent unchanged or edited
// first.
ApprovalSheet::ApprovalSheet(const Json& repair, QWidget* parent)
    : QWidget(parent), repair_(repair), priceText_(approvalPlain(JsonRead::dbl(repair, "total")))
{
    setObjectName(QStringLiteral("approvalSheet"));
    const Json client = JsonRead::mapv(repair, "client");
    const bool phone = clientHasPhone(repair);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(10);

    auto* title = new TextLine(TextKey("approval.title"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold),
                               AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    if (const QString name = JsonRead::str(client, "name"); !name.isEmpty()) {
        auto* who = new TextLine(name, AppTextStyles::font(TextRole::note), AppColors::muted);
        who->setAlignment(Qt::AlignHCenter);
        column->addWidget(who);
    }

    // The field edits `priceText_`, which sendApproval() reads when a card is tapped.
    price_ = new AppTextField(priceText_);
    price_->setObjectName(QStringLiteral("approvalPrice"));
    price_->setLabel(TextKey("approval.price"));
    price_->setHint(QStringLiteral("0"));
    price_->setKeyboardType(KeyboardType::decimal);
    price_->setInputFormatters(moneyFormatters());
    price_->setLtr(true);
    if (const QString currency = JsonRead::str(repair, "currency"); !currency.isEmpty())
        price_->setSuffix(
            new TextLine(currency, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
    if (auto* line = qobject_cast<QLineEdit*>(price_->editor())) {
        line->setAlignment(Qt::AlignCenter);
        line->setFont(AppTextStyles::font(TextRole::titleLarge, QFont::ExtraBold));
    }
    column->addWidget(price_);
    auto* priceHint =
        new TextLine(TextKey("approval.price_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    priceHint->setMaxLines(2);
    column->addWidget(priceHint);
    column->addSpacing(4);

    // Taken before the first card is added: items below this index scroll, those from it on stay
    // in view. Anything new that should scroll must be added above this line.
    const int actions = column->count();
    for (const ModeLook& m : modes()) {
        const QString mode = QString::fromLatin1(m.mode);
        // Without a phone, "link" and "price" are drawn faint and only "none" can be tapped.
        // `mode` is captured by value because the lambda outlives the loop.
        auto* card = new ApprovalModeCard(mode, !m.needsPhone || phone, [this, mode] { send_(mode); });
        cards_.append(card);
        column->addWidget(card);
    }
    // `noPhone_` stays null when the client has a phone, so users of noPhone() must check it.
    if (!phone) {
        noPhone_ = new TextLine(TextKey("approval.no_phone"), AppTextStyles::font(TextRole::note), AppColors::danger);
        noPhone_->setMaxLines(2);
        column->addWidget(noPhone_);
    }
    // A short window scrolls the price; the ways to send it stay in view.
    scrollAboveActions(column, actions);
}

ApprovalSheet::~ApprovalSheet() = default;

// Null when no card has this mode.
ApprovalModeCard* ApprovalSheet::card(const QString& mode) const
{
    for (ApprovalModeCard* c : cards_) {
        if (c->mode() == mode)
            return c;
    }
    return nullptr;
}

void ApprovalSheet::setBusy_(bool busy)
{
    busy_ = busy;
    for (ApprovalModeCard* c : cards_)
        c->setEnabled(!busy);
}

// The sheet must be alive on entry. The parameters are taken by value because a coroutine outlives
// the call, and a reference to the caller's string could dangle after the first wait.
QCoro::Task<> sendApproval(QPointer<ApprovalSheet> sheet, QString mode)
{
    // Repair and price are copied before the wait; afterwards the sheet may no longer exist.
    const Json repair = sheet->repair_;
    const QString price = sheet->priceText_.get();
    sheet->setBusy_(true);
    QString wa;
    std::optional<QString> failure;
    try {
        wa = co_await sendApprovalRequest(repair, mode, price);
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    }
    // The message is shown even if the sheet has gone. If it is still open, its cards work again
    // and the typed price is kept for another try.
    if (failure) {
        Toast::error(*failure);
        if (sheet)
            sheet->setBusy_(false);
        co_return;
    }
    // This true becomes the result of showApprovalSheet().
    if (sheet)
        AppOverlay::close(sheet, true);
    // Runs also when the user dismissed the sheet meanwhile, because the request itself has
    // succeeded.
    co_await finishApproval(mode, wa);
}

void ApprovalSheet::send_(const QString& mode)
{
    // Taps arrive through zero timers, so a second one can already be queued when the first
    // disables the cards; it ends here.
    if (busy_)
        return;
    detached(sendApproval(QPointer<ApprovalSheet>(this), mode));
}

QCoro::Task<bool> showApprovalSheet(Json repair)
{
    // A sheet dismissed without a result gives no value, which counts as false.
    const std::optional<bool> done = co_await showAppSheet<bool>(new ApprovalSheet(repair));
    co_return done.value_or(false);
}
