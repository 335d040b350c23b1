/*
 * Builds the progress card and the approval box that can sit at its foot. The status goes through
 * RepairProgress::of, and the constructor then takes one of two paths: a cancelled repair gets a
 * banner and an early return, other statuses get the track, the step names, an optional note and
 * the optional approval widget, stacked in that order. Track and names both walk
 * RepairProgress::steps() and compare the index with the same step, so they agree. The approval
 * box reads the repair's JSON itself and reports a tap through its callback.
 */
#include "features/repairs/detail/repair_progress_card.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/tv_icon.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kFillFrom = 0xFFD4F479;
constexpr QRgb kFillTo = 0xFF1F9D6B;
// The track's rounded rects use radius 2, half of this, for round ends; change both together.
constexpr int kLine = 4;

// The banner brings its own tint and outline, because the card around it drops its colour, border
// and padding for a cancelled repair.
QWidget* cancelledBanner()
{
    const TvColor colour = AppColors::status(QStringLiteral("cancelled"));
    auto* banner = new TintedBox(colour, 0.10, AppCard::kRadius, TintedBox::Outline{colour, 0.35});
    banner->setObjectName(QStringLiteral("cancelledBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcons::xCircle, 22, colour));
    auto* text = new TextLine(TextKey("repair.cancelled_banner"),
                              AppTextStyles::font(TextRole::smallTitle, QFont::Bold), colour);
    wrappingText(text, 2);
    row->addWidget(text, 1);
    return banner;
}

// The steps' names under their dots, the reached ones in ink and the current one boldest.
QHBoxLayout* stepNames(int step)
{
    // The stretches between the fixed-width names spread them out, the outer two flush with the
    // edges. The centres of the middle two land about 7 px further in than their dots: for step 1
    // that is 38 + (W - 76) / 3 against 18 + (W - 36) / 3.
    auto* labels = new QHBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    const QStringList& steps = RepairProgress::steps();
    for (int i = 0; i < int(steps.size()); ++i) {
        const bool current = i == step;
        auto* label = new TextLine(TextKey(QStringLiteral("status.") + steps[i]),
                                   AppTextStyles::font(TextRole::tag, current ? QFont::ExtraBold : QFont::DemiBold),
                                   i > step ? AppColors::faint : AppColors::ink);
        label->setObjectName(QStringLiteral("step.") + steps[i]);
        label->setFixedWidth(RepairProgressCard::kLabelWidth);
        // The 3 here and below is the last index, so both lines count on steps() having four
        // entries.
        label->setAlignment(i == 0 ? Qt::AlignLeading : (i == 3 ? Qt::AlignTrailing : Qt::AlignHCenter));
        labels->addWidget(label);
        if (i < 3)
            labels->addStretch(1);
    }
    return labels;
}

// What a status off the main road means, in that status's colour.
QWidget* noteBox(const QString& status)
{
    const TvColor colour = AppColors::status(status);
    auto* note = new TintedBox(colour, 0.10, 14);
    note->setObjectName(QStringLiteral("note"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new IconLabel(AppIcons::status(status), 18, colour), 0, Qt::AlignTop);
    // The status is part of both label keys, so a status that can become a note needs texts under
    // "status." and "repair.special_". Name and meaning are two labels because they differ in
    // weight and colour.
    auto* text = new TextLine(UiText(TextKey(QStringLiteral("status.") + status)),
                              AppTextStyles::font(TextRole::note, QFont::Bold), colour);
    auto* rest = new TextLine(UiText(QStringLiteral(" ")) + TextKey(QStringLiteral("repair.special_") + status),
                              AppTextStyles::font(TextRole::note), AppColors::ink);
    wrappingText(rest, 3);
    row->addWidget(text, 0, Qt::AlignTop);
    row->addWidget(rest, 1);
    return note;
}

} // namespace

// The dots and the line between them; the fill grows from the first dot to the current one.
class RepairProgressCard::Track : public QWidget {
public:
    explicit Track(int step) : step_(step)
    {
        // The extra 16 px leave 8 above and below the dots, room for the glow that reaches 7 px
        // past the current one.
        setFixedHeight(kDot + 16);
        // The fill grows to the current step once; with motion off it stands there at once.
        grow_ = new KitTween(kFillMs, QEasingCurve::OutCubic, this);
        connect(grow_, &KitTween::changed, this, [this] { update(); });
        grow_->animateTo(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal y = height() / 2.0;
        // A width of 336 gives a span of 100 and centres at 18, 118, 218 and 318. Right to left,
        // centreX mirrors them, so step 0 is at 318.
        const qreal span = (width() - kDot) / 3.0;
        auto centreX = [&](int i) {
            const qreal x = kDot / 2.0 + span * i;
            return rtl ? width() - x : x;
        };
        // The grey line from the first dot's centre to the last.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::border));
        p.drawRoundedRect(QRectF(kDot / 2.0, y - kLine / 2.0, width() - kDot, kLine), 2, 2);
        // With a span of 100, step 2 and the tween at 0.5, the fill is 100 px long and ends on dot
        // 1. At step 0 it is zero and nothing is drawn.
        const qreal fill = span * step_ * grow_->value();
        if (fill > 0) {
            const qreal x0 = centreX(0);
            const qreal x1 = rtl ? x0 - fill : x0 + fill;
            // The gradient spans the current fill rather than the whole track, so its end colour
            // stays at the tip while the fill grows.
            QLinearGradient g(QPointF(x0, y), QPointF(x1, y));
            g.setColorAt(0, QColor::fromRgba(kFillFrom));
            g.setColorAt(1, QColor::fromRgba(kFillTo));
            p.setBrush(g);
            // Right to left, x1 lies left of x0, and the rect needs its left edge, hence the
            // smaller of the two.
            p.drawRoundedRect(QRectF(std::min(x0, x1), y - kLine / 2.0, fill, kLine), 2, 2);
        }
        const QStringList& steps = RepairProgress::steps();
        for (int i = 0; i < int(steps.size()); ++i) {
            const QRectF dot(centreX(i) - kDot / 2.0, y - kDot / 2.0, kDot, kDot);
            const QColor colour = AppColors::status(steps[i]);
            TvIcon icon = AppIcons::status(steps[i]);
            QColor ink = QColor(AppColors::white);
            if (i < step_) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                icon = AppIcons::checkBold;
            } else if (i == step_) {
                QColor glow = colour;
                glow.setAlphaF(0.40);
                // Seven discs from large to small overlap, so the glow gets denser towards the
                // dot: alpha is about 0.017 at r = 7 and 0.117 at r = 1, and the layers add up.
                // The loop also leaves the pen off for the dot itself.
                for (int r = 7; r > 0; --r) {
                    glow.setAlphaF(0.40 * (8 - r) / 8.0 / 3.0);
                    p.setPen(Qt::NoPen);
                    p.setBrush(glow);
                    p.drawEllipse(dot.adjusted(-r, -r, r, r));
                }
                p.setBrush(colour);
            } else {
                p.setPen(QPen(QColor(AppColors::border), 2));
                p.setBrush(QColor(AppColors::card));
                ink = QColor(AppColors::faint);
            }
            // The 1 px inset keeps the 2 px outline of a coming step inside the dot's square.
            p.drawEllipse(dot.adjusted(1, 1, -1, -1));
            icon.paint(p, dot.toRect(), 18, ink, layoutDirection());
        }
    }

private:
    int step_;
    KitTween* grow_ = nullptr;
};

RepairProgressCard::RepairProgressCard(const QString& status, QWidget* approval, QWidget* parent)
    : AppCard(nullptr, parent), progress_(RepairProgress::of(status))
{
    setObjectName(QStringLiteral("progress"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (progress_.cancelled) {
        // A banner in the cancelled colour, nothing else.
        setColor(TvColor(0));
        setBorderColor(TvColor(0));
        QWidget* banner = cancelledBanner();
        setPadding(0);
        column->addWidget(banner);
        // The card has taken the widget over but gives it no place here, so it must be deleted or
        // it would leak. The caller must not use its pointer after building the card.
        delete approval;
        setChild(body);
        return;
    }
    column->addWidget(new Track(progress_.step));
    column->addLayout(stepNames(progress_.step));
    if (!progress_.note.isEmpty())
        column->addWidget(noteBox(progress_.note));
    if (approval)
        column->addWidget(approval);
    setChild(body);
}

bool RepairApprovalCard::visibleFor(const Json& repair, bool approvalOn)
{
    return approvalOn && JsonRead::str(repair, "status") == QLatin1String("awaiting");
}

QString RepairApprovalCard::stateOf(const Json& repair)
{
    // The result also goes into the label keys, so a new approval value needs its own
    // "approval.st_" texts.
    const QString s = JsonRead::str(repair, "approval");
    return s.isEmpty() ? QStringLiteral("not_sent") : s;
}

RepairApprovalCard::RepairApprovalCard(const Json& repair, bool canEdit, std::function<void()> onAsk, QWidget* parent)
    : QWidget(parent), state_(stateOf(repair))
{
    setObjectName(QStringLiteral("approval"));
    // These defaults serve "not_sent" and unknown states; "requested" changes the icon and keeps
    // the warning colour.
    TvColor colour = AppColors::warning;
    TvIcon icon = AppIcons::hourglassMedium;
    if (state_ == QLatin1String("approved")) {
        colour = AppColors::success;
        icon = AppIcons::checkCircle;
    } else if (state_ == QLatin1String("declined")) {
        colour = AppColors::danger;
        icon = AppIcons::xCircle;
    } else if (state_ == QLatin1String("requested")) {
        icon = AppIcons::clock;
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new TintedBox(colour, 0.10, 14);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(icon, 20, colour), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new TextLine(TextKey(QStringLiteral("approval.st_") + state_),
                               AppTextStyles::font(TextRole::smallTitle, QFont::Bold), colour);
    wrappingText(title, 2);
    texts->addWidget(title);
    UiText hint = TextKey(QStringLiteral("approval.st_") + state_ + QStringLiteral("_hint"));
    if (!JsonRead::str(repair, "approval_at").isEmpty())
        hint += UiText(QStringLiteral(" · ") + Fmt::dateTime(repair.value("approval_at", Json())));
    auto* hintLine = new TextLine(hint, AppTextStyles::font(TextRole::note), AppColors::muted);
    wrappingText(hintLine, 3);
    texts->addWidget(hintLine);
    row->addLayout(texts, 1);
    // A declined repair keeps the button, so the customer can be asked again; an approved one has
    // nothing left to ask.
    if (state_ != QLatin1String("approved") && canEdit) {
        auto* ask =
            new AppButton(TextKey(JsonRead::str(repair, "approval").isEmpty() ? "approval.ask" : "approval.resend"),
                          std::move(onAsk));
        ask->setObjectName(QStringLiteral("approvalAsk"));
        ask->setSmall(true);
        ask->setKind(BtnKind::outline);
        row->addWidget(ask, 0, Qt::AlignVCenter);
        button_ = ask;
    }
}
