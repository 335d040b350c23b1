/*
 * Lets the user find a customer or create one, and closes with that customer's map as the sheet's
 * result. Typing changes `query_`, whose listener starts a search in `CustomerPick`; its `results`
 * and `searching` then drive the rows and the progress line. A tapped hit closes the sheet at
 * once, while a new customer is first made in the form and then read back from the service.
 */
#include "features/sales/checkout/customer_pick_sheet.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/customers/customers.h"
#include "features/sales/checkout/customer_pick.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;
constexpr int kAvatar = 38;
// The hits grow with their number up to this share of the window, then scroll.
constexpr qreal kListShare = 0.4;

// Without a session, or with a role other than these two, the answer is no and the constructor
// leaves the button out.
bool mayAddCustomer()
{
    const SessionService* s = SessionService::I();
    if (!s)
        return false;
    const QString role = s->role();
    return role == QLatin1String("admin") || role == QLatin1String("cashier");
}

} // namespace

CustomerPickSheet::CustomerPickSheet(QWidget* parent) : QWidget(parent), pick_(new CustomerPick(this))
{
    setObjectName(QStringLiteral("customerPickSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(10);
    column->addWidget(
        new TextLine(TextKey("pos.pick_client"), AppTextStyles::font(TextRole::heading), AppColors::ink, this));
    field_ = new AppTextField(query_, this);
    field_->setObjectName(QStringLiteral("customerSearch"));
    field_->setHint(TextKey("pos.client_search"));
    field_->setIcon(AppIcons::magnifyingGlass);
    field_->setAutofocus(true);
    column->addWidget(field_);
    progress_ = new ProgressLine(this);
    progress_->setVisible(false);
    column->addWidget(progress_);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hits sit on the sheet's own surface.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport paints its own background apart from the scroll area, so it has to be switched
    // off as well.
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setStyleSheet(QStringLiteral("background: transparent;"));
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    scroll_->setWidget(list_);
    column->addWidget(scroll_);

    if (mayAddCustomer()) {
        new_ = new TextButton(TextKey("pos.new_client"), AppColors::primary, this);
        new_->setObjectName(QStringLiteral("customerNew"));
        new_->setGlyph(AppIcons::userPlus);
        connect(new_, &QAbstractButton::clicked, this, [this] { createCustomer(); });
        column->addWidget(new_, 0, Qt::AlignLeading);
    }

    // The listener holds a guarded pointer and does nothing once the picker object is gone.
    // Searches are started without waiting for earlier ones; `CustomerPick` sorts out which answer
    // counts.
    QPointer<CustomerPick> pick(pick_);
    subs_.push_back(query_.listen([pick](const QString& text) {
        if (pick)
            detached(pick->search(text));
    }));
    subs_.push_back(pick_->results.listen([this] { showResults_(); }));
    subs_.push_back(pick_->searching.listen([this](bool on) { progress_->setVisible(on); }));
    // With no results yet, this first call hides the list, so no empty area shows under the field.
    showResults_();
}

CustomerPickSheet::~CustomerPickSheet() = default;

QList<QWidget*> CustomerPickSheet::resultRows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < rows_->count(); ++i) {
        if (QWidget* w = rows_->itemAt(i)->widget())
            out << w;
    }
    return out;
}

// Rebuilds all the rows and then fits the list's height to them. It runs on each change of
// `results`, so a failed search, which leaves them alone, keeps the rows as they are.
void CustomerPickSheet::showResults_()
{
    clearLayout(rows_);
    for (const Json& c : pick_->results) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 6, 4, 6);
        h->setSpacing(10);
        h->addWidget(new CustomerAvatar(JsonRead::str(c, "c_name"), kAvatar, row));
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        text->addWidget(new TextLine(UiText(JsonRead::str(c, "c_name")),
                                     AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink, row));
        auto* phone = new TextLine(UiText(JsonRead::str(c, "c_phone")), AppTextStyles::font(TextRole::note),
                                   AppColors::muted, row);
        phone->setForceLtr(true);
        text->addWidget(phone);
        h->addLayout(text, 1);
        auto* press = new Pressable(row);
        press->setObjectName(QStringLiteral("customerHit"));
        // A copy, because `c` refers into `results`, which a later search replaces while the tap
        // handler may still be waiting.
        const Json picked = c;
        // The value is wrapped as `Json`, the type that `showAppSheet<Json>` is asked for in the
        // checkout.
        press->setOnTap([this, picked] { AppOverlay::close(this, std::any(picked)); });
        rows_->addWidget(press);
    }
    // In a window 900 high the cap is 360: rows needing 200 get 200, and rows needing 500 get 360
    // and scroll.
    const int cap = int((window() ? window()->height() : 720) * kListShare);
    list_->adjustSize();
    scroll_->setFixedHeight(std::min(cap, list_->sizeHint().height()));
    scroll_->setVisible(!pick_->results.isEmpty());
}

// Runs the form and the read-back as one detached coroutine, with the sheet checked after each
// wait because it may be closed meanwhile. A form left without an id keeps the picker open.
void CustomerPickSheet::createCustomer()
{
    QPointer<CustomerPickSheet> self(this);
    // Taken before the form opens: it serves as the name if the new customer cannot be read back.
    const QString typed = query_.get();
    detached([](QPointer<CustomerPickSheet> sheet, QString typed) -> QCoro::Task<> {
        const std::optional<qint64> id = co_await showCustomerForm();
        if (!sheet || !id)
            co_return;
        const Json picked = co_await CustomerPick::picked(*id, typed);
        if (sheet)
            AppOverlay::close(sheet, std::any(picked));
    }(self, typed));
}
