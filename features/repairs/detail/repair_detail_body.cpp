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

// Each card in its entrance, named as the card so the layout can be read back.
QWidget* entering(QWidget* card, int index)
{
    if (!card)
        return nullptr;
    QWidget* wrapped = Enter::enter(card, index);
    if (wrapped != card)
        wrapped->setObjectName(card->objectName());
    return wrapped;
}

} // namespace

RepairDetailBody::RepairDetailBody(RepairDetailController* controller, const RepairDetailActions& actions,
                                   RepairDetailInserts inserts, QWidget* parent)
    : QWidget(parent)
{
    const Json repair = controller->repair();
    const bool canEdit = controller->canEdit();
    const SessionService* session = SessionService::I();

    hero_ = entering(new RepairHeroCard(repair, canEdit, actions), 0);
    QWidget* approval = nullptr;
    if (RepairApprovalCard::visibleFor(repair, session && session->approvalOn()))
        approval = new RepairApprovalCard(repair, canEdit, actions.askApproval);
    progress_ = entering(new RepairProgressCard(JsonRead::str(repair, "status"), approval), 1);
    client_ = entering(new RepairClientCard(repair, actions), 2);
    device_ = entering(new RepairDeviceCard(repair), 3);
    photo_ = entering(inserts.photo, 3);
    money_ = entering(new RepairMoneyCard(RepairMoney::from(repair, controller->partsCost()),
                                          session && session->can(QStringLiteral("finance"))),
                      4);
    parts_ = entering(inserts.parts, 5);
    timeline_ = entering(new RepairTimelineCard(RepairLogEntry::listFrom(controller->log())), 6);
    if (RepairQrCard::visibleFor(repair))
        qr_ = entering(new RepairQrCard(repair, actions), 7);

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
    column(startHost_, start_, 3);
    column(endHost_, end_, 2);
    arrange_(false);
}

void RepairDetailBody::arrange_(bool wide)
{
    if (arranged_ && wide == wide_)
        return;
    arranged_ = true;
    wide_ = wide;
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
        for (QWidget* w : {hero_, progress_, client_, device_, photo_, money_, parts_, timeline_, qr_}) {
            if (w) {
                w->setParent(this);
                w->show();
            }
            put(outer_, w);
        }
    }
    outer_->addStretch(1);
}

void RepairDetailBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange_(event->size().width() >= kWideFrom);
}

QStringList RepairDetailBody::order() const
{
    QStringList out;
    auto collect = [&out](QBoxLayout* l) {
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = l->itemAt(i)->widget(); w && w->objectName() != QLatin1String("columns"))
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
    for (QWidget* w : {hero_, progress_, client_, device_, photo_, money_, parts_, timeline_, qr_})
        if (w && w->objectName() == name)
            return w;
    return nullptr;
}

RepairDetailSkeleton::RepairDetailSkeleton(QWidget* parent) : QWidget(parent)
{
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
