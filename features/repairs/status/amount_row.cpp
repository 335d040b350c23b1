/*
 * Small building blocks for sheets that deal with money: a label and amount row, a compact money
 * field, a tinted panel, and a helper that adds the total and paid rows. They hold no figures and
 * do no sums; callers pass in formatted text or plain amounts and update the rows themselves.
 */
#include "features/repairs/status/amount_row.h"

#include "core/format/fmt.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

AmountRow::AmountRow(const UiText& label, const QFont& font, TvColor color, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    label_ = new TextLine(label, font, AppColors::muted);
    amount_ = new TextLine(QString(), font, color);
    // Keeps digits, sign and currency in order when the interface runs right to left.
    amount_->setForceLtr(true);
    // The label takes all spare width, so the amount keeps its own size at the end.
    row->addWidget(label_, 1, Qt::AlignVCenter);
    row->addWidget(amount_, 0, Qt::AlignVCenter);
}

void AmountRow::setAmount(const QString& text)
{
    amount_->setText(text);
}

void AmountRow::setAmountColor(TvColor color)
{
    amount_->setColor(color);
}

QString AmountRow::amount() const
{
    return amount_->text();
}

// Typing lands in the caller's `text`, which is where the owner reads the input from.
AppTextField* amountField(Obs<QString>& text, const QString& currency, int width, QWidget* parent)
{
    auto* field = new AppTextField(text, parent);
    field->setHint(QStringLiteral("0"));
    field->setKeyboardType(KeyboardType::decimal);
    field->setInputFormatters(moneyFormatters());
    field->setLtr(true);
    if (!currency.isEmpty())
        field->setSuffix(
            new TextLine(currency, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
    if (auto* line = qobject_cast<QLineEdit*>(field->editor())) {
        line->setAlignment(Qt::AlignCenter);
        // A narrow field: the editor takes what the currency leaves.
        line->setMinimumWidth(0);
        // Ignored takes the line edit's own width hint out of the layout, so it cannot push the
        // currency out of the fixed width; the height policy is kept.
        line->setSizePolicy(QSizePolicy::Ignored, line->sizePolicy().verticalPolicy());
    }
    field->setFixedWidth(width);
    return field;
}

TintPanel::TintPanel(TvColor color, qreal fillOpacity, qreal borderOpacity, QWidget* parent)
    : QWidget(parent), color_(color), fill_(fillOpacity), border_(borderOpacity)
{}

void TintPanel::setColor(TvColor color)
{
    color_ = color;
    update();
}

void TintPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without NoPen, a border opacity of 0 would still leave a pen at work.
    p.setPen(border_ > 0 ? QPen(color_.withOpacity(border_), 1) : Qt::NoPen);
    p.setBrush(color_.withOpacity(fill_));
    // A 1 px pen is centred on its path. For a panel 100 wide the path runs from 0.5 to 99.5, so
    // the outline covers whole pixels and is not cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void addTotalAndPaid(QVBoxLayout* column, const TextKey& totalLabel, double total, const TextKey& paidLabel,
                     double paid, const QString& currency)
{
    const QFont rowFont = AppTextStyles::font(TextRole::message);
    // Made without a parent; the widget that owns `column` takes the row over.
    auto* totalRow = new AmountRow(totalLabel, rowFont);
    totalRow->setAmount(Fmt::money(total, currency));
    column->addWidget(totalRow);
    auto* paidRow = new AmountRow(paidLabel, rowFont);
    paidRow->setAmount(Fmt::money(paid, currency));
    column->addWidget(paidRow);
}
