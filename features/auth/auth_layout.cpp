/*
 * Shows a sign-in screen's child in one of two forms: a single card for narrow windows, or a glass
 * panel with a brand column beside the card for wide ones. The bar with the logo and language pill
 * is built once, and only the body below it is replaced when the width calls for the other form.
 * build_ carries the same child widget from body to body, so what the user has typed stays.
 * fitHeight_ then adapts the wide form's margins to the window's height.
 */
#include "features/auth/auth_layout.h"

#include "core/state/translation.h"
#include "features/auth/repair_pulse.h"
#include "features/common/common.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/layout/glass.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/app_logo.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A rounded box in the card colour around the screen's content.
// Its own class (not a plain QWidget) so that a glow inside it is painted on it, not under it.
class CardBox : public QWidget {
    Q_OBJECT
public:
    CardBox(qreal radius, QMargins padding) : radius_(radius)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(padding);
        l->setSpacing(0);
    }
    // The cast holds as long as the constructor's QVBoxLayout stays the layout.
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::card));
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    qreal radius_;
};

// `box` as wide as it may be (up to its maximum), centred across the row.
QHBoxLayout* centred(QWidget* box)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The box takes nearly all the room until its maximum, the two stretches share the rest.
    row->addStretch(1);
    // In a row of 1002 pixels the box would get 1000; with a maximum of 500 it leaves 251 on each
    // side.
    row->addWidget(box, 1000);
    row->addStretch(1);
    return row;
}

QScrollArea* scrollOf(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport, so the stretches inside it can centre the card; once
    // the window is lower than the content's minimum height, it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // The scroll area fills its widget by default; the aurora must show through.
    content->setAutoFillBackground(false);
    return scroll;
}

// One feature line of the brand panel: a lime glyph in a tinted square and the text.
QWidget* featureLine(TvIcon glyph, const char* key)
{
    class Square : public QWidget {
    public:
        explicit Square(TvIcon icon) : icon_(icon) { setFixedSize(34, 34); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::lime.withOpacity(0.12));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
            icon_.paint(p, QRectF(rect()), 18, QColor(AppColors::lime), layoutDirection());
        }

    private:
        TvIcon icon_;
    };
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(12);
    row->addWidget(new Square(glyph), 0, Qt::AlignVCenter);
    auto* text = new TextLine(TextKey(key), AppTextStyles::font(TextRole::message, QFont::Normal), AppColors::onDark);
    wrappingText(text, 2);
    row->addWidget(text, 1, Qt::AlignVCenter);
    return line;
}

// The start column of the wide form: logo, title, text, the drawing and three feature lines.
QWidget* makeBrandPanel()
{
    auto* panel = new QWidget;
    auto* col = new QVBoxLayout(panel);
    // 36 on the left and 28 on the right in every language: a layout's margins do not mirror.
    col->setContentsMargins(36, 36, 28, 32);
    col->setSpacing(0);
    // AlignLeading follows the layout direction, so the logo sits at the right in a right-to-left
    // language.
    col->addWidget(new AppLogo(36, true, true, Qt::white), 0, Qt::AlignLeading);
    col->addSpacing(30);
    auto* title = new TextLine(TextKey("auth.panel_title"), AppTextStyles::font(TextRole::headlineSmall, QFont::Bold),
                               AppColors::white);
    wrappingText(title, 3);
    title->setLineHeight(1.3);
    col->addWidget(title);
    col->addSpacing(10);
    auto* text = new TextLine(TextKey("auth.panel_text"), AppTextStyles::font(TextRole::lead), AppColors::onDark);
    wrappingText(text, 4);
    col->addWidget(text);
    col->addSpacing(24);
    col->addWidget(new RepairPulse(210), 0, Qt::AlignHCenter);
    col->addSpacing(18);
    QList<StaggerItem> items;
    const std::pair<TvIcon, const char*> feats[] = {
        {AppIcons::qrCode, "auth.feat1"},
        {AppIcons::fileText, "auth.feat2"},
        {AppIcons::userGear, "auth.feat3"},
    };
    int index = 0;
    for (const auto& [glyph, key] : feats) {
        QWidget* line = featureLine(glyph, key);
        col->addWidget(line);
        // The second value rises by 120 a line: 300, 420 and 540.
        items.append(StaggerItem{line, 300 + 120 * index, 400, 0, 1.0});
        ++index;
    }
    col->addStretch(1);
    // Queued so that it runs once control is back in the event loop. The panel is the timer's
    // context: if a rebuild deletes it first, the call is dropped and the plain pointers to its
    // lines in `items` are never used.
    QTimer::singleShot(0, panel, [panel, items] { StaggerEffect::play(panel, items); });
    return panel;
}

} // namespace

AuthLayout::AuthLayout(QWidget* child, bool showBack, int maxWidth, QWidget* parent)
    : QWidget(parent), child_(child), showBack_(showBack), maxWidth_(maxWidth)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    // The background wraps both the bar and the body, so it stays in place when the body is
    // replaced.
    outer->addWidget(new AuroraBackground(inner));
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 0);
    row->setSpacing(0);
    if (showBack_) {
        back_ = new CircleBtn(AppIcons::arrowLeft, [] { AppNav::requestClose(); });
        back_->setSize(40);
        back_->setGlass(true);
        row->addWidget(back_);
        row->addSpacing(10);
    }
    logo_ = new AppLogo(30, true, true, Qt::white);
    row->addWidget(logo_);
    row->addStretch(1);
    pill_ = new LanguagePill;
    row->addWidget(pill_);
    column_->addWidget(bar);

    // Comes last because build_ needs column_ and logo_. The width at this point may not be the
    // final one; resizeEvent rebuilds if the real width asks for the other form.
    build_(isWideFor(width()));
}

AuthLayout::~AuthLayout() = default;

void AuthLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = isWideFor(event->size().width());
    // Rebuilt only when the form changes, so that ordinary resizing neither recreates the body nor
    // replays its entrance.
    if (wide != wide_)
        build_(wide);
    // Needed even when the form stays, since the height can change alone.
    fitHeight_(event->size().height());
}

void AuthLayout::fitHeight_(int height)
{
    // Does nothing unless all three widgets of the wide form are there.
    if (!wideContent_ || !wideHolder_ || !wideCard_)
        return;
    // A low window gives up 30 pixels at the top and again at the bottom: 12 around the panel, 4
    // around the card and 14 inside it. The card's minimum height still holds, so the last 14 go
    // to the form within it. The side margins stay as wide_form_ set them.
    const bool shortWindow = height < kShortHeight;
    const int outer = shortWindow ? 12 : 24;
    const int holder = shortWindow ? 6 : 10;
    const int card = shortWindow ? 26 : 40;
    wideContent_->layout()->setContentsMargins(24, outer, 24, outer);
    wideHolder_->layout()->setContentsMargins(10, holder, 10, holder);
    static_cast<CardBox*>(wideCard_.data())->column()->setContentsMargins(44, card, 44, card);
}

void AuthLayout::build_(bool wide)
{
    wide_ = wide;
    // The child must leave the old body first: deleting a widget deletes its descendants, and the
    // child would go with it. It has no parent until the new body's layout adopts it.
    if (child_)
        child_->setParent(nullptr);
    // Deleted at once rather than later, so the column never holds two bodies.
    if (body_)
        delete body_.data();
    // The brand panel of the wide form has a logo of its own.
    logo_->setVisible(!wide);
    QWidget* body = wide ? wide_form_() : phone_();
    body_ = body;
    column_->addWidget(body, 1);
    // A new wide body starts with the roomy margins, so the current height has to be applied
    // again.
    fitHeight_(height());
}

QWidget* AuthLayout::phone_()
{
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(14, 18, 14, 24);
    col->setSpacing(0);
    auto* card = new CardBox(28, QMargins(20, 26, 20, 24));
    // The 40 makes up for the card's side padding of 20 and 20, so the child itself can reach
    // maxWidth_: for 400 the card may be 440 wide.
    card->setMaximumWidth(maxWidth_ + 40);
    if (child_)
        card->column()->addWidget(child_);
    col->addStretch(1);
    col->addLayout(centred(card));
    col->addStretch(1);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    new ShadowCaster(
        card,
        [] {
            // An alpha of 102 out of 255 is 40 percent black.
            return QList<BoxShadow>{BoxShadow{QColor(0, 0, 0, 102), QPointF(0, 20), 50, 0}};
        },
        28);
    QPointer<CardBox> guard(card);
    // The card has no settled height before it is laid out, so the height is read inside the
    // queued call; a card 500 high gives 40. The call is dropped with `content`, and the guard
    // covers a card deleted on its own.
    QTimer::singleShot(0, content, [content, guard] {
        if (guard)
            StaggerEffect::play(content, {StaggerItem{guard.data(), 0, 450, 0.08 * guard->height(), 1.0}});
    });
    // The brand panel was deleted with the previous wide body, so its pointer must not be kept.
    brand_ = nullptr;
    return scrollOf(content);
}

// From the outside in: scroll area, content, glass, row, then the brand panel beside the holder,
// which contains the card, the width limit and the child.
QWidget* AuthLayout::wide_form_()
{
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(24, 24, 24, 24);
    auto* row = new QWidget;
    auto* cols = new QHBoxLayout(row);
    cols->setContentsMargins(0, 0, 0, 0);
    cols->setSpacing(0);
    QWidget* brand = makeBrandPanel();
    brand_ = brand;
    cols->addWidget(brand, 10);

    auto* cardHolder = new QWidget;
    auto* holderCol = new QVBoxLayout(cardHolder);
    holderCol->setContentsMargins(10, 10, 10, 10);
    auto* card = new CardBox(24, QMargins(44, 40, 44, 40));
    // The padding counts towards this: with 40 above and below, at least 500 are left for the
    // form.
    card->setMinimumHeight(580);
    // Kept for fitHeight_, which changes the margins of these three as the window is resized.
    wideContent_ = content;
    wideHolder_ = cardHolder;
    wideCard_ = card;
    auto* limit = new QWidget;
    auto* limitCol = new QVBoxLayout(limit);
    limitCol->setContentsMargins(0, 0, 0, 0);
    if (child_)
        limitCol->addWidget(child_);
    // The limit sits on a wrapper and not on the child, which moves to the phone form unchanged.
    limit->setMaximumWidth(maxWidth_);
    card->column()->addStretch(1);
    card->column()->addLayout(centred(limit));
    card->column()->addStretch(1);
    limit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    holderCol->addWidget(card);
    // The columns share the width 10 to 11: of 1050 pixels the brand side gets 500 and the card
    // side 550, if their minimum widths allow it.
    cols->addWidget(cardHolder, 11);

    auto* glass = new Glass(row, 30);
    glass->setMaximumWidth(kPanelMax);
    col->addStretch(1);
    col->addLayout(centred(glass));
    col->addStretch(1);
    glass->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPointer<Glass> guard(glass);
    // As in phone_, a rebuild that deletes `content` before the event loop runs again cancels the
    // entrance.
    QTimer::singleShot(0, content, [content, guard] {
        if (guard)
            StaggerEffect::play(content, {StaggerItem{guard.data(), 0, 500, 0, 0.98}});
    });
    return scrollOf(content);
}

#include "auth_layout.moc"
