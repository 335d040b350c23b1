/*
 * Drives the booking of a stock part from search to request. showPartPicker opens PartSearchSheet,
 * waits for the picked item, opens QtySheet for it, waits for the count, then hands both to the
 * controller's addPart. The search sheet holds no results of its own: it listens to the loading,
 * failed and results values of PartSearch and redraws from them, while typed text goes the other
 * way through setText. Both sheets deliver their answer through AppOverlay::close, and a sheet
 * closed without one ends the flow before any booking request is sent.
 */
#include "features/repairs/parts/part_search_sheet.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "features/repairs/parts/repair_parts_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kSidePad = 20;

// Without a session the answer is no, so costs stay hidden until the "finance" right is known.
bool seesCosts()
{
    const SessionService* session = SessionService::I();
    return session && session->can(QStringLiteral("finance"));
}

UiText availableText(int n)
{
    return UiText(TextKey("repair.available")) + UiText(QStringLiteral(": ") + QString::number(n));
}

// One result: a tinted tile, the name, category and stock, the unit cost for finance users.
QWidget* resultRow(const PartSearchItem& item, bool finance, const QString& currency, std::function<void()> onTap)
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(12);
    row->addWidget(
        new IconTile(AppIcons::package, IconTile::Look{40, 20, 12, AppColors::primary, AppColors::primary, 0.10}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextLine(item.name, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
    name->setObjectName(QStringLiteral("partResultName"));
    texts->addWidget(name);
    // The category and its dot are added together, so a part without a category reads just the
    // stock text, with no leading separator.
    UiText sub;
    if (!item.category.isEmpty())
        sub = UiText(item.category) + UiText(QStringLiteral(" · "));
    sub += availableText(item.quantity);
    auto* subtitle = new TextLine(sub, AppTextStyles::font(TextRole::note), AppColors::muted);
    subtitle->setObjectName(QStringLiteral("partResultSub"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    if (finance) {
        auto* cost =
            new TextLine(Fmt::money(item.unitCost, currency), AppTextStyles::font(TextRole::detail), AppColors::muted);
        cost->setObjectName(QStringLiteral("partResultCost"));
        row->addWidget(cost);
    }
    auto* press = new Pressable(body);
    press->setObjectName(QStringLiteral("partResult"));
    press->setScale(Pressable::kCardScale);
    press->setOnTap(std::move(onTap));
    return press;
}

} // namespace

// The order matters: text_ exists before buildHeader_ binds the field to it, and followSearch_
// comes last because its first sync touches the field, the progress line, the empty text and both
// boxes. search_ is a child of the sheet and goes with it.
PartSearchSheet::PartSearchSheet(RepairPartsController* parts, QString currency, QWidget* parent)
    : QWidget(parent),
      currency_(std::move(currency)),
      finance_(seesCosts()),
      text_(std::make_unique<Obs<QString>>()),
      search_(new PartSearch(parts, this))
{
    setObjectName(QStringLiteral("partSearchSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(kSidePad, 4, kSidePad, 12);
    col->setSpacing(10);
    buildHeader_(col);
    QWidget* scroll = buildResults_();
    // The results and the empty box have the same stretch and sync shows one of them at a time, so
    // whichever is visible fills the space under the field.
    col->addWidget(scroll, 1);
    QWidget* emptyBox = buildEmpty_();
    col->addWidget(emptyBox, 1);
    followSearch_(scroll, emptyBox);
}

void PartSearchSheet::buildHeader_(QVBoxLayout* col)
{
    col->addWidget(
        new TextLine(TextKey("repair.add_part"), AppTextStyles::font(TextRole::titleMedium), AppColors::ink));
    field_ = new SearchField(*text_);
    field_->setObjectName(QStringLiteral("partSearchField"));
    field_->setHint(TextKey("repair.part_search"));
    col->addWidget(field_);
    progress_ = new ProgressLine;
    col->addWidget(progress_);
}

QWidget* PartSearchSheet::buildResults_()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(2);
    // This stretch pushes a short list to the top. rebuild_ counts on it being the last item and
    // the only one that is not a row.
    list_->addStretch(1);
    // setWidget switches on the content's background fill, so switching it off has to come after
    // this call.
    scroll->setWidget(content);
    // The sheet's surface shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

// What shows in place of the results when there are none: nothing found, or the search failed.
QWidget* PartSearchSheet::buildEmpty_()
{
    auto* emptyBox = new QWidget;
    emptyBox->setObjectName(QStringLiteral("partSearchEmpty"));
    auto* emptyCol = new QVBoxLayout(emptyBox);
    emptyCol->addStretch(1);
    emptyCol->addWidget(new IconLabel(AppIcons::package, 40, AppColors::faint), 0, Qt::AlignHCenter);
    empty_ = new TextLine(UiText(), AppTextStyles::font(TextRole::message), AppColors::muted);
    empty_->setAlignment(Qt::AlignHCenter);
    emptyCol->addWidget(empty_, 0, Qt::AlignHCenter);
    emptyCol->addStretch(2);
    return emptyBox;
}

// Ties the field to the search and the search to the view. The two boxes are passed in because
// only the sync below needs them.
void PartSearchSheet::followSearch_(QWidget* scroll, QWidget* emptyBox)
{
    connect(field_, &SearchField::changed, this, [this](const QString& text) { search_->setText(text); });
    // Works out the whole view from the current values, so it may run after any of them changes.
    // With a search running and no results yet, the bare list area and the progress line show and
    // the empty box stays hidden, so "nothing found" does not flash up early. If a later search
    // fails while older results are held, those rows stay visible and the error text is set on a
    // hidden box.
    const auto sync = [this, scroll, emptyBox] {
        const bool loading = search_->loading.get();
        const bool any = !search_->results.get().isEmpty();
        progress_->setVisible(loading);
        scroll->setVisible(any || loading);
        emptyBox->setVisible(!any && !loading);
        empty_->setText(TextKey(search_->failed.get() ? "err.generic" : "repair.no_parts_found"));
    };
    subs_.push_back(search_->loading.listen([sync](bool) { sync(); }));
    subs_.push_back(search_->failed.listen([sync](bool) { sync(); }));
    // Rows are rebuilt before the sync, so the list already holds the new results when it is
    // shown.
    subs_.push_back(search_->results.listen([this, sync](const QList<PartSearchItem>&) {
        rebuild_();
        sync();
    }));
    // The listeners report changes, so the starting state is applied once by hand.
    sync();
}

// Stopping first cancels a waiting keystroke and makes a reply still on its way be dropped. The
// subscriptions end while search_ still exists, since child objects are deleted later, by the base
// class.
PartSearchSheet::~PartSearchSheet()
{
    search_->stop();
    subs_.clear();
}

QList<QWidget*> PartSearchSheet::rows() const
{
    return rows_;
}

// Replaces all rows with the current results. Each row remembers only its index, which stays right
// because the rows are rebuilt whenever the results change.
void PartSearchSheet::rebuild_()
{
    // The stretch at the end stays.
    while (list_->count() > 1) {
        // takeAt hands over the layout item but not its widget, so each is disposed of separately.
        // The widget goes through deleteLater, which lets an event it is still handling finish.
        QLayoutItem* item = list_->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    rows_.clear();
    const QList<PartSearchItem>& items = search_->results.get();
    for (int i = 0; i < items.size(); ++i) {
        QWidget* row = resultRow(items.at(i), finance_, currency_, [this, i] { pick(i); });
        list_->insertWidget(i, row);
        rows_.append(row);
    }
}

// An index outside the current results is ignored and the sheet stays open. The search is stopped
// before closing, so no late reply can replace the list that `items` refers to.
void PartSearchSheet::pick(int index)
{
    const QList<PartSearchItem>& items = search_->results.get();
    if (index < 0 || index >= items.size())
        return;
    search_->stop();
    AppOverlay::close(this, items.at(index));
}

// A widget can be shown more than once, for example after its window was hidden. The flag keeps
// the first search and the focus change to the first time.
void PartSearchSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    search_->start();
    field_->editor()->setFocus(Qt::OtherFocusReason);
}

// Builds the sheet around a count that starts at 1, which is within range because max() is at
// least 1. sync_ runs last, once both buttons exist, to give them their handlers.
QtySheet::QtySheet(const PartSearchItem& item, QWidget* parent) : QWidget(parent), item_(item)
{
    setObjectName(QStringLiteral("partQtySheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(kSidePad, 4, kSidePad, 26);
    col->setSpacing(12);
    auto* name = new TextLine(item_.name, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    name->setObjectName(QStringLiteral("partQtyName"));
    name->setAlignment(Qt::AlignHCenter);
    name->setMaxLines(2);
    col->addWidget(name);
    // Shows the bookable limit, not the raw stock: a quantity of 12000 reads 9999 here.
    auto* available = new TextLine(availableText(max()), AppTextStyles::font(TextRole::note), AppColors::muted);
    available->setObjectName(QStringLiteral("partQtyAvailable"));
    available->setAlignment(Qt::AlignHCenter);
    col->addWidget(available);

    auto* stepper = new QHBoxLayout;
    stepper->setSpacing(18);
    stepper->addStretch(1);
    minus_ = new CircleBtn(AppIcons::minusBold);
    minus_->setObjectName(QStringLiteral("partQtyMinus"));
    stepper->addWidget(minus_);
    number_ =
        new TextLine(QString::number(qty_), AppTextStyles::font(TextRole::headlineSmall, QFont::Bold), AppColors::ink);
    number_->setObjectName(QStringLiteral("partQtyNumber"));
    number_->setAlignment(Qt::AlignHCenter);
    number_->setForceLtr(true);
    // The minimum width keeps the buttons on either side from shifting when a short number gains a
    // digit or springs in.
    number_->setMinimumWidth(72);
    stepper->addWidget(number_);
    plus_ = new CircleBtn(AppIcons::plusBold);
    plus_->setObjectName(QStringLiteral("partQtyPlus"));
    stepper->addWidget(plus_);
    stepper->addStretch(1);
    col->addLayout(stepper);

    // The handler reads qty_ when tapped, so the sheet closes with the count as last stepped.
    add_ = new AppButton(TextKey("repair.add_part"), [this] { AppOverlay::close(this, qty_); });
    add_->setObjectName(QStringLiteral("partQtyAdd"));
    add_->setIcon(AppIcons::checkBold);
    add_->setExpand(true);
    col->addWidget(add_);
    sync_();
}

// Moves the count by any amount and stops at the ends: from 3, step(-5) gives 1, and with a
// maximum of 4, step(10) gives 4. When the count does not move, nothing is redrawn or animated.
void QtySheet::step(int by)
{
    const int next = std::clamp(qty_ + by, 1, max());
    if (next == qty_)
        return;
    qty_ = next;
    number_->setText(QString::number(qty_));
    if (Motion::on()) {
        // The number springs in at its new value.
        auto* anim = new QVariantAnimation(number_);
        anim->setDuration(kScaleMs);
        anim->setStartValue(0.8);
        anim->setEndValue(1.0);
        // OutBack runs past its end value before settling, so the font grows from 0.8 of its size
        // to slightly over full size and then back to it.
        anim->setEasingCurve(QEasingCurve::OutBack);
        connect(anim, &QVariantAnimation::valueChanged, number_, [n = number_](const QVariant& v) {
            n->setFont(AppTextStyles::fitted(AppTextStyles::size(TextRole::headlineSmall) * v.toReal(), QFont::Bold));
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    sync_();
}

// Sets the handlers and the enabled state from the same limits, so neither button can step out of
// range. At 1 the minus is off, at the maximum the plus is off, and with a maximum of 1 both are.
// The casts hold because the constructor makes both buttons as CircleBtn.
void QtySheet::sync_()
{
    auto* minus = static_cast<CircleBtn*>(minus_);
    auto* plus = static_cast<CircleBtn*>(plus_);
    minus->setOnTap(qty_ >= 2 ? std::function<void()>([this] { step(-1); }) : std::function<void()>());
    plus->setOnTap(qty_ < max() ? std::function<void()>([this] { step(1); }) : std::function<void()>());
    minus->setEnabled(qty_ >= 2);
    plus->setEnabled(qty_ < max());
}

QCoro::Task<> showPartPicker(RepairPartsController* parts, QString currency)
{
    // The repair's card can go away while a sheet is open and take the controller with it. The
    // guard then turns null, so it is checked again after each wait.
    QPointer<RepairPartsController> guard(parts);
    if (!guard)
        co_return;
    const std::optional<PartSearchItem> item = co_await showAppSheet<PartSearchItem>(
        new PartSearchSheet(parts, currency), SheetOptions::fixed(PartSearchSheet::kHeightShare));
    if (!item || !guard)
        co_return;
    // The item was returned by value, so it outlives the search sheet it came from.
    const std::optional<int> qty = co_await showAppSheet<int>(new QtySheet(*item), SheetOptions::fit());
    if (!qty || *qty <= 0 || !guard)
        co_return;
    co_await guard->addPart(*item, *qty);
}
