/*
 * Lets the user pick a ticket's status and joins the real sheets to the status flow.
 * changeRepairStatus fills the flow's callbacks and hands them to runStatusChange, which asks for
 * the status through showStatusSheet. StatusSheet builds a row for each offered code, and a tap
 * closes the overlay with that code, which becomes the result of the awaiting coroutine. The
 * switch under the rows writes its setting straight to AppStorage, where the flow reads it once
 * the change is made.
 */
#include "features/repairs/status/status_sheet.h"

#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/status/approval_sheet.h"
#include "features/repairs/status/close_sheet.h"
#include "features/repairs/status/delivery_sheet.h"
#include "features/repairs/status/repair_status_flow.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kOptionFadeMs = 220;
constexpr int kOptionSlideMs = 260;
constexpr qreal kOptionSlideShare = 0.06;
constexpr int kOptionStepMs = 40;

} // namespace

StatusOption::StatusOption(const QString& code, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), code_(code), selected_(selected)
{
    setObjectName(QStringLiteral("statusOption_") + code);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The row is also the context object of the delayed call, so if it is destroyed before the
    // timer fires, the tap is dropped instead of running on a dead widget.
    auto* activation = new Activation(this);
    // After the event: the tap closes the sheet that holds this row.
    activation->setOnTap([this, onTap = std::move(onTap)] { QTimer::singleShot(0, this, onTap); });

    const TvColor color = AppColors::status(code);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new IconTile(AppIcons::status(code), IconTile::Look{38, 20, 11, color, color, 0.12}), 0,
                   Qt::AlignVCenter);
    auto* label =
        new TextLine(TextKey(QStringLiteral("status.") + code), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                     selected ? color : AppColors::ink);
    row->addWidget(label, 1, Qt::AlignVCenter);
    if (selected)
        row->addWidget(new IconLabel(AppIcons::checkCircle, 22, color), 0, Qt::AlignVCenter);
}

void StatusOption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = AppColors::status(code_);
    const qreal pen = selected_ ? 1.5 : 1.0;
    // A pen is centred on its outline, so half of its width would fall outside the widget and be
    // cut off. The inset is 0.75 for a selected row and 0.5 for the others.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.setPen(QPen(selected_ ? color : QColor(AppColors::border), pen));
    p.setBrush(selected_ ? withOpacity(color, 0.10) : QColor(AppColors::card));
    p.drawRoundedRect(box, 14, 14);
}

StatusSheet::StatusSheet(const QString& current, const QString& clientName, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(8);

    auto* title = new TextLine(TextKey("repair.change_status"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold),
                               AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    if (!clientName.isEmpty()) {
        auto* client = new TextLine(clientName, AppTextStyles::font(TextRole::note), AppColors::muted);
        client->setAlignment(Qt::AlignHCenter);
        client->setMaxLines(1);
        column->addWidget(client);
    }
    column->addSpacing(6);

    for (const QString& code : repairStatuses(current)) {
        // The code is captured by copy because the loop's reference is gone by the time of the
        // tap. It is passed on as a QString, the type that showStatusSheet awaits.
        auto* option = new StatusOption(code, code == current, [this, code] { AppOverlay::close(this, code); });
        options_.append(option);
        column->addWidget(option);
    }

    // Taken before the spacing is added, so the gap and the switch row both belong to the part
    // that stays in view.
    const int actions = column->count();
    column->addSpacing(6);
    auto* waRow = new QHBoxLayout;
    waRow->setSpacing(12);
    waRow->addWidget(new IconLabel(AppIcons::whatsappLogo, 22, AppColors::whatsapp), 0, Qt::AlignVCenter);
    auto* waText =
        new TextLine(TextKey("repair.wa_after_status"), AppTextStyles::font(TextRole::message), AppColors::ink);
    waText->setMaxLines(2);
    waRow->addWidget(waText, 1, Qt::AlignVCenter);
    switch_ = new ToggleSwitch(AppStorage::waAfterStatus());
    switch_->setObjectName(QStringLiteral("waAfterStatus"));
    switch_->setActiveColor(AppColors::whatsapp);
    // Saved at the moment of the toggle, so the choice holds even when the user leaves without
    // picking a status.
    connect(switch_, &ToggleSwitch::toggled, this, [](bool on) { AppStorage::setWaAfterStatus(on); });
    waRow->addWidget(switch_, 0, Qt::AlignVCenter);
    setStartEndMargins(waRow, 4, 0, 0, 0);
    column->addLayout(waRow);
    // A short window scrolls the statuses; the WhatsApp switch stays in view.
    scrollAboveActions(column, actions);
}

void StatusSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget is shown again; the flag keeps the entrance to
    // the first one.
    if (entered_)
        return;
    entered_ = true;
    QList<StaggerItem> items;
    // Each row starts a step later than the one above it: the first has no delay, the third waits
    // 2 * 40 = 80 ms.
    for (int i = 0; i < options_.size(); ++i)
        items.append(StaggerItem{options_[i], i * kOptionStepMs, kOptionFadeMs, 0, 1.0,
                                 QEasingCurve(QEasingCurve::OutCubic), kOptionSlideShare, kOptionSlideMs});
    StaggerEffect::play(this, items);
}

// The strings are taken by value so that they stay valid in the coroutine's frame whatever the
// caller does with its own.
QCoro::Task<std::optional<QString>> showStatusSheet(QString current, QString clientName)
{
    co_return co_await showAppSheet<QString>(new StatusSheet(current, clientName));
}

// The ticket and the steps are moved into the flow, whose frame keeps them until it ends; neither
// may be used here after the call.
QCoro::Task<Json> changeRepairStatus(Json repair)
{
    StatusFlowSteps steps;
    // These lambdas are not coroutines themselves: each just returns the task of the function it
    // calls and captures nothing, so no suspended work depends on the lambda's own lifetime. A
    // co_await inside one with captures would change that.
    steps.pickStatus = [](QString current, QString client) { return showStatusSheet(current, client); };
    steps.delivery = [](Json r) { return showDeliverySheet(r); };
    steps.closeOut = [](Json body) { return showCloseSheet(body); };
    steps.approval = [](Json r) { return showApprovalSheet(r); };
    co_return co_await runStatusChange(std::move(repair), std::move(steps));
}
