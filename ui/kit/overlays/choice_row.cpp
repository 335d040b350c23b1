/*
 * Builds the rows of a choice list and the titled column that holds them. A row is a horizontal
 * layout with an optional leading icon, a stretching column of texts, and an end slot for either
 * the check mark or a trailing text. Whether the row is selected is settled at construction and
 * decides the check mark, the colours and the use of the end slot. A tap runs the callback from
 * the event loop.
 */
#include "ui/kit/overlays/choice_row.h"

#include "ui/kit/buttons/activation.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The filled round check at the end of the current choice.
class CheckMark : public QWidget {
public:
    CheckMark() { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::primary));
        p.drawEllipse(rect());
        AppIcons::checkBold.paint(p, QRectF(rect()), 13, QColor(AppColors::white), layoutDirection());
    }
};

} // namespace

ChoiceRow::ChoiceRow(const UiText& title, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The row is the timer's context object, so a callback still waiting is dropped if the row is
    // destroyed first.
    auto* activation = new Activation(this);
    // After the event: the choice closes the sheet that holds this row.
    if (onTap_)
        activation->setOnTap([this] { QTimer::singleShot(0, this, onTap_); });
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(14, 12, 14, 12);
    row_->setSpacing(12);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(2);
    title_ = new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
    texts_->addWidget(title_);
    // Only the texts stretch, so they take the spare width and keep the icon and the check mark or
    // trailing text at the two ends.
    row_->addLayout(texts_, 1);
    if (selected_)
        row_->addWidget(new CheckMark, 0, Qt::AlignVCenter);
}

QString ChoiceRow::title() const
{
    return title_->text();
}

void ChoiceRow::setLeading(TvIcon icon)
{
    // The icon is created on first use and inserted at index 0, since the texts are already in the
    // row by then.
    if (!leading_) {
        leading_ = new IconLabel(icon, 20, selected_ ? AppColors::primary : AppColors::muted);
        row_->insertWidget(0, leading_, 0, Qt::AlignVCenter);
    }
    leading_->setIcon(icon);
}

void ChoiceRow::setLeading(TvIcon icon, TvColor color)
{
    // This call comes first because it makes sure that leading_ exists before its colour is set.
    setLeading(icon);
    leading_->setColor(color);
}

void ChoiceRow::setTitleColor(TvColor color)
{
    title_->setColor(color);
}

void ChoiceRow::setSubtitle(const UiText& text)
{
    // The subtitle goes into the text column under the title, so the icon and end slot stay
    // centred against both lines.
    auto* sub = new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(2);
    texts_->addWidget(sub);
}

void ChoiceRow::setTrailingText(const UiText& text)
{
    // On the selected row the check mark already holds the end slot, so the text is ignored.
    if (selected_)
        return;
    if (!trailing_) {
        trailing_ = new TextLine(text, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
        trailing_->setForceLtr(true);
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    trailing_->setText(text);
}

void ChoiceRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel puts the 1 px outline on whole pixels inside the widget: a row 300
    // wide is outlined from 0.5 to 299.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(selected_ ? AppColors::primary : AppColors::border), 1));
    p.setBrush(QColor(selected_ ? AppColors::tint : AppColors::card));
    p.drawRoundedRect(r, 14, 14);
}

QWidget* choiceSheetContent(const UiText& title, const QList<ChoiceRow*>& rows)
{
    // The content is returned without a parent, so the caller must give it one. The rows become
    // its children through the layout and are destroyed with it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    column->addWidget(new TextLine(title, AppTextStyles::font(TextRole::heading), AppColors::ink));
    column->addSpacing(12);
    for (int i = 0; i < rows.size(); ++i) {
        // Gaps go only between rows: three rows have two gaps of 8.
        if (i > 0)
            column->addSpacing(8);
        column->addWidget(rows.at(i));
    }
    return content;
}
