/*
 * Builds the widgets of the print page and keeps them in step with a RepairPrintController, which
 * holds the data and the choice. A change of phase replaces the whole body, while a change of
 * profile, busy or preview only updates widgets that already exist. Taps go the other way: cards
 * and buttons call the controller, and what they change comes back through the listeners set up in
 * the constructor. The pointers to the loaded body's widgets are null in the other phases, so the
 * update methods test for that and may run at any time.
 */
#include "features/repairs/print/repair_print_page.h"

#include "core/print/pdf_document.h"
#include "core/state/route_args.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/print/repair_print_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr TvIcon kRegularIcon = AppIcons::receipt;
constexpr TvIcon kThermalIcon = AppIcons::sticker;
constexpr TvIcon kLabelIcon = AppIcons::barcode;

// Pixels. kGlowRoom and kPaperGap are used twice, as margins of the card row and in the fixed
// height of its scroll area, so the two places must stay in agreement.
constexpr int kPreviewPadding = 16;
constexpr int kPageGap = 12;
constexpr int kGlowRoom = 8;
constexpr int kPaperGap = 10;

// The regular icon is also the fallback for a layout name that matches neither comparison.
TvIcon iconOf(const QString& layout)
{
    if (layout == QLatin1String("thermal"))
        return kThermalIcon;
    if (layout == QLatin1String("label"))
        return kLabelIcon;
    return kRegularIcon;
}

// Blends two ARGB colours channel by channel, alpha included. The channels are subtracted as ints
// because the difference may be negative; 0 and 255 at t = 0.5 give 127.5, rounded to 128. With t
// from 0 to 1 each result stays within its 8 bits, so the shifted parts cannot overlap.
quint32 mixArgb(quint32 a, quint32 b, qreal t)
{
    auto channel = [t](int x, int y) { return quint32(std::lround(x + (y - x) * t)); };
    return channel(qAlpha(a), qAlpha(b)) << 24 | channel(qRed(a), qRed(b)) << 16 | channel(qGreen(a), qGreen(b)) << 8
           | channel(qBlue(a), qBlue(b));
}

// A token between two tokens, in both modes, so the blend still follows the theme.
TvColor mix(TvColor a, TvColor b, qreal t)
{
    return TvColor(mixArgb(a.light(), b.light(), t), mixArgb(a.dark(), b.dark(), t));
}

// The kit's busy arc, in the middle of the room it is given.
BusySpinner* makeSpinner()
{
    auto* spinner = new BusySpinner(32, 3, AppColors::primary);
    spinner->setMinimumSize(48, 48);
    return spinner;
}

} // namespace

// One layout to choose: icon, title and description; the chosen one filled with the primary colour.
class RepairPrintPage::LayoutCard : public Pressable {
public:
    // Builds the card unchosen and without texts; retranslate() fills them in, so it has to run
    // before the card is of use.
    explicit LayoutCard(QString layout) : layout_(std::move(layout))
    {
        setObjectName(layout_);
        setFixedSize(kCardWidth, kCardsHeight);
        setScale(Pressable::kCardScale);
        setCursor(Qt::PointingHandCursor);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
        row->setSpacing(10);
        icon_ = new IconLabel(iconOf(layout_), kCardIcon, AppColors::primary);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        title_ = new TextLine({}, AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::muted);
        desc_ = new TextLine({}, AppTextStyles::font(TextRole::caption), AppColors::muted);
        desc_->setMaxLines(2);
        desc_->setLineHeight(1.3);
        // Room for two lines whatever the text needs: 2 * 11 * 1.3 is 28.6, rounded up to 29, plus
        // 2 makes 31. With a fixed height the titles of all cards stay on one level, even when one
        // description is shorter.
        desc_->setFixedHeight(int(std::ceil(2 * 11 * 1.3)) + 2);
        column->addStretch(1);
        column->addWidget(title_);
        column->addWidget(desc_);
        column->addStretch(1);
        row->addLayout(column, 1);
        setChild(content);
        glow_ = new ShadowCaster(
            this, [] { return AppShadows::glow(AppColors::primary); }, kCardRadius);
        // The glow spreads past the cards list's edges instead of being cut square at them.
        glow_->setPastScrollEdge(true);
        // The card is the parent of the animation, so the captured `this` cannot outlive the card.
        anim_ = new QVariantAnimation(this);
        anim_->setDuration(kChoiceMs);
        anim_->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(anim_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& v) { setT_(v.toReal()); });
        // Has to come after the icon, both texts and the glow are created, because setT_ uses them
        // all without a null test.
        setT_(0);
    }

    const QString& layout() const { return layout_; }
    bool chosen() const { return chosen_; }

    // Moves the card to the chosen or unchosen look, blending when `animate` is set and motion is
    // on. A repeated call with the same state is ignored once the card is at rest. During a blend
    // it goes through, so a call without animation can finish a running blend at once.
    void setChosen(bool chosen, bool animate)
    {
        if (chosen == chosen_ && anim_->state() != QAbstractAnimation::Running)
            return;
        chosen_ = chosen;
        // Stopped before t_ is set directly, or the next tick of the old blend would overwrite the
        // final look.
        anim_->stop();
        if (!animate || !Motion::on()) {
            setT_(chosen ? 1 : 0);
            return;
        }
        // Starts from the current blend, not from 0 or 1: a card turned off at t = 0.6 fades from
        // 0.6 to 0 without a jump.
        anim_->setStartValue(t_);
        // Written as doubles to match t_, since QVariantAnimation interpolates only between values
        // of the same type.
        anim_->setEndValue(chosen ? 1.0 : 0.0);
        anim_->start();
    }

    void retranslate()
    {
        // The keys come from the layout name: "thermal" reads "print.thermal" and
        // "print.thermal_desc". A new layout needs both texts.
        title_->setText(tx(QStringLiteral("print.") + layout_));
        desc_->setText(tx(QStringLiteral("print.") + layout_ + QStringLiteral("_desc")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1-pixel pen is centred on the outline, so half a pixel of inset keeps the whole
        // border inside the widget and sharp.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(mix(AppColors::border, AppColors::primary, t_)), 1));
        p.setBrush(QColor(mix(AppColors::card, AppColors::primary, t_)));
        p.drawRoundedRect(r, kCardRadius, kCardRadius);
    }

private:
    // The one place where the blend becomes visible: 0 is the plain card, 1 the chosen one.
    // Everything that depends on t_ is set here, so border, fill, texts and glow cannot drift
    // apart.
    void setT_(qreal t)
    {
        t_ = t;
        icon_->setColor(mix(AppColors::primary, AppColors::lime, t));
        title_->setColor(mix(AppColors::muted, AppColors::white, t));
        desc_->setColor(mix(AppColors::muted, AppColors::onDark, t));
        glow_->setStrength(t);
        update();
    }

    QString layout_;
    bool chosen_ = false;
    qreal t_ = 0;
    IconLabel* icon_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* desc_ = nullptr;
    ShadowCaster* glow_ = nullptr;
    QVariantAnimation* anim_ = nullptr;
};

// The built pages one under the other, each scaled to the preview's page width and rendered once
// per width, when first seen.
class RepairPrintPage::PreviewPages : public QWidget {
public:
    // Compares pointers, not contents: being handed the same document again keeps the images
    // already rendered.
    void setDocument(std::shared_ptr<const PdfDocument> document)
    {
        if (document == document_)
            return;
        document_ = std::move(document);
        relayout_();
    }

    void setPageWidth(int width)
    {
        if (width == pageWidth_)
            return;
        // A new width throws all rendered images away through relayout_(), as they were made for
        // the old size.
        pageWidth_ = width;
        relayout_();
    }

    int pageCount() const { return document_ ? document_->pageCount() : 0; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!document_)
            return;
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        for (int i = 0; i < rects_.size(); ++i) {
            const QRect r = rects_[i];
            // Pages outside the area to repaint are skipped before rendering, so a long document
            // costs nothing for pages not scrolled to yet.
            if (!r.intersects(event->rect()))
                continue;
            if (images_[i].isNull()) {
                // Renders at the screen's real resolution: a page 260 points wide shown 520 wide
                // at a pixel ratio of 2 needs 4 pixels per point, an image 1040 pixels wide.
                // Setting the same ratio on the image makes it count as 520 wide again when drawn.
                const double pixelsPerPoint = r.width() * dpr / document_->pageSize(i).width();
                images_[i] = document_->renderPage(i, pixelsPerPoint);
                images_[i].setDevicePixelRatio(dpr);
            }
            p.setPen(QPen(QColor(AppColors::border), 1));
            // Paper stays white in the dark theme too, unlike the border, which takes its colour
            // from the theme.
            p.setBrush(Qt::white);
            // Grown by half a pixel so the border lies just outside the page and the image drawn
            // next does not cover it.
            p.drawRect(QRectF(r).adjusted(-0.5, -0.5, 0.5, 0.5));
            p.drawImage(QRectF(r), images_[i]);
        }
    }

private:
    // Recomputes the place of each page and empties the image cache; rects_ and images_ always
    // have the same length and share their index. At width 520 two pages of 80 by 40 are 260 high
    // each, start at y 16 and 288, and give a minimum height of 564. Without a document or a width
    // there are no pages and the height is 0.
    void relayout_()
    {
        rects_.clear();
        images_.clear();
        int y = kPreviewPadding;
        for (int i = 0; i < pageCount() && pageWidth_ > 0; ++i) {
            const QSizeF size = document_->pageSize(i);
            const int height = size.width() > 0 ? int(std::ceil(pageWidth_ * size.height() / size.width())) : 0;
            // At least 1 pixel high, so that a page without a usable size still has a rectangle
            // that can intersect the repaint area.
            rects_.append(QRect(0, y, pageWidth_, std::max(height, 1)));
            images_.append(QImage());
            y += height + kPageGap;
        }
        // The loop leaves one gap too many after the last page, so it is exchanged for the bottom
        // padding. The minimum height is what makes the surrounding scroll area scroll.
        setMinimumHeight(rects_.isEmpty() ? 0 : y - kPageGap + kPreviewPadding);
        // Centred here as well as in resizeEvent, because new pages do not have to change the
        // widget's own width.
        placeRects_();
        update();
    }

    void resizeEvent(QResizeEvent*) override { placeRects_(); }

    void placeRects_()
    {
        for (QRect& r : rects_)
            r.moveLeft((width() - r.width()) / 2);
    }

    std::shared_ptr<const PdfDocument> document_;
    int pageWidth_ = 0;
    QList<QRect> rects_;
    QList<QImage> images_;
};

// The preview area: a soft rounded panel with the pages, a spinner while they build, or the error.
class RepairPrintPage::PreviewPane : public QWidget {
public:
    PreviewPane()
    {
        // The order of insertion matters: spinner 0, pages 1, error 2. show() and errorText()
        // refer to the error by its index, as its host widget is not kept in a field.
        stack_ = new QStackedLayout(this);
        stack_->setContentsMargins(0, 0, 0, 0);
        spinner_ = makeSpinner();
        stack_->addWidget(spinner_);

        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        pages_ = new PreviewPages;
        scroll_->setWidget(pages_);
        // The scroll area fills its widget; the panel's own colour shows through instead.
        pages_->setAutoFillBackground(false);
        scroll_->viewport()->setAutoFillBackground(false);
        stack_->addWidget(scroll_);

        auto* errorHost = new QWidget;
        auto* errorLayout = new QVBoxLayout(errorHost);
        errorLayout->setContentsMargins(24, 24, 24, 24);
        error_ = new TextLine({}, AppTextStyles::font(TextRole::message, QFont::Normal), AppColors::danger);
        error_->setMaxLines(6);
        error_->setAlignment(Qt::AlignHCenter);
        errorLayout->addStretch(1);
        errorLayout->addWidget(error_);
        errorLayout->addStretch(1);
        stack_->addWidget(errorHost);
        stack_->setCurrentWidget(spinner_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // Brings the matching layer to the front. This overload hides QWidget::show() for callers
    // holding a PreviewPane; the pane becomes visible through its parent instead.
    void show(const RepairPrintPreview& preview)
    {
        switch (preview.state) {
        case RepairPrintPreview::State::Ready:
            pages_->setDocument(preview.document);
            error_->setText({});
            stack_->setCurrentWidget(scroll_);
            // A newly ready preview starts at its first page instead of at the old scroll
            // position.
            scroll_->verticalScrollBar()->setValue(0);
            break;
        case RepairPrintPreview::State::Failed:
            // Lets go of the pane's share in the previous document, which no longer matches what
            // was asked for.
            pages_->setDocument(nullptr);
            error_->setText(preview.error);
            stack_->setCurrentIndex(2);
            break;
        case RepairPrintPreview::State::Idle:
        case RepairPrintPreview::State::Building:
            // The old document stays in pages_ behind the spinner, so if the same one comes back
            // its images are still there. pageCount() reports 0 meanwhile, because it counts only
            // while the pages are in front.
            error_->setText({});
            stack_->setCurrentWidget(spinner_);
            break;
        }
    }

    QString errorText() const { return stack_->currentIndex() == 2 ? error_->text() : QString(); }
    int pageCount() const { return stack_->currentWidget() == scroll_ ? pages_->pageCount() : 0; }
    bool building() const { return stack_->currentWidget() == spinner_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::surface));
        p.drawRoundedRect(QRectF(rect()), kPreviewRadius, kPreviewRadius);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // The page width leaves room for the scroll bar, so showing it never changes the width.
        const int room = width() - 2 * kPreviewPadding - scroll_->verticalScrollBar()->sizeHint().width();
        // A pane 600 wide with a 14-pixel bar leaves 554, cut to 520. A pane too narrow for its
        // padding would give a negative room, which becomes 0, and PreviewPages then lays out
        // nothing.
        pages_->setPageWidth(std::clamp(room, 0, int(kPreviewMaxPageWidth)));
    }

private:
    QStackedLayout* stack_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PreviewPages* pages_ = nullptr;
    TextLine* error_ = nullptr;
};

// The filled pill in the WhatsApp green; without an action it is drawn faded and takes no taps.
class RepairPrintPage::WaButton : public Pressable {
public:
    WaButton()
    {
        setFixedHeight(kWaHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    void setLabel(const QString& label)
    {
        label_ = label;
        update();
    }
    const QString& label() const { return label_; }
    void setOnPressed(std::function<void()> onPressed)
    {
        setOnTap(std::move(onPressed));
        // Repainted because paintEvent chooses the opacity by isActive(), which depends on whether
        // an action is set.
        update();
    }

    QSize sizeHint() const override { return QSize(120, kWaHeight); }
    QSize minimumSizeHint() const override { return QSize(60, kWaHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isActive() ? 1.0 : AppButton::kDisabledOpacity);
        const QRectF r(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::whatsapp));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);

        const int iconSize = 19;
        const int gap = 8;
        const QFont font = AppTextStyles::font(TextRole::button, QFont::DemiBold);
        const QFontMetricsF fm(font);
        // What is left for the label after 16 of padding on both sides, the icon and the gap: 141
        // in a button 200 wide. A longer label is elided, and a very narrow button gives 0 instead
        // of a negative width.
        const qreal room = std::max<qreal>(0, r.width() - 2 * 16 - iconSize - gap);
        const QString shown = fm.elidedText(label_, Qt::ElideRight, room);
        const qreal total = iconSize + gap + fm.horizontalAdvance(shown);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal start = (r.width() - total) / 2;
        // Icon and label are centred as one group, then mirrored for right-to-left. In a button
        // 200 wide with a label of 60 the group is 87 and starts at 56.5: the icon sits at 56.5
        // and the text at 83.5, or mirrored the text at 56.5 and the icon at 124.5.
        const QRectF iconBox(rtl ? r.width() - start - iconSize : start, (r.height() - iconSize) / 2, iconSize,
                             iconSize);
        AppIcons::whatsappLogo.paint(p, iconBox, iconSize, Qt::white, Qt::LeftToRight);
        const qreal textLeft = rtl ? start : start + iconSize + gap;
        p.setPen(Qt::white);
        p.setFont(font);
        // The box is the label's measured width plus one spare pixel, so a fraction lost in
        // rounding does not clip the last letter.
        p.drawText(QRectF(textLeft, 0, total - iconSize - gap + 1, r.height()), Qt::AlignCenter, shown);
    }

private:
    QString label_;
};

// Listens to the controller before the load is started, so no change made by the load is missed.
// The first retranslate_() runs without any body and sets just the title.
RepairPrintPage::RepairPrintPage(const Json& arguments, QWidget* parent)
    : PageScaffold(QString(), nullptr, parent), controller_(RouteArgs::pageId(arguments))
{
    setScroll(false);
    retranslate_();

    phaseSub_ = controller_->phase.listen([this](RepairPrintController::Phase) { showPhase_(); });
    profileSub_ = controller_->profile.listen([this](const QString&) { showChoice_(true); });
    busySub_ = controller_->busy.listen([this](bool) { showBusy_(); });
    previewSub_ = controller_->preview.listen([this](const RepairPrintPreview& preview) {
        // The preview may change while no loaded body exists; loadedBody_() then picks up the
        // current value when it creates the pane.
        if (preview_)
            preview_->show(preview);
    });
    onLanguageChange(this, [this] { retranslate_(); });

    showPhase_();
    // The load starts once the route has been set up, in the next turn of the loop.
    QTimer::singleShot(0, this, [this] { detached(controller_->load()); });
}

RepairPrintPage::~RepairPrintPage()
{
    // The listeners capture `this`, so they are cancelled before the members they use begin to be
    // destroyed.
    phaseSub_.cancel();
    profileSub_.cancel();
    busySub_.cancel();
    previewSub_.cancel();
}

ErrorView* RepairPrintPage::errorView() const
{
    return error_;
}

bool RepairPrintPage::spinnerShown() const
{
    return spinner_ != nullptr;
}

QList<Pressable*> RepairPrintPage::cards() const
{
    QList<Pressable*> out;
    for (LayoutCard* card : cards_)
        out << card;
    return out;
}

// Empty when no card is chosen, which includes the time before the answer is loaded.
QString RepairPrintPage::chosenCard() const
{
    for (LayoutCard* card : cards_) {
        if (card->chosen())
            return card->layout();
    }
    return {};
}

QString RepairPrintPage::paperText() const
{
    return paper_ ? paper_->text() : QString();
}

QString RepairPrintPage::previewError() const
{
    return preview_ ? preview_->errorText() : QString();
}

int RepairPrintPage::previewPages() const
{
    return preview_ ? preview_->pageCount() : 0;
}

bool RepairPrintPage::previewBuilding() const
{
    return preview_ && preview_->building();
}

// Defined here because WaButton is only declared in the header, where its conversion to Pressable
// is not known yet.
Pressable* RepairPrintPage::whatsappButton() const
{
    return whatsapp_;
}

// Builds the body that belongs to the current phase. All widget pointers are cleared first: they
// refer to the body about to be replaced, and the update methods take null as "not shown".
void RepairPrintPage::showPhase_()
{
    spinner_ = nullptr;
    error_ = nullptr;
    cards_.clear();
    paper_ = nullptr;
    preview_ = nullptr;
    share_ = nullptr;
    whatsapp_ = nullptr;
    print_ = nullptr;
    switch (controller_->phase.get()) {
    case RepairPrintController::Phase::Loading:
        setSubtitle({});
        spinner_ = makeSpinner();
        setBody(spinner_);
        break;
    case RepairPrintController::Phase::Failed:
        setSubtitle({});
        // The retry replaces the error view, so it runs after the view's own click handling.
        error_ = new ErrorView(controller_->error(),
                               [this] { QTimer::singleShot(0, this, [this] { detached(controller_->load()); }); });
        setBody(error_);
        break;
    case RepairPrintController::Phase::Loaded:
        setSubtitle(QStringLiteral("#") + controller_->track());
        setBody(loadedBody_());
        break;
    }
}

// Creates the loaded body and then fills it. The four calls at the end need the widgets from the
// build methods, so they must stay last; they apply texts, choice, busy state and preview that
// were set before these widgets existed.
QWidget* RepairPrintPage::loadedBody_()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCards_());
    column->addLayout(buildPaperLine_());

    column->addSpacing(12);
    preview_ = new PreviewPane;
    // The only part with a stretch, so the preview takes all the height the other rows leave.
    column->addWidget(preview_, 1);

    column->addSpacing(12);
    column->addLayout(buildActions_());

    retranslate_();
    showChoice_(false);
    showBusy_();
    preview_->show(controller_->preview.get());
    return body;
}

// The layout cards in a row that scrolls sideways when the window is narrow.
QWidget* RepairPrintPage::buildCards_()
{
    auto* cardsRow = new QWidget;
    auto* row = new QHBoxLayout(cardsRow);
    // Room for the chosen card's glow inside the list; the bottom room is the gap to the paper line.
    setStartEndMargins(row, 0, kGlowRoom, kGlowRoom, kPaperGap);
    row->setSpacing(kCardGap);
    for (const QString& layout : RepairPrintController::layouts()) {
        auto* card = new LayoutCard(layout);
        // The layout name is copied into the handler, which outlives the loop. A tap does not
        // touch the card; it fills when the controller's profile changes and showChoice_ runs.
        card->setOnTap([this, layout] { controller_->choose(layout); });
        row->addWidget(card);
        cards_.append(card);
    }
    row->addStretch(1);
    auto* cards = new QScrollArea;
    cards->setFrameShape(QFrame::NoFrame);
    cards->setWidget(cardsRow);
    // Must follow setWidget(), which switches the background filling on.
    cardsRow->setAutoFillBackground(false);
    cards->setWidgetResizable(true);
    cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // 92 for the cards plus 8 and 10 for the margins of the row, 110 in all.
    cards->setFixedHeight(kCardsHeight + kGlowRoom + kPaperGap);
    cards->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    cards->viewport()->setAutoFillBackground(false);
    return cards;
}

QHBoxLayout* RepairPrintPage::buildPaperLine_()
{
    auto* paperRow = new QHBoxLayout;
    paperRow->setContentsMargins(0, 0, 0, 0);
    paperRow->setSpacing(6);
    paperRow->addWidget(new IconLabel(AppIcons::printer, 16, AppColors::muted), 0, Qt::AlignVCenter);
    // Left empty here; showChoice_ writes the text, since the paper size depends on the chosen
    // layout.
    paper_ = new TextLine({}, AppTextStyles::font(TextRole::footnote), AppColors::muted);
    paperRow->addWidget(paper_, 1, Qt::AlignVCenter);
    return paperRow;
}

QHBoxLayout* RepairPrintPage::buildActions_()
{
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    share_ = new AppButton;
    share_->setKind(BtnKind::outline);
    share_->setExpand(true);
    share_->setIcon(AppIcons::shareNetwork);
    whatsapp_ = new WaButton;
    print_ = new AppButton;
    print_->setIcon(AppIcons::printer);
    print_->setExpand(true);
    for (QWidget* button :
         {static_cast<QWidget*>(share_), static_cast<QWidget*>(whatsapp_), static_cast<QWidget*>(print_)}) {
        // Equal stretch: equal widths whatever the labels.
        actions->addWidget(button, 1, Qt::AlignVCenter);
    }
    return actions;
}

// Marks the card of the controller's profile and rewrites the paper line. Only a change of profile
// animates; a fresh body or a new language shows the result at once.
void RepairPrintPage::showChoice_(bool animate)
{
    for (LayoutCard* card : cards_)
        card->setChosen(card->layout() == controller_->profile.get(), animate);
    if (paper_)
        paper_->setText(TextKey("print.paper") + QStringLiteral(": ") + controller_->paperLabel());
}

void RepairPrintPage::showBusy_()
{
    // The three buttons are created together in buildActions_(), so testing one covers them all.
    if (!print_)
        return;
    const bool busy = controller_->busy.get();
    // While a print or share runs, an empty function takes the action away from the share and
    // WhatsApp buttons; the print button shows its loading state instead.
    share_->setOnPressed(busy ? std::function<void()>() : [this] { detached(controller_->share()); });
    whatsapp_->setOnPressed(busy ? std::function<void()>() : [this] { detached(controller_->whatsapp()); });
    print_->setLoading(busy);
    print_->setOnPressed([this] { detached(controller_->print()); });
}

void RepairPrintPage::retranslate_()
{
    setTitle(TextKey("print.title"));
    for (LayoutCard* card : cards_)
        card->retranslate();
    // Stands for all three buttons, which exist together or not at all.
    if (share_) {
        share_->setLabel(TextKey("print.share"));
        whatsapp_->setLabel(tx(QStringLiteral("wa_send.short")));
        print_->setLabel(TextKey("print.print"));
    }
    // Rewrites the paper line in the new language; a card blend still running ends at its final
    // look.
    showChoice_(false);
}
