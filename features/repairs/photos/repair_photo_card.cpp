/*
 * Builds the photo card of a repair from its map, read once at construction into the access data
 * that decides which parts exist. The buttons start a change or a removal on the controller, whose
 * busy state comes back through a subscription and drives the spinner and the buttons. The
 * controller's changed signal is passed on as the card's own. The shown photo is not replaced
 * here.
 */
#include "features/repairs/photos/repair_photo_card.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/photos/cover_image.h"
#include "features/repairs/photos/photo_viewer.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kFrameRadius = 16;
constexpr int kButtonSide = 40;

// The outlined square around the remove glyph.
class OutlinedBox : public QWidget {
public:
    explicit OutlinedBox(QWidget* child)
    {
        setFixedSize(kButtonSide, kButtonSide);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(child, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = AppColors::danger.color();
        border.setAlphaF(isEnabled() ? 0.45 : 0.2);
        p.setPen(QPen(border, 1.2));
        p.setBrush(Qt::NoBrush);
        // Pulled in by 0.6, half the pen's width, so that the whole stroke stays inside the widget
        // instead of being cut at its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
    }
};

} // namespace

// Static, so the question can be asked before a card is built; it uses the same access rules as
// the constructor.
bool RepairPhotoCard::visibleFor(const Json& repair)
{
    return RepairPhotoAccess::from(repair).visible;
}

RepairPhotoCard::RepairPhotoCard(const Json& repair, QWidget* parent)
    : AppCard(nullptr, parent), access_(RepairPhotoAccess::from(repair)), controller_(access_.repairId)
{
    setObjectName(QStringLiteral("repairPhotoCard"));
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addLayout(buildHead_());
    col->addWidget(buildPhoto_());
    // Without the right to edit, change_ and remove_ stay null, which is why syncBusy_ tests both.
    if (access_.canEdit)
        col->addLayout(buildButtons_());
    setChild(body);
    connect(controller_.get(), &RepairPhotoController::changed, this, &RepairPhotoCard::changed);
    // Subscribed last, when the spinner and the buttons that syncBusy_ touches have been built.
    busySub_ = controller_->busy.listen([this](bool busy) { syncBusy_(busy); });
}

// The title, and the spinner that turns while a change is sent.
QHBoxLayout* RepairPhotoCard::buildHead_()
{
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconLabel(AppIcons::camera, 20, AppColors::primary));
    head->addWidget(
        new TextLine(TextKey("repair_photo.title"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink), 1);
    spinner_ = new BusySpinner(18, 2, AppColors::primary);
    spinner_->setObjectName(QStringLiteral("repairPhotoSpinner"));
    spinner_->setSpinning(false);
    spinner_->hide();
    head->addWidget(spinner_);
    return head;
}

// The photo, which opens the viewer, or the line that says there is none.
QWidget* RepairPhotoCard::buildPhoto_()
{
    if (!access_.photoUrl.isEmpty()) {
        photo_ = new CoverImage(kFrameRadius, 4.0 / 3.0);
        photo_->setObjectName(QStringLiteral("repairPhotoImage"));
        photo_->load(access_.photoUrl);
        // The tap handler keeps its own copy of the address and so needs nothing from the card.
        const QString url = access_.photoUrl;
        photo_->setOnTap([url] { detached(openPhotoViewer(url)); });
        return photo_;
    }
    auto* empty = new TextLine(TextKey("repair_photo.empty"), AppTextStyles::font(TextRole::message), AppColors::muted);
    empty->setObjectName(QStringLiteral("repairPhotoEmpty"));
    return empty;
}

// Add or change, and remove when there is a photo.
QHBoxLayout* RepairPhotoCard::buildButtons_()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    RepairPhotoController* c = controller_.get();
    change_ = new AppButton(TextKey(access_.photoUrl.isEmpty() ? "repair_photo.add" : "repair_photo.change"),
                            [c] { detached(c->change()); });
    change_->setObjectName(QStringLiteral("repairPhotoChange"));
    change_->setKind(BtnKind::outline);
    change_->setSmall(true);
    change_->setExpand(true);
    change_->setIcon(AppIcons::imageSquare);
    row->addWidget(change_, 1);
    if (!access_.photoUrl.isEmpty()) {
        remove_ = new GlyphButton(AppIcons::trash, 20, AppColors::danger);
        remove_->setObjectName(QStringLiteral("repairPhotoRemove"));
        connect(remove_, &QAbstractButton::clicked, this, [this] { detached(askRemove()); });
        auto* box = new OutlinedBox(remove_);
        row->addWidget(box);
        const auto tooltip = [b = remove_] { b->setToolTip(tx(QStringLiteral("repair_photo.remove"))); };
        // Sets the text once now; the same function then runs again at each language change.
        tooltip();
        onLanguageChange(remove_, tooltip);
    }
    return row;
}

RepairPhotoCard::~RepairPhotoCard()
{
    // Ends the subscription while the card is still whole, so that no busy change reaches
    // syncBusy_ during the destruction of its members.
    busySub_.cancel();
}

void RepairPhotoCard::syncBusy_(bool busy)
{
    spinner_->setVisible(busy);
    spinner_->setSpinning(busy);
    if (change_) {
        RepairPhotoController* c = controller_.get();
        // While busy the handler is empty, so a second press cannot start another change;
        // afterwards the same action as in buildButtons_ is put back.
        change_->setOnPressed(busy ? std::function<void()>() : [c] { detached(c->change()); });
    }
    if (remove_)
        remove_->parentWidget()->setEnabled(!busy);
}

QCoro::Task<> RepairPhotoCard::askRemove()
{
    // While a change or a removal is running, the question is not even asked.
    if (controller_->busy.get())
        co_return;
    QPointer<RepairPhotoCard> self(this);
    ConfirmOptions options;
    options.danger = true;
    const bool sure = co_await confirmDialog(TextKey("repair_photo.sure_remove"), options);
    // The card may have been destroyed while the question was open, so self is tested before any
    // member is used again.
    if (!sure || !self)
        co_return;
    co_await self->controller_->remove();
}
