/*
 * Shows the parts booked on a repair and starts the two flows that change them. setDetail reads
 * the detail's JSON into the card's fields and rebuild_ makes the lines from those fields, so the
 * rows and parts_ always change together. A tap on Add or Return starts a coroutine that asks the
 * user first and then lets the controller send the request. The controller's busy value comes back
 * through syncBusy_, which swaps the add button for a spinner and locks the Return buttons.
 */
#include "features/repairs/parts/repair_parts_card.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/parts/part_dest_dialog.h"
#include "features/repairs/parts/part_search_sheet.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The "×2" square in front of a line.
class QtyBadge : public QWidget {
public:
    static constexpr int kSide = 38;
    explicit QtyBadge(int qty) : text_(QStringLiteral("×") + QString::number(qty)) { setFixedSize(kSide, kSide); }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppColors::primary.color();
        fill.setAlphaF(0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        p.setPen(AppColors::primary.color());
        // "×2" reads the same way in every language.
        p.setLayoutDirection(Qt::LeftToRight);
        // The text is drawn in the full primary colour over a fill of the same colour at a tenth
        // of its strength.
        p.setFont(AppTextStyles::font(TextRole::smallTitle, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

} // namespace

// Builds the fixed frame once; only the lines are remade later. setDetail comes last because it
// fills lines_ and updates add_ and spinner_, which must exist by then.
RepairPartsCard::RepairPartsCard(int repairId, const Json& detail, RepairPartsController::Reload reload,
                                 QWidget* parent)
    : AppCard(nullptr, parent), controller_(repairId, std::move(reload))
{
    setObjectName(QStringLiteral("repairPartsCard"));
    const SessionService* session = SessionService::I();
    // The right is read once here, so a later setDetail keeps the same answer. Without a session
    // the costs stay hidden.
    finance_ = session && session->can(QStringLiteral("finance"));

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    // The add button and the spinner share one stack, so they swap in the same place and the title
    // row keeps its layout. Adding them makes the stack their parent, which is how rebuild_ and
    // syncBusy_ find it again.
    auto* trailing = new QStackedWidget;
    trailing->setObjectName(QStringLiteral("repairPartsTrailing"));
    add_ = new TextButton(TextKey("common.add"), AppColors::primary);
    add_->setObjectName(QStringLiteral("repairPartsAdd"));
    add_->setGlyph(AppIcons::plusBold);
    // A click handler cannot wait for a coroutine, so the task is started and left to run by
    // itself.
    connect(add_, &QAbstractButton::clicked, this, [this] { detached(addPart()); });
    trailing->addWidget(add_);
    spinner_ = new BusySpinner(18, 2, AppColors::primary);
    spinner_->setObjectName(QStringLiteral("repairPartsSpinner"));
    spinner_->setSpinning(false);
    trailing->addWidget(spinner_);
    trailing->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    col->addWidget(new SectionTitle(TextKey("repair.parts"), AppIcons::package, trailing, TextKey("repair.parts_sub")));

    lines_ = new QVBoxLayout;
    lines_->setSpacing(8);
    col->addLayout(lines_);
    setChild(body);

    busySub_ = controller_->busy.listen([this](bool busy) { syncBusy_(busy); });
    connect(controller_.get(), &RepairPartsController::changed, this, &RepairPartsCard::changed);
    setDetail(detail);
}

// Ends the subscription before the members and child widgets are torn down, so a late busy change
// cannot reach syncBusy_.
RepairPartsCard::~RepairPartsCard()
{
    busySub_.cancel();
}

void RepairPartsCard::setDetail(const Json& detail)
{
    const Json repair = JsonRead::mapv(detail, "repair");
    // Only an explicit false locks the card. A missing can_edit, or a null, leaves it editable.
    editable_ = !(repair.contains("can_edit") && repair["can_edit"] == false);
    currency_ = JsonRead::str(repair, "currency");
    parts_ = BookedPart::listFrom(detail);
    rebuild_();
}

// Makes the lines anew from parts_, editable_, finance_ and currency_, so those must be set before
// it runs.
void RepairPartsCard::rebuild_()
{
    clearLayout(lines_);
    // The old Return buttons go with their lines, so the list of pointers is emptied before
    // syncBusy_ can walk it.
    returns_.clear();
    // Hides the whole stack, so a repair that may not be edited shows neither the add button nor
    // the spinner.
    if (auto* trailing = add_->parentWidget())
        trailing->setVisible(editable_);
    if (parts_.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("repairPartsEmpty"));
        auto* row = new QHBoxLayout(empty);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(10);
        row->addWidget(new IconLabel(AppIcons::package, 22, AppColors::faint));
        row->addWidget(
            new TextLine(TextKey("repair.no_parts"), AppTextStyles::font(TextRole::message), AppColors::muted), 1);
        lines_->addWidget(empty);
        syncBusy_(controller_->busy.get());
        return;
    }
    for (int i = 0; i < parts_.size(); ++i) {
        const BookedPart& part = parts_.at(i);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("repairPartLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new QtyBadge(part.qty), 0, Qt::AlignVCenter);
        auto* name = new TextLine(part.name, AppTextStyles::font(TextRole::tileTitle), AppColors::ink);
        name->setObjectName(QStringLiteral("repairPartName"));
        name->setMaxLines(2);
        row->addWidget(name, 1, Qt::AlignVCenter);
        if (finance_) {
            auto* cost =
                new TextLine(Fmt::money(part.cost, currency_), AppTextStyles::font(TextRole::detail), AppColors::muted);
            cost->setObjectName(QStringLiteral("repairPartCost"));
            row->addWidget(cost, 0, Qt::AlignVCenter);
        }
        if (editable_) {
            auto* back = new TextButton(TextKey("repair.dest_button"), AppColors::danger);
            back->setObjectName(QStringLiteral("repairPartReturn"));
            // The index points into parts_ as it stands now. It stays right because setDetail
            // replaces parts_ and these buttons in the same call.
            connect(back, &QAbstractButton::clicked, this, [this, i] { detached(returnPart(i)); });
            row->addWidget(back, 0, Qt::AlignVCenter);
            returns_.append(back);
        }
        lines_->addWidget(Enter::enter(line, i));
    }
    // New buttons start out enabled, but a fresh detail can arrive during the controller's reload,
    // while busy is still true. Applying the current value keeps them locked until the reload
    // ends.
    syncBusy_(controller_->busy.get());
}

// The stack is looked up through the add button's parent, and the spinner turns only while it is
// the page on show.
void RepairPartsCard::syncBusy_(bool busy)
{
    if (auto* trailing = qobject_cast<QStackedWidget*>(add_->parentWidget()))
        trailing->setCurrentWidget(busy ? static_cast<QWidget*>(spinner_) : add_);
    spinner_->setSpinning(busy);
    // One line cannot be sent back twice while its return (or any other change) runs.
    for (TextButton* back : returns_)
        back->setEnabled(!busy);
}

// The checks are repeated here because this can be called directly, not only from the button. A
// dismissed picker leaves the ticket as it was.
QCoro::Task<> RepairPartsCard::addPart()
{
    if (controller_->busy.get() || !editable_)
        co_return;
    co_await showPartPicker(controller_.get(), currency_);
}

// Asks for a destination, then sends the return. A busy controller, a locked repair or an index
// outside parts_ ends it quietly before any dialog opens.
QCoro::Task<> RepairPartsCard::returnPart(int index)
{
    if (controller_->busy.get() || !editable_ || index < 0 || index >= parts_.size())
        co_return;
    QPointer<RepairPartsCard> self(this);
    QPointer<RepairPartsController> parts(controller_.get());
    // The line is copied because setDetail may replace parts_ while the dialog is open; the index
    // could then mean another part or none.
    const BookedPart line = parts_.at(index);
    const std::optional<PartDestination> dest = co_await askPartDestination(parts, line);
    // The card may be gone by now, and its controller with it. From here on only locals are used,
    // so the guard on the controller is enough.
    if (!dest || !parts)
        co_return;
    co_await parts->removePart(line, *dest);
}
