/*
 * Builds the dark head card of a repair and paints a glow in its status colour. The constructor
 * settles `status_` first, since both the chip and `paintEvent` use it, and then stacks three
 * parts: identity, pills and action tiles. Taps run the callbacks in the given actions, which are
 * copied into the widgets; the card itself changes no repair. Pills and tiles are also recorded in
 * lists as they are added, and the read methods answer from those lists.
 */
#include "features/repairs/detail/repair_hero_card.h"

#include "core/format/fmt.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/icon_tile.h"
#include "ui/kit/views/status_chip.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace {

constexpr int kPillHeight = 28;
// The radius in pixels of both the gradient and the circle filled with it, so the glow has faded
// out exactly where the circle ends.
constexpr int kGlow = 220;

} // namespace

// One fact of the hero: a faint, fully rounded pill with a small icon and one line of text.
class RepairHeroCard::GlassPill : public QWidget {
public:
    GlassPill(TvIcon icon, const UiText& text, TvColor color)
    {
        setFixedHeight(kPillHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 12, 0);
        row->setSpacing(6);
        row->addWidget(new IconLabel(icon, 14, color));
        text_ = new TextLine(text, AppTextStyles::font(TextRole::tag, QFont::DemiBold), color);
        row->addWidget(text_, 1);
    }
    QString text() const { return text_->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 28), 1));
        p.setBrush(QColor(255, 255, 255, 20));
        // The inset of half a pixel puts the 1 pixel outline on whole pixels instead of across
        // two, and inside the widget. A pill of 100 by 28 is drawn as 99 by 27 with a corner
        // radius of 13.5, which makes its ends half circles.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    TextLine* text_;
};

// One main action: the icon over a one-line label; the highlighted one on lime.
class RepairHeroCard::HeroAction : public Pressable {
public:
    HeroAction(TvIcon icon, const UiText& label, bool highlighted, std::function<void()> onTap)
        : highlighted_(highlighted)
    {
        setFixedHeight(kActionHeight);
        setScale(Pressable::kButtonScale);
        setCursor(Qt::PointingHandCursor);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(6, 8, 6, 8);
        column->setSpacing(4);
        // The ink belongs to the backgrounds in `paintEvent`: dark on the lime tile, white on the
        // faint one. Change the two together, or the label loses its contrast.
        const TvColor ink = highlighted ? AppColors::darkFixed : AppColors::white;
        column->addWidget(new IconLabel(icon, 22, ink), 0, Qt::AlignHCenter);
        auto* text = new TextLine(label, AppTextStyles::font(TextRole::tag, QFont::Bold), ink);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        setChild(content);
        setOnTap(std::move(onTap));
    }

protected:
    // Draws the tile's whole background here, without the base class's painting; the icon and
    // label are child widgets and land on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (highlighted_) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(AppColors::lime));
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 36), 1));
            p.setBrush(QColor(255, 255, 255, 18));
        }
        p.drawRoundedRect(r, 18, 18);
    }

private:
    bool highlighted_;
};

RepairHeroCard::RepairHeroCard(const Json& repair, bool canEdit, const RepairDetailActions& actions, QWidget* parent)
    : AppCard(nullptr, parent)
{
    setObjectName(QStringLiteral("hero"));
    setColor(AppColors::darkFixed);
    setBorderColor(AppColors::darkFixed);
    setRadius(26);
    setPadding(20);
    status_ = JsonRead::str(repair, "status", QStringLiteral("pending"));
    // The default above stands in for a missing status; this catches one that is there but empty,
    // so the chip and the glow get a status to work with.
    if (status_.isEmpty())
        status_ = QStringLiteral("pending");

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addLayout(buildIdentity_(repair, actions));
    column->addWidget(buildPills_(repair, actions));
    column->addLayout(buildActions_(canEdit, actions));
    setChild(body);
}

// The device's icon and title, and the tracking number that copies itself on a tap.
QHBoxLayout* RepairHeroCard::buildIdentity_(const Json& repair, const RepairDetailActions& actions)
{
    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    identity->addWidget(new IconTile(AppIcons::deviceMobile, {48, 24, 14, AppColors::lime, AppColors::white, 0.10}), 0,
                        Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    // The dash depends on the key being there, not on what it holds.
    const bool hasTitle = repair.is_object() && repair.contains("device_title");
    auto* title = new TextLine(hasTitle ? JsonRead::str(repair, "device_title") : QStringLiteral("—"),
                               AppTextStyles::font(TextRole::heading, QFont::ExtraBold), AppColors::white);
    title->setObjectName(QStringLiteral("deviceTitle"));
    wrappingText(title, 2);
    names->addWidget(title);
    auto* trackRow = new QWidget;
    auto* trackLine = new QHBoxLayout(trackRow);
    trackLine->setContentsMargins(0, 0, 0, 0);
    trackLine->setSpacing(6);
    auto* trackText =
        new TextLine(QStringLiteral("#") + JsonRead::str(repair, "track"),
                     AppTextStyles::font(TextRole::detail, QFont::DemiBold, TextFamily::latin), AppColors::onDark);
    // Keeps the "#" in front of the number in a right-to-left layout as well.
    trackText->setForceLtr(true);
    trackLine->addWidget(trackText);
    trackLine->addWidget(new IconLabel(AppIcons::copy, 14, AppColors::onDark));
    trackLine->addStretch(1);
    // The press area wraps the text and the copy icon together, so a tap on either of them copies.
    auto* track = new Pressable(trackRow);
    track->setObjectName(QStringLiteral("track"));
    track->setCursor(Qt::PointingHandCursor);
    track->setOnTap(actions.copyTrack);
    track_ = track;
    names->addWidget(track);
    identity->addLayout(names, 1);
    return identity;
}

// The status chip, then the dates, the technician, the warranty and the claim it answers.
QWidget* RepairHeroCard::buildPills_(const Json& repair, const RepairDetailActions& actions)
{
    auto* pillsHost = new QWidget;
    auto* pills = new FlowLayout(8, 8, pillsHost);
    pills->setContentsMargins(0, 0, 0, 0);
    // An empty label is passed as no label at all, so the chip can tell "none given" from a text
    // to show.
    auto* chip = new StatusChip(status_, JsonRead::str(repair, "status_label").isEmpty()
                                             ? std::nullopt
                                             : std::optional<QString>(JsonRead::str(repair, "status_label")));
    chip->setObjectName(QStringLiteral("heroStatus"));
    pills->addWidget(chip);
    // Puts a pill into the layout and into `pills_` in one step, which keeps `pillTexts` in the
    // order on screen.
    auto addPill = [&](TvIcon icon, const UiText& text, TvColor color) {
        auto* pill = new GlassPill(icon, text, color);
        pills_.append(pill);
        pills->addWidget(pill);
        return pill;
    };
    const TvColor pale = AppColors::onDark;
    // Both date pills are added whatever the repair holds: a missing key reaches the formatter as
    // a null value, just as a stored null does.
    addPill(AppIcons::calendarBlank,
            UiText(TextKey("repair.received"))
                + UiText(QStringLiteral(": ") + Fmt::dateTime(repair.value("created", Json()))),
            pale);
    addPill(AppIcons::clock,
            UiText(TextKey("repair.due"))
                + UiText(QStringLiteral(": ") + Fmt::dateTime(repair.value("due_at", Json()))),
            JsonRead::boolv(repair, "is_overdue") ? TvColor(kRose) : pale);
    const Json technician = JsonRead::mapv(repair, "technician");
    if (!technician.empty())
        addPill(AppIcons::user, UiText(JsonRead::str(technician, "name")), pale);
    const Json warranty = JsonRead::mapv(repair, "warranty");
    if (!warranty.empty()) {
        // Only an explicit false makes the pill pale; a warranty map without `active` keeps the
        // green.
        const bool off = warranty.contains("active") && warranty["active"] == false;
        addPill(AppIcons::shieldCheck, warrantyText(warranty), off ? pale : TvColor(kGreen));
    }
    // Ids above 0 count as a claim, so a 0 adds no pill.
    const qint64 claimOf = JsonRead::intv(repair, "warranty_of");
    if (claimOf > 0) {
        // Made without `addPill`, because the pressable around the pill is what goes into the flow
        // layout. The pill itself is still appended to `pills_`, so `pillTexts` lists the claim
        // last.
        auto* pill = new GlassPill(
            AppIcons::arrowUUpLeft,
            TextKey("warranty.claim_of", {{QStringLiteral("t"), ltrRun(QStringLiteral("#%1").arg(claimOf))}}),
            TvColor(kAmber));
        pills_.append(pill);
        auto* press = new Pressable(pill);
        press->setObjectName(QStringLiteral("claim"));
        press->setCursor(Qt::PointingHandCursor);
        // The handler holds its own copies of the callback and the id, since `actions` is a
        // reference that may be gone by the time of the tap. Without a callback the pill is still
        // shown, but gets no tap handler.
        if (actions.openRepair)
            press->setOnTap([open = actions.openRepair, claimOf] { open(claimOf); });
        claim_ = press;
        pills->addWidget(press);
    }
    return pillsHost;
}

// Which tiles appear depends on the rights and the callbacks: status needs `canEdit`, WhatsApp
// needs its callback to be set, print is there on every card. Each has the same stretch, so the
// tiles share the row evenly, be it one or three.
QHBoxLayout* RepairHeroCard::buildActions_(bool canEdit, const RepairDetailActions& actions)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The key and the tile are appended together because `action` finds a tile by the position of
    // its key; adding to one list alone would shift the answers.
    auto addAction = [&](const QString& key, TvIcon icon, bool highlighted, std::function<void()> onTap) {
        auto* a = new HeroAction(icon, TextKey(key), highlighted, std::move(onTap));
        a->setObjectName(key);
        actionKeys_.append(key);
        actions_.append(a);
        row->addWidget(a, 1);
    };
    if (canEdit)
        addAction(QStringLiteral("repair.status"), AppIcons::arrowsClockwise, true, actions.changeStatus);
    if (actions.whatsapp)
        addAction(QStringLiteral("repair.whatsapp_short"), AppIcons::whatsappLogo, false, actions.whatsapp);
    addAction(QStringLiteral("repair.print"), AppIcons::printer, false, actions.print);
    return row;
}

QStringList RepairHeroCard::pillTexts() const
{
    QStringList out;
    for (const GlassPill* p : pills_)
        out << p->text();
    return out;
}

// Looks up a tile by its key, null when the card has no such tile. With `canEdit` false and
// WhatsApp set, the keys are "repair.whatsapp_short", "repair.print", so "repair.print" is at
// index 1 and gives the second tile.
QWidget* RepairHeroCard::action(const QString& key) const
{
    const qsizetype i = actionKeys_.indexOf(key);
    return i < 0 ? nullptr : actions_.at(i);
}

void RepairHeroCard::paintEvent(QPaintEvent* event)
{
    // The card's own background has to come first, or it would cover the glow. The texts and tiles
    // are child widgets, painted after this method, so the glow stays behind them.
    AppCard::paintEvent(event);
    // A soft glow of the status colour in the top end corner.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius(), radius());
    // Without the clip the glow would spill over the rounded corners, since its centre is only 30
    // by 20 pixels from the corner.
    p.setClipPath(clip);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // On a card 400 wide the centre is at x 370, or at 30 when the layout runs right to left. With
    // the radius of 220 the glow then reaches to x 150, or to 250 when mirrored.
    const QPointF centre(rtl ? 30 : width() - 30, 20);
    QRadialGradient glow(centre, kGlow);
    QColor c = AppColors::status(status_);
    c.setAlphaF(0.45);
    glow.setColorAt(0, c);
    // The outer stop is the same colour at zero opacity, so only the strength changes along the
    // radius and not the hue.
    c.setAlphaF(0);
    glow.setColorAt(1, c);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, kGlow, kGlow);
}

// Starts with the title and the length, then adds one of three endings: from delivery when there
// is no end date, until the date with the days left while active, and ended otherwise. With `days`
// 90, `active` true and `left` 12 it takes the second, the 12 in brackets after the date.
UiText RepairHeroCard::warrantyText(const Json& warranty)
{
    const int days = int(JsonRead::intv(warranty, "days"));
    UiText text = UiText(TextKey("warranty.title")) + UiText(QStringLiteral(": ")) + warrantyLabel(days)
                  + UiText(QStringLiteral(" · "));
    const bool hasEnd = warranty.is_object() && warranty.contains("end") && !warranty["end"].is_null();
    if (!hasEnd)
        return text + TextKey("warranty.from_delivery");
    const Json& end = warranty["end"];
    // The type is checked before the value is read, as reading a bool from another JSON type
    // throws. Anything but a true boolean counts as not active, so with an end date the text says
    // the warranty has ended.
    const bool active =
        warranty.contains("active") && warranty["active"].is_boolean() && warranty["active"].get<bool>();
    if (active) {
        const QString left = QString::number(JsonRead::intv(warranty, "left"));
        return text + TextKey("warranty.until", {{QStringLiteral("date"), Fmt::date(end)}})
               + UiText(QStringLiteral(" (")) + TextKey("warranty.left", {{QStringLiteral("n"), left}})
               + UiText(QStringLiteral(")"));
    }
    return text + TextKey("warranty.ended", {{QStringLiteral("date"), Fmt::date(end)}});
}
