/*
 * Builds the blocks of one device from its JSON and stands them in one or two columns. fill_
 * parses the record, makes a block for each place or leaves it null, and puts it in the slot with
 * the same index; arrange_ moves the places between the layouts and leaves their content alone.
 * Both apply present_, so a place without a block stays hidden after either step. The constructor
 * makes the places, fills them and starts narrow; from then on refill changes the content and
 * resizeEvent the layout. The free functions read the session while they build, so a changed role
 * or permission shows only after the next fill.
 */
#include "features/trading/detail/trading_detail_body.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "features/store_card/store_card.h"
#include "features/trading/detail/person_card.h"
#include "features/trading/model/trading_device_record.h"
#include "features/trading/widgets/trading_pieces.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These numbers index blocks, slots_, places_ and present_ alike, so a new place must also be
// added to the lists in arrange_ or it will stand in no layout. kPlaces has to stay last because
// it serves as the count: 7 here, the same 7 that sizes present_ in the header.
enum Place {
    kPhoto,
    kHead,
    kMoney,
    kAction,
    kSpecs,
    kSeller,
    kBuyer,
    kPlaces
};

// Without a session the result is an empty string, which fill_ passes on to the record's parser
// with the item.
QString storeCurrency()
{
    const SessionService* session = SessionService::I();
    return session ? session->currency() : QString();
}

TradingLineLook big()
{
    TradingLineLook l;
    l.big = true;
    return l;
}

// The look of the original price, which stands struck through under the price that counts now.
TradingLineLook struck()
{
    TradingLineLook l;
    l.strike = true;
    return l;
}

// Decides in moneyBlock whether buy price, repair cost and profit are built at all; no session
// counts as no permission.
bool finance()
{
    const SessionService* session = SessionService::I();
    return session && session->can(QStringLiteral("finance"));
}

QWidget* photoBlock(const TradingDeviceRecord& r)
{
    auto* box = new DevicePhoto(26, 1.15);
    box->setObjectName(QStringLiteral("tradingPhoto"));
    box->load(r.imageUrl);
    return box;
}

// The status chip is there in either case; condition, featured and category add theirs only when
// the record has them, and the flow layout wraps them on a narrow page.
QWidget* headBlock(const TradingDeviceRecord& r)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tradingHead"));
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* chipsHost = new QWidget;
    auto* chips = new FlowLayout(8, 8, chipsHost);
    if (r.sold())
        chips->addWidget(new TradingChip(TextKey("trading.status_sold"), AppColors::emerald, AppIcons::checkCircle));
    else
        chips->addWidget(new TradingChip(TextKey("trading.status_available"), AppColors::primary, AppIcons::package));
    // The condition becomes the tail of a translation key: a value "used" would look up
    // trading.cond_used, so a new condition needs a new key as well.
    if (!r.condition.isEmpty())
        chips->addWidget(new TradingChip(TextKey(QStringLiteral("trading.cond_") + r.condition), AppColors::info));
    if (r.featured)
        chips->addWidget(new TradingChip(TextKey("trading.featured"), AppColors::warning, AppIcons::star));
    if (!r.category.isEmpty())
        chips->addWidget(new TradingChip(r.category, AppColors::muted, AppIcons::tag));
    column->addWidget(chipsHost);
    auto* name = new TextLine(r.name, AppTextStyles::font(TextRole::headlineSmall, QFont::ExtraBold), AppColors::ink);
    name->setObjectName(QStringLiteral("tradingName"));
    name->setMaxLines(3);
    column->addWidget(name);
    if (!r.serial.isEmpty()) {
        // A serial is copied into other systems: it can be selected, and reads left to right.
        auto* serial = new QLabel(QStringLiteral("SN: ") + r.serial);
        serial->setObjectName(QStringLiteral("tradingSerial"));
        serial->setFont(AppTextStyles::font(TextRole::detail));
        QPalette pal = serial->palette();
        pal.setColor(QPalette::WindowText, AppColors::muted.color());
        serial->setPalette(pal);
        serial->setLayoutDirection(Qt::LeftToRight);
        serial->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        serial->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(serial);
    }
    return w;
}

// Amounts are shown in the currency they were recorded in: sell price, original price and profit
// in the sell currency, buy price and repair cost in the buy currency.
QWidget* moneyBlock(const TradingDeviceRecord& r)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A price of 0 or less counts as not set and shows a dash, so the line stays; the original
    // price and the repair cost drop their whole line instead.
    const QString sellPrice = r.sellPrice > 0 ? Fmt::money(r.sellPrice, r.sellCurrency) : QStringLiteral("—");
    column->addWidget(new TradingLine(TextKey(r.sold() ? "trading.sold_for" : "trading.sell_price"), sellPrice, big()));
    if (r.originalPrice > 0)
        column->addWidget(
            new TradingLine(TextKey("trading.original_price"), Fmt::money(r.originalPrice, r.sellCurrency), struck()));
    if (finance()) {
        auto* divider = new QWidget;
        divider->setObjectName(QStringLiteral("tradingDivider"));
        divider->setFixedHeight(1);
        // A plain QWidget paints the Window colour of its palette only with this on; without it
        // the one-pixel line would not show the border colour.
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, AppColors::border.color());
        divider->setPalette(pal);
        column->addSpacing(8);
        column->addWidget(divider);
        column->addSpacing(8);
        column->addWidget(new TradingLine(TextKey("trading.buy_price"), Fmt::money(r.buyPrice, r.buyCurrency)));
        if (r.repairCost > 0)
            column->addWidget(new TradingLine(TextKey("trading.repair_cost"), Fmt::money(r.repairCost, r.buyCurrency)));
        // The profit is optional, so this test must come before it is dereferenced; without a sell
        // price there is no profit line either.
        if (r.sellPrice > 0 && r.profit) {
            TradingLine::Look look;
            look.bold = true;
            // Only a loss is red: -50 gives danger, while 0 and 50 both give success.
            look.color = *r.profit < 0 ? AppColors::danger : AppColors::success;
            auto* profit = new TradingLine(TextKey(r.sold() ? "trading.profit" : "trading.expected_profit"),
                                           Fmt::money(*r.profit, r.sellCurrency), look);
            profit->setObjectName(QStringLiteral("tradingProfitLine"));
            column->addWidget(profit);
        }
    }
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("tradingMoney"));
    return card;
}

// Gives at most one button, since the two cases exclude each other on sold(). A null result makes
// fill_ hide the place, so a user without the right sees no gap.
QWidget* actionBlock(const TradingDeviceRecord& r, const TradingDetailActions& actions)
{
    const SessionService* session = SessionService::I();
    if (!r.sold() && session && session->canEditParts()) {
        auto* sell = new AppButton(TextKey("trading.sell"), actions.sell);
        sell->setObjectName(QStringLiteral("tradingSell"));
        sell->setKind(BtnKind::lime);
        sell->setIcon(AppIcons::handCoins);
        sell->setExpand(true);
        return sell;
    }
    if (r.sold() && session && session->role() == QLatin1String("admin")) {
        auto* invoice = new AppButton(TextKey("trading.invoice"), actions.invoice);
        invoice->setObjectName(QStringLiteral("tradingInvoice"));
        invoice->setKind(BtnKind::outline);
        invoice->setIcon(AppIcons::receipt);
        invoice->setExpand(true);
        return invoice;
    }
    return nullptr;
}

// Null for a device without specs, so that no card with a bare title appears.
QWidget* specsBlock(const TradingDeviceRecord& r)
{
    if (r.specs.isEmpty())
        return nullptr;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionTitle(TextKey("trading.specs"), AppIcons::sparkle));
    for (const TradingSpec& s : r.specs)
        column->addWidget(new SpecBox(specIcon(s.icon), s.label, s.value));
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("tradingSpecs"));
    card->setPadding(18);
    card->setRadius(22);
    return card;
}

} // namespace

// The places are made once and live as long as the body; only what is in their slots is replaced.
// fill_ has to run before arrange_, which reads present_ to decide what is visible.
TradingDetailBody::TradingDetailBody(const Json& item, const TradingDetailActions& actions, QWidget* parent)
    : QWidget(parent),
      outer_(new QVBoxLayout(this)),
      columns_(new QHBoxLayout),
      start_(new QVBoxLayout),
      end_(new QVBoxLayout),
      columnsHost_(new QWidget(this))
{
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(14);
    columnsHost_->setLayout(columns_);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(kGap);
    // Both columns get the same stretch factor below, which keeps them equally wide whatever their
    // blocks ask for.
    for (QVBoxLayout* c : {start_, end_}) {
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(14);
    }
    columns_->addLayout(start_, 1);
    columns_->addLayout(end_, 1);
    static constexpr int kEnterIndex[kPlaces] = {0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < kPlaces; ++i) {
        auto* slot = new QWidget;
        auto* l = new QVBoxLayout(slot);
        l->setContentsMargins(0, 0, 0, 0);
        slots_.append(l);
        // places_ keeps the widget Enter returns, the one arrange_ moves, and slots_ the layout
        // inside it, the one fill_ empties and fills. The two lists must grow together to share an
        // index.
        places_.append(Enter::enter(slot, kEnterIndex[i]));
    }
    fill_(item, actions);
    arrange_(false);
}

// The rest call comes after the fill because it has to cover the new blocks too.
void TradingDetailBody::refill(const Json& item, const TradingDetailActions& actions)
{
    fill_(item, actions);
    Enter::atRest(this);
}

// Works for the first fill and for each later one. The blocks have no parent until addWidget hands
// them to their slot, so nothing between building and the loop may return early.
void TradingDetailBody::fill_(const Json& item, const TradingDetailActions& actions)
{
    const TradingDeviceRecord r = TradingDeviceRecord::from(item, storeCurrency());
    QWidget* blocks[kPlaces] = {photoBlock(r), headBlock(r), moneyBlock(r), actionBlock(r, actions),
                                specsBlock(r), nullptr,      nullptr};
    // A name or a phone alone is enough for the card. The buyer also needs a sold device, so buyer
    // data on an unsold one stays hidden.
    if (!r.sellerName.isEmpty() || !r.sellerPhone.isEmpty())
        blocks[kSeller] =
            new PersonCard(TextKey("trading.seller"), r.sellerName, r.sellerPhone, r.created, AppIcons::user);
    if (r.sold() && (!r.buyerName.isEmpty() || !r.buyerPhone.isEmpty()))
        blocks[kBuyer] =
            new PersonCard(TextKey("trading.buyer"), r.buyerName, r.buyerPhone, r.updated, AppIcons::handCoins);
    for (int i = 0; i < kPlaces; ++i) {
        clearLayout(slots_[i]);
        if (blocks[i])
            slots_[i]->addWidget(blocks[i]);
        // Kept beyond this call because arrange_ has to set the visibility again after it has
        // moved the places.
        present_[i] = blocks[i] != nullptr;
        places_[i]->setVisible(present_[i]);
    }
}

// Takes the places out of whichever layout holds them and adds them again in the order of the
// wanted form.
void TradingDetailBody::arrange_(bool wide)
{
    // wide_ starts as false, so without arranged_ the constructor's arrange_(false) would return
    // here and no place would ever get into the narrow layout.
    if (arranged_ && wide == wide_)
        return;
    arranged_ = true;
    wide_ = wide;
    // Where a place stands is not tracked, so it is removed from all three layouts; removeWidget
    // does nothing in a layout that does not hold it.
    for (QWidget* p : places_) {
        start_->removeWidget(p);
        end_->removeWidget(p);
        outer_->removeWidget(p);
    }
    outer_->removeWidget(columnsHost_);
    if (wide) {
        for (int i : {kPhoto, kSpecs, kSeller, kBuyer})
            start_->addWidget(places_[i]);
        for (int i : {kHead, kMoney, kAction})
            end_->addWidget(places_[i]);
        // The stretches take the spare height of the shorter column, so its blocks stay at the top
        // instead of spreading out.
        start_->addStretch(1);
        end_->addStretch(1);
        outer_->addWidget(columnsHost_);
        columnsHost_->show();
    } else {
        // The stretches of the two columns go with them.
        for (QVBoxLayout* c : {start_, end_}) {
            // The places were removed above, so only spacer items are left to delete. Left in,
            // they would stand before the blocks on the next wide layout and push them down.
            while (c->count() > 0)
                delete c->takeAt(0);
        }
        columnsHost_->hide();
        for (int i : {kPhoto, kHead, kMoney, kAction, kSpecs, kSeller, kBuyer})
            outer_->addWidget(places_[i]);
    }
    // A moved block is hidden by its new parent until it is shown again.
    for (int i = 0; i < kPlaces; ++i)
        places_[i]->setVisible(present_[i]);
}

// Reads the order from the layouts themselves, so it reports what arrange_ really did and not what
// the enum says.
QStringList TradingDetailBody::order() const
{
    QStringList out;
    const auto add = [this, &out](QLayout* l) {
        for (int i = 0; i < l->count(); ++i) {
            QWidget* place = l->itemAt(i)->widget();
            // Stretches have no widget and are skipped. isVisibleTo asks whether the place itself
            // is hidden, so the answer is right even before the page is on screen.
            if (!place || place == columnsHost_ || !place->isVisibleTo(place->parentWidget()))
                continue;
            for (QWidget* child : place->findChildren<QWidget*>()) {
                if (child->objectName().startsWith(QLatin1String("trading"))) {
                    out << child->objectName();
                    // One name stands for a place; without the break the money card would also
                    // list its tradingDivider and tradingProfitLine.
                    break;
                }
            }
        }
    };
    if (wide_) {
        add(start_);
        add(end_);
    } else {
        add(outer_);
    }
    return out;
}

// The width is already the new one here: 819 gives one column, 820 gives two. Most resizes stay on
// one side of the limit and end at the first test of arrange_.
void TradingDetailBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange_(width() >= kWideFrom);
}
