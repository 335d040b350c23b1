/*
 * Draws the green site card, which stays hidden until the controller's info holds a value that is
 * meant to be shown. The constructor only subscribes; show_ then builds the header, the address
 * row and the two actions from that value and makes the card visible. Clicks go straight to the
 * controller, and paintEvent paints the background behind the child widgets.
 */
#include "features/shell/site_card.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Bright enough to read on the card's dark green in either theme.
constexpr TvColor kPublished{0xFF3CC48A};
constexpr TvColor kUnpublished{0xFFE0A23A};
constexpr TvColor kBadge{0xFFE5484D};

// A rounded fill with an optional hairline border, holding its own layout. A negative radius
// makes a pill.
class Box : public QWidget {
public:
    // The default border is transparent, and an alpha of zero makes paintEvent draw no outline.
    Box(QColor fill, qreal radius, QColor border = Qt::transparent) : fill_(fill), border_(border), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so that the one pixel outline lies fully inside the
        // widget: a box 42 wide is drawn from 0.5 to 41.5, and the line covers 0 to 1 at the left
        // edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The pill radius follows the inset height: a badge 24 high leaves 23, so its ends are
        // rounded by 11.5.
        const qreal radius = radius_ < 0 ? r.height() / 2.0 : radius_;
        p.setPen(border_.alpha() ? QPen(border_, 1.0) : QPen(Qt::NoPen));
        p.setBrush(fill_);
        p.drawRoundedRect(r, radius, radius);
    }

private:
    QColor fill_;
    QColor border_;
    qreal radius_;
};

class Dot : public QWidget {
public:
    static constexpr int kSize = 7;
    explicit Dot(TvColor color) : color_(color) { setFixedSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_.color());
        p.drawEllipse(QRectF(rect()));
    }

private:
    TvColor color_;
};

} // namespace

SiteCard::SiteCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("siteCard"));
    // An explicit hide keeps the card out of sight even when its parent is shown, until show_
    // calls show().
    hide();
    infoSub_ = controller_->info.listen([this](const std::optional<SiteInfo>& info) {
        if (info)
            show_(*info);
    });
}

SiteCard::~SiteCard()
{
    // The callback captures this card, so it is cut off before the members it uses are destroyed.
    infoSub_.cancel();
}

void SiteCard::show_(const SiteInfo& info)
{
    // Emitted for every value that arrives, also when the card then stays hidden, so a listener
    // learns that loading is over but not that the card is visible.
    Q_EMIT loaded();
    if (!info.shown())
        return;
    auto* col = new QVBoxLayout(this);
    // The extra 18 at the bottom is the unpainted strip that paintEvent leaves below the card, so
    // the two numbers have to change together. In a widget 200 high the card is painted down to
    // 182 and the content ends at 166, which keeps the same 16 inside each edge.
    col->setContentsMargins(16, 16, 16, 16 + 18);
    col->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* globe = new Box(QColor(255, 255, 255, 20), 13);
    globe->setObjectName(QStringLiteral("siteGlobe"));
    globe->setFixedSize(42, 42);
    auto* globeIn = new QHBoxLayout(globe);
    globeIn->setContentsMargins(0, 0, 0, 0);
    globeIn->addWidget(new IconLabel(AppIcons::globe, 22, AppColors::lime), 0, Qt::AlignCenter);
    head->addWidget(globe, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(new TextLine(TextKey("site.title"), AppTextStyles::font(TextRole::tileTitle), AppColors::white));
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    // One colour serves both the dot and the status text, so they cannot disagree.
    const TvColor statusColor = info.published ? kPublished : kUnpublished;
    auto* dot = new Dot(statusColor);
    dot->setObjectName(QStringLiteral("siteDot"));
    statusRow->addWidget(dot, 0, Qt::AlignVCenter);
    auto* status = new TextLine(TextKey(info.published ? "site.published" : "site.unpublished"),
                                AppTextStyles::font(TextRole::footnote, QFont::Medium), statusColor);
    status->setObjectName(QStringLiteral("siteStatus"));
    statusRow->addWidget(status, 1);
    titles->addLayout(statusRow);
    head->addLayout(titles, 1);
    // A count of zero adds no badge, and the titles then take the full width beside the globe.
    if (info.newBookings > 0) {
        auto* badge = new Box(kBadge.color(), -1);
        badge->setObjectName(QStringLiteral("siteBookings"));
        auto* badgeIn = new QHBoxLayout(badge);
        badgeIn->setContentsMargins(10, 4, 10, 4);
        badgeIn->addWidget(
            new TextLine(TextKey("site.new_bookings", {{QStringLiteral("n"), QString::number(info.newBookings)}}),
                         AppTextStyles::font(TextRole::tag), AppColors::white));
        // The fixed policy holds the pill to the size of its text, so the row's spare width goes
        // to the titles.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        head->addWidget(badge, 0, Qt::AlignVCenter);
    }
    col->addLayout(head);

    // The button lambdas capture this plain pointer and not the card, so they rely on the
    // controller being alive whenever a button can be clicked.
    SiteCardController* c = controller_.get();
    auto* address = new Box(QColor(255, 255, 255, 15), 12, AppColors::white12.color());
    address->setObjectName(QStringLiteral("siteAddressRow"));
    auto* addressRow = new QHBoxLayout(address);
    // The wider margin of 12 belongs to the reading start, so it changes sides in a right-to-left
    // language while the address text itself does not.
    setStartEndMargins(addressRow, 12, 4, 4, 4);
    addressRow->setSpacing(4);
    auto* shown =
        new TextLine(info.shownAddress(), AppTextStyles::font(TextRole::detail, QFont::Medium), AppColors::white);
    shown->setObjectName(QStringLiteral("siteAddress"));
    // An address reads left to right also in Arabic.
    shown->setForceLtr(true);
    // The stretch gives the address what the two 34 pixel buttons leave over and keeps them at the
    // end of the row.
    addressRow->addWidget(shown, 1, Qt::AlignVCenter);
    auto* copy = new CircleBtn(AppIcons::copy, [c] { c->copyAddress(); });
    copy->setObjectName(QStringLiteral("siteCopy"));
    copy->setSize(34);
    copy->setGlass(true);
    copy->setTooltip(TextKey("common.copied"));
    addressRow->addWidget(copy);
    auto* share = new CircleBtn(AppIcons::shareNetwork, [c] { c->shareAddress(); });
    share->setObjectName(QStringLiteral("siteShare"));
    share->setSize(34);
    share->setGlass(true);
    addressRow->addWidget(share);
    col->addWidget(address);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* view = new AppButton(TextKey("site.view"), [c] { detached(c->viewSite()); });
    view->setObjectName(QStringLiteral("siteView"));
    view->setKind(BtnKind::lime);
    view->setIcon(AppIcons::globe);
    view->setExpand(true);
    auto* editBtn = new AppButton(TextKey("site.edit"), [c] { detached(c->editSite()); });
    editBtn->setObjectName(QStringLiteral("siteEdit"));
    // The address for editing is read once, while the card is built; the click itself goes through
    // editSite.
    editBtn->setProperty("target", c->editUrl());
    editBtn->setKind(BtnKind::glass);
    editBtn->setIcon(AppIcons::desktop);
    editBtn->setExpand(true);
    // Equal stretches split the row evenly, whatever the lengths of the two translated labels.
    actions->addWidget(view, 1);
    actions->addWidget(editBtn, 1);
    col->addLayout(actions);
    // Comes last, so the card appears with its content complete; this also undoes the hide() of
    // the constructor.
    show();
}

void SiteCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient below is measured on this shortened rectangle, so its end colour falls on the
    // visible bottom right corner and not in the empty strip.
    const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -18);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xFF0F5A45));
    g.setColorAt(1, QColor(0xFF0B332F));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 22, 22);
}
