/*
 * Builds the dashboard's widgets once and afterwards refills them in place from the controller.
 * The page calls showAnswer when an answer is there to show, showAnnouncements after a dismissal
 * and setWide when the width may have changed. The first showAnswer also wraps the side cards in
 * their entrances and places them. The check-in card follows its own path: it loads in a hidden
 * holder and is swapped in by a callback, while an event filter ties its host's visibility to the
 * card's.
 */
#include "features/dashboard/page/dashboard_body.h"

#include "core/data/scoped.h"
#include "core/platform/launch.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/dashboard/cards/announcement_card.h"
#include "features/dashboard/cards/dashboard_stats.h"
#include "features/dashboard/cards/finance_card.h"
#include "features/dashboard/cards/latest_repairs.h"
#include "features/dashboard/cards/low_stock_card.h"
#include "features/dashboard/cards/onboarding_card.h"
#include "features/dashboard/cards/today_row.h"
#include "features/dashboard/page/dashboard_controller.h"
#include "features/hr/hr.h"
#include "features/repairs/repairs.h"
#include "features/shell/shell.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/motion/enter.h"
#include "ui/nav/app_nav.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

namespace {

// Sections of areas that name their routes nowhere yet, as the shell's menu names them.
constexpr const char* kProducts = "/products";
constexpr const char* kCustomers = "/customers";
constexpr const char* kInvoices = "/invoices";

// A layout's widgets leave the screen at once and are deleted on the next turn.
void empty(QLayout* layout)
{
    // Hidden before the layout is cleared, since a widget awaiting deletion would otherwise still
    // be painted beside its replacement.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget())
            w->hide();
    }
    clearLayout(layout);
}

QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

DashboardBody::DashboardBody(DashboardController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller)
{
    setObjectName(QStringLiteral("dashboardBody"));
    auto* outer = column(this, 0);

    announcements_ = new QWidget;
    announcements_->setObjectName(QStringLiteral("announcements"));
    announcementsLayout_ = column(announcements_, kAnnouncementGap);
    outer->addWidget(announcements_);

    // The host stays hidden, and so takes no room in the column, until a loaded card that wants to
    // be seen is swapped in.
    attendanceHost_ = new QWidget;
    attendanceHost_->setObjectName(QStringLiteral("attendanceHost"));
    attendanceLayout_ = column(attendanceHost_, 0);
    attendanceHost_->hide();
    outer->addWidget(attendanceHost_);

    stats_ = new DashboardStats([](const QString& code) {
        // The overdue counter filters by lateness, the others by status.
        goSection(QString::fromLatin1(RepairsRoutes::kList), code == QLatin1String(RepairStatus::kOverdue)
                                                                 ? Json{{"overdue", true}}
                                                                 : Json{{"status", code.toStdString()}});
    });
    outer->addWidget(stats_);
    outer->addSpacing(kStatsGap);

    // These cards are made without a place. The first showAnswer puts the four side cards into
    // side_, and arrange_ puts side_ and latest_ into the arrangement, whether setWide or
    // showAnswer asks for it first.
    today_ = new TodayRow;
    lowStock_ = new LowStockCard([] { goSection(QString::fromLatin1(kProducts), Json("parts")); });
    finance_ = new FinanceCard;
    onboarding_ = new OnboardingCard([this](const QString& step) { openStep_(step); });
    latest_ = new LatestRepairs(
        [] { goSection(QString::fromLatin1(RepairsRoutes::kList)); },
        [](const Json& row) {
            // The detail route takes the id as a number, whatever form it came in.
            detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(JsonRead::intv(row, "r_id"))));
        });

    arrangement_ = new QWidget;
    arrangement_->setObjectName(QStringLiteral("dashboardColumns"));
    arrangementLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, arrangement_);
    arrangementLayout_->setContentsMargins(0, 0, 0, 0);
    side_ = new QWidget;
    side_->setObjectName(QStringLiteral("dashboardSide"));
    sideLayout_ = column(side_, kNarrowGap);
    outer->addWidget(arrangement_);
    outer->addStretch(1);
}

DashboardBody::~DashboardBody() = default;

void DashboardBody::goSection(const QString& route, const std::optional<Json>& args)
{
    // Without a shell controller in scope the call does nothing.
    if (auto* shell = Scoped::find<ShellController>())
        shell->go(route, args);
}

void DashboardBody::openStep_(const QString& step)
{
    // Adding a repair opens a page of its own through AppNav; the other branches switch the
    // shell's section. Products also takes an argument, as the low-stock card does with "parts".
    if (step == QLatin1String("customer"))
        goSection(QString::fromLatin1(kCustomers));
    else if (step == QLatin1String("device"))
        goSection(QString::fromLatin1(kProducts), Json("devices"));
    else if (step == QLatin1String("repair"))
        detached(AppNav::full(QString::fromLatin1(RepairsRoutes::kAdd)));
    else if (step == QLatin1String("whatsapp"))
        goSection(QString::fromLatin1(RepairsRoutes::kList));
    else if (step == QLatin1String("invoice"))
        goSection(QString::fromLatin1(kInvoices));
}

void DashboardBody::showAnswer()
{
    const DashboardController& c = *controller_;
    showAnnouncements();
    showCard_();
    // Read before entered_ is set below, so the counters, the side cards and the latest repairs
    // agree on whether this is the first showing.
    const bool enter = !entered_;
    stats_->setCounts(c.counts(), repairStatuses(), enter);
    today_->setToday(c.today());
    lowStock_->setCount(c.lowStock());
    // When the answer has no figures the card keeps its former ones, but its slot is hidden
    // further down.
    if (const std::optional<DashboardFinance> finance = c.finance())
        finance_->setFinance(*finance);
    if (const std::optional<DashboardOnboarding> onboarding = c.onboarding())
        onboarding_->setSteps(*onboarding);
    // The two lists and sideSlots_ match by position, so a card added or moved in one must be
    // added or moved in the other.
    const QList<QWidget*> cards{today_, lowStock_, finance_, onboarding_};
    const QList<bool> shown{true, c.lowStock() > 0, c.finance().has_value(), c.onboarding().has_value()};
    if (!entered_) {
        // Each card comes in after those above it that are shown.
        int index = 2;
        // All four cards get a slot, even those hidden now, because a later answer may show them.
        // With no low stock but both optional cards present, today gets 2, low stock 3, finance 3
        // and the checklist 4: the hidden card does not use up its number.
        for (int i = 0; i < cards.size(); ++i) {
            sideSlots_ << Enter::enter(cards.at(i), index);
            if (shown.at(i))
                ++index;
            sideLayout_->addWidget(sideSlots_.last());
        }
    }
    // Visibility is set on the slot around the card, so that a hidden card leaves no empty wrapper
    // and no spacing in the column.
    for (int i = 0; i < sideSlots_.size(); ++i)
        sideSlots_.at(i)->setVisible(shown.at(i));
    latest_->setRows(c.latest(), enter);
    entered_ = true;
    arrange_();
}

void DashboardBody::showAnnouncements()
{
    const QList<DashboardAnnouncement> list = controller_->announcements();
    announcements_->setVisible(!list.isEmpty());
    // The gap under the last one.
    announcementsLayout_->setContentsMargins(0, 0, 0, list.isEmpty() ? 0 : kAnnouncementGap);
    // Reloads often bring the same messages; stopping here keeps their cards untouched.
    if (list == shownAnnouncements_)
        return;
    // A dismissal takes its card away and leaves the others as they are: when the new list is
    // the shown one less some items, only their cards go.
    QList<bool> stays;
    // Walks both lists with at marking the next item expected. Shown A, B, C against new A, C
    // gives stays true, false, true and at ends at 2, the new list's size, so only B goes. Shown
    // A, B against B, A ends at 1, and against A, B, C at 2 of 3; both are rebuilt below.
    qsizetype at = 0;
    for (const DashboardAnnouncement& shown : std::as_const(shownAnnouncements_)) {
        const bool same = at < list.size() && shown == list.at(at);
        stays << same;
        at += same ? 1 : 0;
    }
    // The size check guards the loop, which uses one index for the cards and for the items they
    // show.
    if (at == list.size() && announcementCards_.size() == shownAnnouncements_.size()) {
        QList<QPointer<QWidget>> kept;
        for (qsizetype i = 0; i < stays.size(); ++i) {
            QWidget* card = announcementCards_.at(i);
            if (stays.at(i)) {
                kept << card;
            } else if (card) {
                card->hide();
                announcementsLayout_->removeWidget(card);
                // Deleted later, not at once, because a dismissal starts in this card's own button
                // and its handler may still be running.
                card->deleteLater();
            }
        }
        announcementCards_ = kept;
        shownAnnouncements_ = list;
        return;
    }
    shownAnnouncements_ = list;
    empty(announcementsLayout_);
    announcementCards_.clear();
    for (const DashboardAnnouncement& a : list) {
        // The id is copied because the callback outlives this loop and its reference to the item.
        // The controller is held by a guarded pointer for the same reason.
        const qint64 id = a.id;
        QPointer<DashboardController> c(controller_);
        auto* card = new AnnouncementCard(
            a, [](const QString& url) { detached(Launch::url(url)); },
            [c, id] {
                if (c)
                    c->hideAnn(id);
            });
        announcementsLayout_->addWidget(card);
        announcementCards_ << card;
    }
}

void DashboardBody::showCard_()
{
    // Answers are told apart by the record's identity, not its content, so a reload with equal
    // figures still makes a new card. Keeping the shared pointer in cardFor_ also keeps that
    // record alive, so a later one cannot turn up at the same address and pass for it.
    const std::shared_ptr<const DashboardData>& data = controller_->data.get();
    if (!data || data == cardFor_)
        return;
    cardFor_ = data;
    // A fresh card for the new answer loads on its own; it takes the old one's place once it
    // has an answer, so the old one shows meanwhile.
    auto* holder = new QWidget(attendanceHost_);
    // The holder is a child of the host but not yet in its layout, so it takes no room while the
    // card loads.
    holder->hide();
    auto* holderLayout = column(holder, 0);
    holderLayout->setContentsMargins(0, 0, 0, kAnnouncementGap);
    QPointer<QWidget> fresh = holder;
    comingCard_ = holder;
    QWidget* card = ::attendanceCard([this, fresh] {
        // Only the newest holder may go in. If a second answer came while the first card was
        // loading, the first card's callback finds comingCard_ pointing elsewhere and stops.
        // Clearing comingCard_ makes a repeated call stop here too.
        if (!fresh || fresh != comingCard_)
            return;
        comingCard_.clear();
        empty(attendanceLayout_);
        attendanceLayout_->addWidget(fresh);
        // The card is put into the holder's layout only after attendanceCard has returned, so this
        // callback counts on running later than that.
        card_ = fresh->layout()->itemAt(0)->widget();
        fresh->show();
        // Asks whether the card would be visible inside its holder. A plain isVisible would be
        // false whenever the host itself is hidden, and the host would then never open.
        attendanceHost_->setVisible(card_ && card_->isVisibleTo(fresh));
    });
    holderLayout->addWidget(card);
    // The card shows itself when the answer names the user; the host follows it.
    card->installEventFilter(this);
}

bool DashboardBody::eventFilter(QObject* watched, QEvent* event)
{
    // The ToParent events come when the card's own visibility is set, even inside a hidden host;
    // plain Show events would not arrive there.
    const bool shownOrHidden = event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
    // The filter also sits on cards still loading. Their changes are ignored here, and their state
    // is read once when they are swapped in.
    if (shownOrHidden && watched == card_.data())
        attendanceHost_->setVisible(event->type() == QEvent::ShowToParent);
    return QWidget::eventFilter(watched, event);
}

void DashboardBody::setWide(bool wide)
{
    // An empty arrangement goes on even when the width class is unchanged: wide_ starts false, so
    // a first setWide(false) must still place the widgets.
    if (wide_ == wide && arrangementLayout_->count() > 0)
        return;
    wide_ = wide;
    arrange_();
}

void DashboardBody::arrange_()
{
    // Wide: the latest repairs at the start side, the side cards at the end side, top-aligned.
    // Narrow: the side cards one under the other, then the latest repairs.
    const QBoxLayout::Direction direction = wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Both widgets placed in the right direction means nothing to do, which spares a new layout
    // pass on each resize and answer.
    const bool placed = arrangementLayout_->count() == 2;
    if (placed && arrangementLayout_->direction() == direction)
        return;
    // Taken out and added again because the two directions need opposite orders. removeWidget
    // neither deletes nor hides, and does nothing for a widget not yet placed.
    arrangementLayout_->removeWidget(latest_);
    arrangementLayout_->removeWidget(side_);
    arrangementLayout_->setDirection(direction);
    arrangementLayout_->setSpacing(wide_ ? kWideGap : kNarrowGap);
    sideLayout_->setSpacing(wide_ ? kWideSideGap : kNarrowGap);
    if (wide_) {
        // Stretch 3 to 2 shares what the gap leaves: of 1020 pixels, 20 go to the gap, 600 to the
        // repairs and 400 to the side, as far as their size limits allow.
        arrangementLayout_->addWidget(latest_, 3, Qt::AlignTop);
        arrangementLayout_->addWidget(side_, 2, Qt::AlignTop);
    } else {
        arrangementLayout_->addWidget(side_);
        arrangementLayout_->addWidget(latest_);
    }
}
