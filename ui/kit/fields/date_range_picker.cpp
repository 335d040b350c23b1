#include "ui/kit/fields/date_range_picker.h"

#include "core/format/fmt.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;

} // namespace

DateRangePicker::DateRangePicker(const UiText& title, QDate first, QDate last, std::optional<DateRange> initial,
                                 QWidget* parent)
    : QWidget(parent), calendar_(new QCalendarWidget(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 14);
    column->setSpacing(10);
    column->addWidget(new TextLine(title, AppTextStyles::font(TextRole::titleLarge), AppColors::ink, this));
    summary_ = new TextLine(QString(), AppTextStyles::font(TextRole::bodyMedium), AppColors::muted, this);
    column->addWidget(summary_);

    calendar_->setMinimumDate(first);
    calendar_->setMaximumDate(last);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setSelectionMode(QCalendarWidget::SingleSelection);
    // The dialog is at most 560 wide: the month's seven columns share what it gives rather than
    // asking for the calendar's own (wider) size and losing the weekend past the edge.
    calendar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    calendar_->setMinimumSize(280, 250);
    if (auto* days = calendar_->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        days->horizontalHeader()->setMinimumSectionSize(24);
        days->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        days->verticalHeader()->setMinimumSectionSize(24);
        days->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    column->addWidget(calendar_, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::primary, this);
    ok_ = new TextButton(TextKey("common.ok"), AppColors::primary, this);
    ok_->setWeight(QFont::Bold);
    actions->addWidget(cancel);
    actions->addWidget(ok_);
    column->addLayout(actions);
    connect(static_cast<QAbstractButton*>(cancel), &QAbstractButton::clicked, this,
            [this] { AppOverlay::close(this); });
    connect(static_cast<QAbstractButton*>(ok_), &QAbstractButton::clicked, this, [this] {
        if (const auto r = range())
            AppOverlay::close(this, *r);
    });
    connect(calendar_, &QCalendarWidget::clicked, this, &DateRangePicker::pick);
    onLanguageChange(this, [this] { showRange_(); });

    if (initial && initial->start.isValid() && initial->end.isValid()) {
        start_ = initial->start;
        end_ = initial->end;
        calendar_->setSelectedDate(start_);
    }
    shade_();
    showRange_();
}

std::optional<DateRange> DateRangePicker::range() const
{
    if (!start_.isValid() || !end_.isValid())
        return std::nullopt;
    return DateRange{start_, end_};
}

void DateRangePicker::pick(QDate day)
{
    if (!day.isValid() || day < calendar_->minimumDate() || day > calendar_->maximumDate())
        return;
    if (!start_.isValid() || end_.isValid() || day < start_) {
        start_ = day;
        end_ = QDate();
    } else {
        end_ = day;
    }
    calendar_->setSelectedDate(day);
    shade_();
    showRange_();
}

void DateRangePicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        shade_();
}

void DateRangePicker::shade_()
{
    // Only the days that were shaded are cleared: the calendar keeps its own formats otherwise.
    for (QDate d = shadedFrom_; d.isValid() && d <= shadedTo_; d = d.addDays(1))
        calendar_->setDateTextFormat(d, QTextCharFormat());
    shadedFrom_ = start_;
    shadedTo_ = end_.isValid() ? end_ : start_;
    if (!start_.isValid())
        return;
    QTextCharFormat inside;
    inside.setBackground(AppColors::tint.color());
    inside.setForeground(AppColors::ink.color());
    QTextCharFormat ends;
    ends.setBackground(AppColors::primary.color());
    ends.setForeground(AppColors::white.color());
    ends.setFontWeight(QFont::Bold);
    for (QDate d = shadedFrom_; d <= shadedTo_; d = d.addDays(1))
        calendar_->setDateTextFormat(d, d == shadedFrom_ || d == shadedTo_ ? ends : inside);
}

void DateRangePicker::showRange_()
{
    QString text;
    if (start_.isValid())
        text = Fmt::date(start_.startOfDay()) + QStringLiteral(" – ")
               + (end_.isValid() ? Fmt::date(end_.startOfDay()) : QStringLiteral("…"));
    summary_->setText(text);
    ok_->setEnabled(range().has_value());
}

QCoro::Task<std::optional<DateRange>> pickDateRange(const UiText& title, QDate first, QDate last,
                                                    std::optional<DateRange> initial)
{
    return showAppDialog<DateRange>(new DateRangePicker(title, first, last, initial));
}
