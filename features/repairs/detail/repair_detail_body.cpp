/*
 * Builds the cards of one repair and moves them between a one-column and a two-column layout as
 * the width changes. The constructor makes nine slots and passes each through its entrance once;
 * fill_ builds the cards from the controller's present record and puts them into the slots, and
 * refill runs the same step for a later answer. arrange_ moves places between the layouts but
 * builds and deletes no card. slots_, places_() and the card list in fill_ are matched by index,
 * so the three must keep one order.
 */
#include "features/repairs/detail/repair_detail_body.h"

#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/repairs/detail/repair_client_card.h"
#include "features/repairs/detail/repair_detail_controller.h"
#include "features/repairs/detail/repair_detail_figures.h"
#include "features/repairs/detail/repair_device_card.h"
#include "features/repairs/detail/repair_hero_card.h"
#include "features/repairs/detail/repair_money_card.h"
#include "features/repairs/detail/repair_progress_card.h"
#include "features/repairs/detail/repair_qr_card.h"
#include "features/repairs/detail/repair_timeline_card.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/motion/enter.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Each place in its entrance, which plays on the body's first show.
QWidget* entering(QWidget* place, int index)
{
    return Enter::enter(place, index);
}

} // namespace

// One place of the column: holds the card of the latest answer.
class RepairDetailBody::Slot : public QWidget {
public:
    explicit Slot(QWidget* parent = nullptr) : QWidget(parent)
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
    }
    QWidget* card() const { return card_; }
    // `card` (or none) in place of the card held.
    void put(QWidget* card)
    {
        // Deleting a widget also takes it out of its layout. The QPointer reads null once a card
        // has been destroyed elsewhere, so it is not deleted twice.
        delete card_;
        card_ = card;
        if (card) {
            layout_->addWidget(card);
            // Shown at once because a layout gives a hidden widget no room, and refill lays out
            // right after the cards are put in.
            card->show();
        }
    }

private:
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> card_;
};

RepairDetailBody::RepairDetailBody(RepairDetailController* controller, const RepairDetailActions& actions,
                                   RepairDetailInserts inserts, QWidget* parent)
    : QWidget(parent)
{
    // Addresses of the members, so the loop can fill them; the order is that of places_().
    QList<QWidget**> places{&hero_, &progress_, &client_, &device_, &photo_, &money_, &parts_, &timeline_, &qr_};
    // Device and photo, the tops of the two columns in the wide layout, share index 3, so nine
    // places use the indexes 0 to 7.
    const QList<int> indexes{0, 1, 2, 3, 3, 4, 5, 6, 7};
    for (int i = 0; i < places.size(); ++i) {
        auto* slot = new Slot(this);
        slots_ << slot;
        *places[i] = entering(slot, indexes[i]);
    }
    fill_(controller, actions, inserts);

    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(kGap);
    columnsHost_ = new QWidget(this);
    columns_ = new QHBoxLayout(columnsHost_);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(kGap);
    // Each column gets its share of the width, whatever its cards would ask for.
    auto column = [this](QWidget*& host, QVBoxLayout*& layout, int share) {
        host = new QWidget(columnsHost_);
        host->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kGap);
        columns_->addWidget(host, share, Qt::AlignTop);
    };
    // The shares are stretch factors: at a width of 860 the gap of 14 leaves 846, about 508 for
    // this column and 338 for the other.
    column(startHost_, start_, 3);
    column(endHost_, end_, 2);
    // Starts as one column until a resize event brings the real width. It has to come after the
    // layouts are made, since arrange_ empties and refills them.
    arrange_(false);
}

void RepairDetailBody::fill_(RepairDetailController* controller, const RepairDetailActions& actions,
                             RepairDetailInserts inserts)
{
    const Json repair = controller->repair();
    const bool canEdit = controller->canEdit();
    const SessionService* session = SessionService::I();
    // Stays null when no approval is to be shown, and the progress card is handed it either way.
    // Without a session, approval and the finance right both count as off.
    QWidget* approval = nullptr;
    if (RepairApprovalCard::visibleFor(repair, session && session->approvalOn()))
        approval = new RepairApprovalCard(repair, canEdit, actions.askApproval);
    // A card added here needs a slot and a place at the same index. The photo and parts cards
    // arrive ready made and are deleted by the next fill, so each call must bring new ones.
    const QList<QWidget*> cards{
        new RepairHeroCard(repair, canEdit, actions),
        new RepairProgressCard(JsonRead::str(repair, "status"), approval),
        new RepairClientCard(repair, actions),
        new RepairDeviceCard(repair),
        inserts.photo,
        new RepairMoneyCard(RepairMoney::from(repair, controller->partsCost()),
                            session && session->can(QStringLiteral("finance"))),
        inserts.parts,
        new RepairTimelineCard(RepairLogEntry::listFrom(controller->log())),
        RepairQrCard::visibleFor(repair) ? new RepairQrCard(repair, actions) : nullptr,
    };
    const QList<QWidget*> places = places_();
    for (int i = 0; i < cards.size(); ++i) {
        slots_[i]->put(cards[i]);
        // The place is named as its card, so the layout can be read back.
        const QString name = cards[i] ? cards[i]->objectName() : QString();
        slots_[i]->setObjectName(name);
        places[i]->setObjectName(name);
        // An empty place is hidden but stays in its layout, so a later answer can bring its card
        // back without arrange_ running again.
        places[i]->setVisible(cards[i] != nullptr);
    }
}

void RepairDetailBody::refill(RepairDetailController* controller, const RepairDetailActions& actions,
                              RepairDetailInserts inserts)
{
    // No frame shows a place emptied: the new cards are laid out before the body paints again.
    setUpdatesEnabled(false);
    fill_(controller, actions, inserts);
    for (QWidget* place : places_())
        Enter::atRest(place);
    // Runs the layout now instead of waiting for the request Qt posts, so the new sizes stand
    // before painting is allowed again.
    if (layout())
        layout()->activate();
    setUpdatesEnabled(true);
}

QList<QWidget*> RepairDetailBody::places_() const
{
    return {hero_, progress_, client_, device_, photo_, money_, parts_, timeline_, qr_};
}

void RepairDetailBody::arrange_(bool wide)
{
    // wide_ starts as false, so without arranged_ the constructor's arrange_(false) would return
    // here and lay out nothing.
    if (arranged_ && wide == wide_)
        return;
    arranged_ = true;
    wide_ = wide;
    // takeAt hands over the layout item, not the widget: deleting it drops the old position or
    // stretch while the places and columnsHost_ live on.
    for (QBoxLayout* l :
         {static_cast<QBoxLayout*>(outer_), static_cast<QBoxLayout*>(start_), static_cast<QBoxLayout*>(end_)})
        while (QLayoutItem* item = l->takeAt(0))
            delete item;
    auto put = [](QBoxLayout* l, QWidget* w) {
        if (w)
            l->addWidget(w);
    };
    if (wide) {
        put(outer_, hero_);
        put(outer_, progress_);
        // Adding a place to a column's layout also makes it a child of that column's host.
        for (QWidget* w : {device_, parts_, timeline_})
            put(start_, w);
        for (QWidget* w : {photo_, client_, money_, qr_})
            put(end_, w);
        start_->addStretch(1);
        end_->addStretch(1);
        outer_->addWidget(columnsHost_);
        columnsHost_->show();
    } else {
        columnsHost_->hide();
        for (int i = 0; i < slots_.size(); ++i) {
            QWidget* w = places_()[i];
            // Brings the place back from a column host, which is hidden by now. setParent hides
            // the widget, so its visibility is set again from its slot: a place without a card
            // stays hidden.
            w->setParent(this);
            w->setVisible(slots_[i]->card() != nullptr);
            put(outer_, w);
        }
    }
    outer_->addStretch(1);
}

void RepairDetailBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 860 gives two columns, 859 gives one. Resizes that stay on one side of the step
    // end at the early return in arrange_.
    arrange_(event->size().width() >= kWideFrom);
}

QStringList RepairDetailBody::order() const
{
    QStringList out;
    // Stretch items have no widget and are passed over. isHidden reads the place's own flag, so
    // the order can be read before the body is on screen.
    auto collect = [this, &out](QBoxLayout* l) {
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = l->itemAt(i)->widget(); w && !w->isHidden() && w != columnsHost_)
                out << w->objectName();
    };
    if (wide_) {
        for (QWidget* w : {hero_, progress_})
            out << w->objectName();
        collect(start_);
        collect(end_);
    } else {
        collect(outer_);
    }
    return out;
}

QWidget* RepairDetailBody::card(const QString& name) const
{
    // Returns the place, not the card inside it. Places without a card are skipped, since their
    // name is empty too.
    const QList<QWidget*> places = places_();
    for (int i = 0; i < places.size(); ++i)
        if (slots_[i]->card() && places[i]->objectName() == name)
            return places[i];
    return nullptr;
}

RepairDetailSkeleton::RepairDetailSkeleton(QWidget* parent) : QWidget(parent)
{
    // Five boxes with the same gap as the real cards; the shimmer wraps the whole column instead
    // of each box.
    auto* column = new QWidget;
    auto* boxes = new QVBoxLayout(column);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(RepairDetailBody::kGap);
    boxes->addWidget(new SkeletonBox(std::nullopt, 210, 26));
    boxes->addWidget(new SkeletonBox(std::nullopt, 90, 22));
    for (int i = 0; i < 3; ++i)
        boxes->addWidget(new SkeletonBox(std::nullopt, 130, 22));
    boxes->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Shimmer(column));
}
