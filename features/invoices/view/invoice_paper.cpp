/*
 * Builds the sheet once and afterwards changes only its texts, colours and visibility. The
 * constructor stacks the blocks from header_(), customer_(), table_() and totals_(), which mostly
 * leave their lines empty and keep pointers to them. fill_() then writes the held record into
 * those lines, and runs again for a new record or another language, so it needs the blocks and the
 * stamp to exist. The logo comes later through loadLogo_(), and the stamp lies outside the layout,
 * stretched over the sheet by resizeEvent().
 */
#include "features/invoices/view/invoice_paper.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "features/invoices/model/invoice_logo.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPad = 22;

// The shop's logo, 46 px high at its own proportions; nothing until it has come.
class LogoBox : public QWidget {
public:
    // The fixed policy makes the layout take sizeHint() as the exact size, so the box is neither
    // stretched nor squeezed.
    LogoBox()
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        hide();
    }
    // A null image hides the box again, which is how loadLogo_() clears it. The width depends on
    // the picture's proportions, so the layout has to be told to ask for the hint anew.
    void setImage(const QImage& image)
    {
        image_ = image;
        setVisible(!image_.isNull());
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // The height is the divisor below, so a picture without one must not get that far.
        if (image_.isNull() || image_.height() <= 0)
            return QSize(0, InvoicePaper::kLogoHeight);
        // A picture of 200 by 100 gives 200 * 46 / 100 = 92 px of width; one of 1000 by 100 would
        // give 460 and is held at 320.
        const int w = qRound(qreal(image_.width()) * InvoicePaper::kLogoHeight / image_.height());
        return QSize(std::min(w, 320), InvoicePaper::kLogoHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Matters for a logo held at the width limit: 1000 by 100 in a box of 320 by 46 is drawn
        // 320 by 32, centred with 7 px above and below, instead of being distorted.
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // Any width left over falls on the end side, so the logo starts at the right edge in a
        // right-to-left interface.
        const qreal x = layoutDirection() == Qt::RightToLeft ? width() - fitted.width() : 0;
        p.drawImage(QRectF(QPointF(x, (height() - fitted.height()) / 2), fitted), image_);
    }

private:
    QImage image_;
};

// The stamp of a voided invoice: "VOID" in a rounded frame, turned across the sheet. It never
// takes the pointer: what lies under it stays usable.
class VoidStamp : public QWidget {
public:
    explicit VoidStamp(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("voidStamp"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The word is looked up while painting, so a new language needs only a repaint.
        onLanguageChange(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = AppTextStyles::font(TextRole::headlineLarge, QFont::Black);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        const QString text = tx(QStringLiteral("invoice_actions.void_stamp"));
        // Measured with the font that draws the word, letter spacing included, so the frame fits
        // the word in any language: 18 px free on the left and right, 8 px above and below.
        const QFontMetricsF metrics(font);
        const QSizeF inner(metrics.horizontalAdvance(text) + 36, metrics.height() + 16);
        // The origin goes to the centre of the sheet before the turn, so the stamp turns about its
        // own middle; the frame is therefore laid out from minus half to plus half of its size.
        // Turning first would carry it off the centre.
        p.translate(QRectF(rect()).center());
        p.rotate(InvoicePaper::kStampDegrees);
        const QRectF frame(-inner.width() / 2, -inner.height() / 2, inner.width(), inner.height());
        p.setPen(QPen(AppColors::danger.withOpacity(0.55), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 14, 14);
        p.setFont(font);
        p.setPen(AppColors::danger.withOpacity(0.6));
        p.drawText(frame, Qt::AlignCenter, text);
    }
};

// Makes a line without a parent; the layout it is added to gives it one. Longer texts need a
// higher `lines` than the default of one.
TextLine* line(const UiText& text, TextRole role, int weight, TvColor color, int lines = 1)
{
    auto* t = new TextLine(text, AppTextStyles::font(role, weight), color);
    t->setMaxLines(lines);
    return t;
}

// Starts empty, as fill_() writes the text. The forced direction keeps phones, numbers and amounts
// in their order within an Arabic interface.
TextLine* ltrLine(TextRole role, int weight, TvColor color)
{
    auto* t = line(QString(), role, weight, color);
    t->setForceLtr(true);
    return t;
}

QWidget* stacked(std::initializer_list<QWidget*> widgets, int spacing, Qt::Alignment align = {})
{
    // With the default empty alignment each widget fills the width of the column; an alignment
    // would shrink them all to their hints. A single widget that needs its own is realigned by the
    // caller afterwards.
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* w : widgets)
        column->addWidget(w, 0, align);
    return host;
}

// A divider in a band of `height`.
QWidget* divider(int height)
{
    // The equal stretches above and below keep the hairline in the middle of the band, so `height`
    // is the whole distance between the two blocks.
    auto* band = new QWidget;
    band->setFixedHeight(height);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(new Hairline);
    column->addStretch(1);
    return band;
}

// A totals row: the label in the muted colour taking the free width, then the value.
QWidget* kv(const UiText& label, TextLine* value)
{
    // The caller makes the value line and keeps its pointer for fill_(); it gets the row back so
    // that label and value can be hidden together.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    layout->addWidget(line(label, TextRole::detail, QFont::Normal, AppColors::muted), 1);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// The tinted band of the table head.
class TableHead : public QWidget {
public:
    TableHead()
    {
        // The side margins of 14 and the spacing of 12 are those of the row in table_(); change
        // both together, or the headings no longer stand in line with the texts below.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        row->addWidget(line(TextKey("invoices.description"), TextRole::detail, QFont::Bold, AppColors::primary), 1);
        row->addWidget(line(TextKey("invoices.amount"), TextRole::detail, QFont::Bold, AppColors::primary));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::tint.color());
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

// Keeps its own copy of the record, because fill_() reads it again on a language change, long
// after the caller's object may be gone.
InvoicePaper::InvoicePaper(const InvoiceRecord& record, QWidget* parent) : QWidget(parent), record_(record)
{
    setObjectName(QStringLiteral("invoicePaper"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(kPad, kPad, kPad, kPad);
    column_->setSpacing(0);
    column_->addWidget(header_());
    column_->addWidget(divider(32));
    column_->addWidget(customer_());
    column_->addSpacing(18);
    column_->addWidget(table_());
    column_->addWidget(divider(24));
    column_->addWidget(totals_());
    column_->addSpacing(18);
    auto* thanks = line(TextKey("invoices.thanks"), TextRole::note, QFont::Normal, AppColors::muted);
    // Takes the font the line already has and changes only the slant, so size and weight stay
    // those of the role.
    QFont italic = thanks->textFont();
    italic.setItalic(true);
    thanks->setFont(italic);
    thanks->setAlignment(Qt::AlignHCenter);
    column_->addWidget(thanks);

    // Uses the corner radius with which paintEvent() draws the sheet; the two have to stay equal.
    auto* shadow = new ShadowCaster(
        this, [] { return AppShadows::soft(); }, kRadius);
    shadow->setStrength(1);
    // Not added to the column, so it takes no room there, and made after the blocks so that it
    // lies above them.
    stamp_ = new VoidStamp(this);
    stamp_->raise();
    // Dates are worded in the language, and the title is the upper-cased word of it.
    onLanguageChange(this, [this] { fill_(); });
    fill_();
    // changeEvent() reports only later changes of direction, so the one the sheet starts with is
    // applied here.
    placeLtrLines_();
    loadLogo_();
}

InvoicePaper::~InvoicePaper() = default;

// The number and the date carry an absolute alignment, which Qt does not mirror, so it is set
// again whenever the direction turns.
void InvoicePaper::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeLtrLines_();
}

void InvoicePaper::placeLtrLines_()
{
    // The number and the date read left to right in every language but stand at the end side of
    // the header, which a left-to-right line would take for its right in Arabic too.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute makes left and right mean the real sides: right in an English interface, left
    // in an Arabic one, which is the end side both times.
    for (TextLine* t : {number_, date_})
        t->setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight));
}

// The shop takes the free width and the title block only what it needs. Both hang from the top, so
// a tall logo or a long address does not push the title down to the middle.
QWidget* InvoicePaper::header_()
{
    logo_ = new LogoBox;
    shopName_ = line(QString(), TextRole::heading, QFont::Bold, AppColors::ink, 2);
    shopPhone_ = ltrLine(TextRole::note, QFont::Normal, AppColors::muted);
    shopAddress_ = line(QString(), TextRole::note, QFont::Normal, AppColors::muted, 2);
    auto* shop = new QWidget;
    auto* shopColumn = new QVBoxLayout(shop);
    shopColumn->setContentsMargins(0, 0, 0, 0);
    shopColumn->setSpacing(2);
    shopColumn->addWidget(logo_, 0, Qt::AlignLeading);
    shopColumn->addSpacing(6);
    for (QWidget* w :
         {static_cast<QWidget*>(shopName_), static_cast<QWidget*>(shopPhone_), static_cast<QWidget*>(shopAddress_)})
        shopColumn->addWidget(w);
    // A phone reads left to right in every language: only as wide as it is, at the start side.
    shopColumn->setAlignment(shopPhone_, Qt::AlignLeading);

    QFont titleFont = AppTextStyles::font(TextRole::headlineSmall, QFont::Black);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    title_ = new TextLine(QString(), titleFont, AppColors::primary);
    // The title is not forced left to right, so a trailing alignment is enough; the number and the
    // date below get theirs from placeLtrLines_().
    title_->setAlignment(Qt::AlignTrailing);
    number_ = ltrLine(TextRole::note, QFont::Bold, AppColors::ink);
    date_ = ltrLine(TextRole::note, QFont::Normal, AppColors::muted);
    auto* end = stacked({title_, number_, date_}, 2);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(shop, 1, Qt::AlignTop);
    row->addWidget(end, 0, Qt::AlignTop);
    return header;
}

QWidget* InvoicePaper::customer_()
{
    auto* label = line(TextKey("invoices.bill_to"), TextRole::tag, QFont::Bold, AppColors::muted);
    billName_ = line(QString(), TextRole::tileTitle, QFont::Bold, AppColors::ink, 2);
    billPhone_ = ltrLine(TextRole::note, QFont::Normal, AppColors::ink);
    tracking_ = line(QString(), TextRole::note, QFont::Normal, AppColors::muted);
    QWidget* customer = stacked({label, billName_, billPhone_, tracking_}, 3);
    // stacked() gives one alignment to all its widgets, so the phone gets its own afterwards.
    // Filling the whole width, the left-to-right line would stand at the left in Arabic, away from
    // the name.
    customer->layout()->setAlignment(billPhone_, Qt::AlignLeading);
    return customer;
}

// An invoice has one line, so the table is the head and a single row. The amount is aligned to the
// top and stays beside the first line of a description that wraps.
QWidget* InvoicePaper::table_()
{
    description_ = line(QString(), TextRole::message, QFont::DemiBold, AppColors::ink, 6);
    notes_ = line(QString(), TextRole::note, QFont::Normal, AppColors::muted, 3);
    amount_ = ltrLine(TextRole::message, QFont::Bold, AppColors::ink);
    auto* texts = stacked({description_, notes_}, 3);
    auto* one = new QWidget;
    auto* row = new QHBoxLayout(one);
    row->setContentsMargins(14, 12, 14, 6);
    row->setSpacing(12);
    row->addWidget(texts, 1, Qt::AlignTop);
    row->addWidget(amount_, 0, Qt::AlignTop);
    auto* table = stacked({new TableHead, one}, 0);
    return table;
}

// The rows of the paid and the due amount are kept because fill_() hides them whole; the total's
// row is always shown, so only its value is kept.
QWidget* InvoicePaper::totals_()
{
    total_ = ltrLine(TextRole::detail, QFont::ExtraBold, AppColors::ink);
    paid_ = ltrLine(TextRole::detail, QFont::DemiBold, AppColors::success);
    due_ = ltrLine(TextRole::detail, QFont::ExtraBold, AppColors::warning);
    paidRow_ = kv(TextKey("invoices.paid"), paid_);
    dueRow_ = kv(TextKey("invoices.due"), due_);
    return stacked({kv(TextKey("invoices.total"), total_), paidRow_, dueRow_}, 0);
}

void InvoicePaper::setRecord(const InvoiceRecord& record)
{
    // Compared before record_ is overwritten, as afterwards the two would be equal. An unchanged
    // logo stays in place, so a reload of the same invoice does not make it flicker.
    const bool newLogo = record.store.logo != record_.store.logo;
    record_ = record;
    fill_();
    if (newLogo)
        loadLogo_();
}

// Sets every text again, empty ones too, so nothing of the former record stays behind. Optional
// lines are hidden when empty, otherwise they would leave a gap in their column.
void InvoicePaper::fill_()
{
    const InvoiceRecord& r = record_;
    shopName_->setText(r.store.name);
    shopPhone_->setText(r.store.phone);
    shopPhone_->setVisible(!r.store.phone.isEmpty());
    shopAddress_->setText(r.store.address);
    shopAddress_->setVisible(!r.store.address.isEmpty());
    // The locale does the upper-casing because the rules differ by language: a Turkish "i" becomes
    // a dotted capital.
    title_->setText(QLocale(Fmt::loc()).toUpper(tx(QStringLiteral("invoices.invoice"))));
    number_->setText(r.invoiceNo);
    date_->setText(r.dateText());

    billName_->setText(r.billToName(QStringLiteral("—")));
    billPhone_->setText(r.billTo.phone);
    billPhone_->setVisible(!r.billTo.phone.isEmpty());
    // Only the code is wrapped as a left-to-right run; the label before it keeps the direction of
    // the interface.
    tracking_->setText(UiText(TextKey("invoices.tracking")) + UiText(QStringLiteral(": ") + ltrRun(r.tracking)));
    tracking_->setVisible(!r.tracking.isEmpty());

    description_->setText(r.line.description);
    notes_->setText(r.line.notes);
    notes_->setVisible(!r.line.notes.isEmpty());
    amount_->setText(Fmt::money(r.line.amount, r.currency));

    total_->setText(Fmt::money(r.total, r.currency));
    // What counts is whether the record carries the amount, not its size: a paid amount of 0 is
    // shown as 0, an absent one hides the row.
    paidRow_->setVisible(r.paid.has_value());
    paid_->setText(r.paid ? Fmt::money(*r.paid, r.currency) : QString());
    dueRow_->setVisible(r.due.has_value());
    due_->setText(r.due ? Fmt::money(*r.due, r.currency) : QString());
    // 50 still due gives the warning colour; 0, a negative amount or none at all gives the success
    // colour.
    due_->setColor(r.due && *r.due > 0 ? AppColors::warning : AppColors::success);

    stamp_->setVisible(r.voided);
    stamp_->raise();
}

// Empties the box first, so the logo of another shop does not stay while the new one is on its
// way, or for good when the record has none.
void InvoicePaper::loadLogo_()
{
    // The cast holds because header_() always makes a LogoBox; that class is local to this file,
    // so the member is kept as a plain QWidget.
    auto* box = static_cast<LogoBox*>(logo_);
    box->setImage(QImage());
    logoAddress_ = InvoiceLogo::address(record_.store.logo);
    if (logoAddress_.isEmpty())
        return;
    // Remembers which address this load was for. If A is asked and then B, logoAddress_ is B when
    // A's picture arrives, and that picture is dropped.
    const QUrl asked = logoAddress_;
    NetworkImage::instance().load(asked, this, [this, box, asked](const QImage& image) {
        // A newer record may ask for another logo meanwhile.
        if (asked == logoAddress_)
            box->setImage(image);
    });
}

bool InvoicePaper::stampShown() const
{
    // isVisibleTo() tells whether the stamp would show once the sheet does, so the answer is right
    // even before the window is open, when isVisible() would be false.
    return stamp_->isVisibleTo(this);
}

bool InvoicePaper::paidShown() const
{
    return paidRow_->isVisibleTo(this);
}

bool InvoicePaper::dueShown() const
{
    return dueRow_->isVisibleTo(this);
}

QString InvoicePaper::dueText() const
{
    return due_->text();
}

QColor InvoicePaper::dueColor() const
{
    return due_->color().color();
}

bool InvoicePaper::logoShown() const
{
    // False until the picture has come, and when it comes as a null image, since the box then
    // keeps itself hidden.
    return logo_->isVisibleTo(this);
}

void InvoicePaper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout holds the stamp, so it follows the size of the sheet only through this line.
    stamp_->setGeometry(rect());
}

void InvoicePaper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::card.color());
    // A pen of 1 px lies half on each side of its path. Drawn half a pixel inside, the border of a
    // sheet 400 px wide runs from 0.5 to 399.5 and is whole; on the very edge its outer half would
    // be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
