/*
 * Draws the cart in two forms, both views of one PosController that supplies the lines, the count
 * and the total. CartPanel answers a cart change with a full rebuild: the listeners set in its
 * constructor call refresh_, which clears the column and makes a row per line through buildLine_.
 * Taps on a row go to the controller, not to the widgets, and the display follows from the cart's
 * notice. CartBar has no child widgets; its listeners ask for a repaint and paintEvent reads the
 * controller afresh. The controller is held by reference, so it has to outlive both.
 */
#include "features/sales/counter/cart_panel.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/sales/model/pos_controller.h"
#include "features/sales/widgets/line_price.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPad = 16;
constexpr qreal kRadius = 22;

// A GlyphButton used as a picture: it takes no focus and lets the mouse through to what lies
// beneath. It has no parent yet; the layout it is added to gives it one.
QWidget* iconWidget(TvIcon icon, int size, TvColor color)
{
    auto* w = new GlyphButton(icon, size, color);
    w->setFocusPolicy(Qt::NoFocus);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

} // namespace

CountPill::CountPill(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(20);
}

void CountPill::setCount(int count)
{
    text_ = QString::number(count);
    // Text width plus 16, at least 24: an advance of 7 gives 23 and so 24, one of 15 gives 31. The
    // font has to be the one paintEvent uses, or the text may not fit the pill.
    setFixedWidth(std::max(
        24, int(QFontMetricsF(AppTextStyles::font(TextRole::badge, QFont::Bold)).horizontalAdvance(text_)) + 16));
    update();
}

void CountPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::primary.color());
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setFont(AppTextStyles::font(TextRole::badge, QFont::Bold));
    p.setPen(AppColors::white.color());
    p.drawText(QRectF(rect()), Qt::AlignCenter, text_);
}

// The quantity is fixed for the life of the stepper: a new one needs a new stepper, which refresh_
// provides. Both callbacks must hold a function, since calling an empty std::function throws. The
// parts add up to a width of 86: 30 + 26 + 30 with no spacing.
PosStepper::PosStepper(int qty, std::function<void()> onMinus, std::function<void()> onPlus, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // At 1 the next step down leaves nothing of the line, so the icon and the tooltip change to
    // deletion. The callback stays the same one.
    minus_ = new GlyphButton(qty > 1 ? AppIcons::minusBold : AppIcons::trash, 15, AppColors::white, this);
    minus_->setObjectName(QStringLiteral("stepMinus"));
    minus_->setToolTip(qty > 1 ? QStringLiteral("−") : tx(QStringLiteral("common.delete")));
    minus_->setFixedSize(30, 30);
    plus_ = new GlyphButton(AppIcons::plusBold, 15, AppColors::lime, this);
    plus_->setObjectName(QStringLiteral("stepPlus"));
    plus_->setToolTip(QStringLiteral("+"));
    plus_->setFixedSize(30, 30);
    auto* n = new TextLine(UiText(QString::number(qty)), AppTextStyles::font(TextRole::rowTitle, QFont::Bold),
                           AppColors::white, this);
    n->setObjectName(QStringLiteral("stepQty"));
    n->setAlignment(Qt::AlignHCenter);
    n->setFixedWidth(26);
    row->addWidget(minus_);
    row->addWidget(n);
    row->addWidget(plus_);
    connect(minus_, &QAbstractButton::clicked, this, [onMinus] { onMinus(); });
    connect(plus_, &QAbstractButton::clicked, this, [onPlus] { onPlus(); });
    setFixedHeight(30);
}

void PosStepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::primary.color());
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

// The order matters: refresh_ writes to widgets of the header, the list and the footer, so they
// are built before it runs. checkout_on_ has to be set by then too, because refresh_ hands it to
// the button.
CartPanel::CartPanel(PosController& controller, std::function<void()> checkout, QWidget* parent)
    : QWidget(parent), controller_(controller)
{
    setObjectName(QStringLiteral("cartPanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPad, kPad, kPad, kPad);
    column->setSpacing(10);
    column->addWidget(buildHeader_());
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lines sit on the panel's own card.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport is a widget of its own and would otherwise fill its background over the card
    // painted in paintEvent.
    scroll_->viewport()->setAutoFillBackground(false);
    lines_ = new QWidget;
    lines_->setAttribute(Qt::WA_StyledBackground, false);
    lines_->setStyleSheet(QStringLiteral("background: transparent;"));
    linesColumn_ = new QVBoxLayout(lines_);
    linesColumn_->setContentsMargins(0, 0, 0, 0);
    linesColumn_->setSpacing(0);
    scroll_->setWidget(lines_);
    // The list and the empty notice both take stretch 1, and refresh_ shows just one of them, so
    // the footer stays at the bottom either way.
    column->addWidget(scroll_, 1);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("cartEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch();
    emptyColumn->addWidget(iconWidget(AppIcons::barcode, 44, AppColors::faint), 0, Qt::AlignHCenter);
    auto* emptyTitle =
        new TextLine(TextKey("pos.cart_empty"), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink);
    emptyTitle->setAlignment(Qt::AlignHCenter);
    auto* emptySub = new TextLine(TextKey("pos.cart_empty_sub"), AppTextStyles::font(TextRole::note), AppColors::muted);
    emptySub->setAlignment(Qt::AlignHCenter);
    emptySub->setMaxLines(3);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptySub);
    emptyColumn->addStretch();
    column->addWidget(empty_, 1);

    column->addWidget(buildFooter_());
    checkout_on_ = std::move(checkout);

    // The subscriptions are kept in subs_ for the life of the panel. The discount's new value is
    // ignored, as refresh_ asks the controller for the finished total.
    subs_.push_back(controller_.cart.listen([this] { refresh_(); }));
    subs_.push_back(controller_.discount.listen([this](double) { refresh_(); }));
    // Money and the count pill are finished texts: worded again in the new language.
    onLanguageChange(this, [this] { refresh_(); });
    refresh_();
}

CartPanel::~CartPanel() = default;

QWidget* CartPanel::buildHeader_()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconWidget(AppIcons::shoppingCart, 20, AppColors::primary));
    row->addWidget(
        new TextLine(TextKey("pos.cart"), AppTextStyles::font(TextRole::titleSmall, QFont::Bold), AppColors::ink));
    countPill_ = new CountPill(header);
    countPill_->setObjectName(QStringLiteral("cartCount"));
    row->addWidget(countPill_);
    row->addStretch();
    clear_ = new TextButton(TextKey("pos.clear"), AppColors::danger, header);
    clear_->setObjectName(QStringLiteral("cartClear"));
    connect(clear_, &QAbstractButton::clicked, this, [this] { controller_.reset(); });
    row->addWidget(clear_);
    return header;
}

QWidget* CartPanel::buildFooter_()
{
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->addWidget(
        new TextLine(TextKey("pos.total"), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::muted));
    row->addStretch();
    total_ = new TextLine(UiText(), AppTextStyles::font(TextRole::headlineSmall, QFont::ExtraBold), AppColors::ink);
    total_->setObjectName(QStringLiteral("cartTotal"));
    total_->setForceLtr(true);
    row->addWidget(total_);
    column->addLayout(row);
    // Made without an action, for checkout_on_ is still empty at this point; refresh_ sets one
    // when the cart has lines.
    checkout_ = new AppButton(TextKey("pos.checkout") + UiText(QStringLiteral("  (F9)")), {}, footer);
    checkout_->setObjectName(QStringLiteral("cartCheckout"));
    checkout_->setIcon(AppIcons::checkBold);
    checkout_->setExpand(true);
    column->addWidget(checkout_);
    return footer;
}

// Makes the row for one cart line, without a parent; refresh_ puts it in the column. The index
// must lie within the cart. The callbacks keep index and quantity as they are now, which holds
// only because a cart notice replaces all rows. The line itself is read while building and not
// kept.
QWidget* CartPanel::buildLine_(int index)
{
    const Json& line = controller_.cart[index];
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("cartLine"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 10, 0, 10);
    h->setSpacing(10);

    auto* start = new QWidget;
    auto* text = new QVBoxLayout(start);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    auto* name = new TextLine(UiText(JsonRead::str(line, "name")),
                              AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink);
    name->setMaxLines(2);
    text->addWidget(name);
    const QString serial = JsonRead::str(line, "serial");
    if (!serial.isEmpty()) {
        auto* s = new TextLine(UiText(serial), AppTextStyles::font(TextRole::caption), AppColors::muted);
        s->setForceLtr(true);
        text->addWidget(s);
    }
    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(4);
    auto* price = new TextLine(UiText(Fmt::money(JsonRead::dbl(line, "price"))), AppTextStyles::font(TextRole::note),
                               AppColors::muted);
    price->setForceLtr(true);
    priceRow->addWidget(price);
    priceRow->addWidget(iconWidget(AppIcons::pencilSimple, 13, AppColors::muted));
    priceRow->addStretch();
    text->addLayout(priceRow);
    auto* editPrice = new Pressable(start);
    editPrice->setObjectName(QStringLiteral("cartLinePrice"));
    // The price editor runs detached from the tap, so it gets a QPointer, which turns null if the
    // controller goes away meanwhile.
    QPointer<PosController> c(&controller_);
    editPrice->setOnTap([c, index] { detached(editLinePrice(c, index)); });
    h->addWidget(editPrice, 1);

    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    const int qty = int(JsonRead::intv(line, "qty"));
    // The new quantity is worked out from the one shown: at 3, minus sends 2 and plus sends 4; at
    // 1, minus sends 0.
    auto* stepper = new PosStepper(
        qty, [this, index, qty] { controller_.setQty(index, qty - 1); },
        [this, index, qty] { controller_.setQty(index, qty + 1); });
    end->addWidget(stepper, 0, Qt::AlignRight);
    auto* amount = new TextLine(UiText(Fmt::money(JsonRead::dbl(line, "price") * qty)),
                                AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink);
    amount->setForceLtr(true);
    amount->setAlignment(Qt::AlignTrailing);
    end->addWidget(amount, 0, Qt::AlignRight);
    h->addLayout(end);
    return row;
}

QList<QWidget*> CartPanel::lineRows() const
{
    // The layout has made the rows direct children of lines_. The rules between them have no
    // object name and so stay out of the list.
    return lines_->findChildren<QWidget*>(QStringLiteral("cartLine"), Qt::FindDirectChildrenOnly);
}

// Brings the whole panel in line with the controller. Nothing is compared with the last state, so
// it can be called for a change of cart, discount or language alike.
void CartPanel::refresh_()
{
    const bool empty = controller_.cart.isEmpty();
    clearLayout(linesColumn_);
    for (int i = 0; i < controller_.cart.size(); ++i) {
        // A rule goes before each line but the first: 3 lines, 2 rules.
        if (i > 0) {
            auto* rule = new QWidget;
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette pal = rule->palette();
            pal.setColor(QPalette::Window, AppColors::border.color());
            rule->setPalette(pal);
            linesColumn_->addWidget(rule);
        }
        linesColumn_->addWidget(buildLine_(i));
    }
    // Takes up the spare height, so that a few lines stay at the top instead of spreading out.
    linesColumn_->addStretch();
    scroll_->setVisible(!empty);
    empty_->setVisible(empty);
    countPill_->setVisible(!empty);
    countPill_->setCount(controller_.count());
    clear_->setVisible(!empty);
    total_->setText(UiText(Fmt::money(controller_.total())));
    // A button without an action is the kit's disabled one.
    checkout_->setOnPressed(empty ? std::function<void()>() : checkout_on_);
}

void CartPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::card.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

CartBar::CartBar(PosController& controller, std::function<void()> checkout, QWidget* parent)
    : QWidget(parent), controller_(controller), checkout_(std::move(checkout))
{
    setObjectName(QStringLiteral("cartBar"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    // A repaint is enough, since paintEvent asks the controller for the count and the total each
    // time.
    subs_.push_back(controller_.cart.listen([this] { update(); }));
    subs_.push_back(controller_.discount.listen([this](double) { update(); }));
    onLanguageChange(this, [this] { update(); });
}

CartBar::~CartBar() = default;

QSize CartBar::sizeHint() const
{
    return QSize(360, kHeight);
}

QString CartBar::itemsText() const
{
    return tx(QStringLiteral("pos.items_n"), {{QStringLiteral("n"), QString::number(controller_.count())}});
}

QString CartBar::totalText() const
{
    return Fmt::money(controller_.total());
}

void CartBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::dark.color());
    p.drawRoundedRect(r, 20, 20);
    // Mirrors a box for right-to-left layouts, turning its distance from the left edge into the
    // same distance from the right. At a width of 360, r runs from 1 to 359, and the icon's box
    // from 17 to 41 becomes 319 to 343. Boxes are therefore worked out for left-to-right only and
    // passed through here once.
    const auto place = [&r, dir](QRectF box) {
        return dir == Qt::LeftToRight
                   ? box
                   : QRectF(r.left() + r.right() - box.right(), box.top(), box.width(), box.height());
    };
    const qreal mid = r.center().y();
    AppIcons::shoppingCart.paint(p, place(QRectF(r.left() + 16, mid - 12, 24, 24)), 24, AppColors::white.color(), dir);
    const QString n = QString::number(controller_.count());
    const QFont badge = AppTextStyles::font(TextRole::badge, QFont::Bold);
    const QRectF dot = place(QRectF(r.left() + 32, mid - 20, 18, 18));
    p.setBrush(AppColors::lime.color());
    p.drawEllipse(dot);
    p.setFont(badge);
    p.setPen(AppColors::darkFixed.color());
    p.drawText(dot, Qt::AlignCenter, n);

    const QFont chipFont = AppTextStyles::font(TextRole::buttonSmall, QFont::Bold);
    const QString chip = tx(QStringLiteral("pos.checkout"));
    // The chip is as wide as its translated text plus 14 on either side; the two text lines get
    // what is left.
    const qreal chipW = QFontMetricsF(chipFont).horizontalAdvance(chip) + 28;
    const QRectF chipBox = place(QRectF(r.right() - 12 - chipW, mid - 17, chipW, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::lime.color());
    p.drawRoundedRect(chipBox, 17, 17);
    p.setFont(chipFont);
    p.setPen(AppColors::darkFixed.color());
    p.drawText(chipBox, Qt::AlignCenter, chip);

    const qreal textX = r.left() + 62;
    // With a chip of 100 on a bar of 360 this is 359 - 12 - 100 - 12 - 63 = 172. A narrow bar or a
    // long label could take it below zero, hence the floor.
    const qreal textW = std::max<qreal>(0, r.right() - 12 - chipW - 12 - textX);
    p.setFont(AppTextStyles::font(TextRole::note));
    p.setPen(AppColors::onDark.color());
    p.setLayoutDirection(dir);
    // The side is already chosen here; AlignAbsolute stops Qt from flipping it again when the
    // painter runs right to left.
    const Qt::Alignment start = (dir == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    p.drawText(place(QRectF(textX, mid - 20, textW, 18)), start | Qt::AlignVCenter, itemsText());
    p.setFont(AppTextStyles::font(TextRole::titleLarge, QFont::ExtraBold));
    p.setPen(AppColors::white.color());
    // The amount reads left to right in either layout, while its box and its side still follow the
    // layout.
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(place(QRectF(textX, mid - 2, textW, 24)), start | Qt::AlignVCenter, totalText());
}

void CartBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the bar and let go outside doesn't count. With an empty
    // checkout_ the bar does nothing.
    if (rect().contains(event->position().toPoint()) && checkout_)
        checkout_();
}

void CartBar::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget has no click by keyboard, so the usual button keys are handled here and go
    // no further. Other keys reach the base class, which lets them travel on to the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && checkout_) {
        checkout_();
        return;
    }
    QWidget::keyPressEvent(event);
}
