/*
 * Offers ready-made due times and asks for any other one in two dialogs, first the date and then
 * the time. pickDue opens the views one after the other; each closes its overlay with the chosen
 * value, or with none from Cancel, and pickDue joins the two answers into one QDateTime. Both
 * views share dialogActions for their buttons.
 */
#include "features/repairs/form/due_picker.h"

#include "ui/kit/buttons/text_button.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/theme/app_colors.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

// addDays carries over month ends: on the 30th of a 30-day month the chips fall on the 30th, 1st,
// 3rd and 7th.
QList<DueChip> dueChips(const QDateTime& now)
{
    const QDate today = now.date();
    auto at = [](QDate d, int hour) { return QDateTime(d, QTime(hour, 0)); };
    return {
        {"repair_form.due_today", at(today, 19)},
        {"repair_form.due_tomorrow", at(today.addDays(1), 12)},
        {"repair_form.due_3days", at(today.addDays(3), 12)},
        {"repair_form.due_week", at(today.addDays(7), 12)},
    };
}

// Division drops the fraction on both sides of zero: 59 seconds before or after gives 0 and
// matches, 60 gives 1 or -1 and does not.
bool dueMatches(const QDateTime& due, const QDateTime& chip)
{
    // Whole minutes between the two, truncated.
    return due.secsTo(chip) / 60 == 0;
}

namespace {

// Returns the row without a parent, so the caller must add it to a layout. The buttons already
// belong to owner, which is also the context that ends their connections.
QHBoxLayout* dialogActions(QWidget* owner, QWidget** ok, std::function<void()> onOk)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::primary, owner);
    // Closes without a value, which pickDue receives as an empty optional.
    QObject::connect(cancel, &QAbstractButton::clicked, owner, [owner] { AppOverlay::close(owner); });
    row->addWidget(cancel);
    auto* confirm = new TextButton(TextKey("common.ok"), AppColors::primary, owner);
    confirm->setWeight(QFont::Bold);
    QObject::connect(confirm, &QAbstractButton::clicked, owner, std::move(onOk));
    row->addWidget(confirm);
    *ok = confirm;
    return row;
}

} // namespace

DueDateView::DueDateView(QDate start, QDate today, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    calendar_ = new QCalendarWidget(this);
    const QDate first(today.year() - 2, 1, 1);
    const QDate last(today.year() + 3, 1, 1);
    calendar_->setDateRange(first, last);
    // With today in 2030 the range runs from 1 January 2028 to 1 January 2033, and an older due
    // date starts on its first day.
    calendar_->setSelectedDate(std::clamp(start, first, last));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(calendar_);
    // The value's type must match the one pickDue asks showAppDialog for: QDate here, QTime in the
    // time view.
    column->addLayout(dialogActions(this, &ok_, [this] { AppOverlay::close(this, calendar_->selectedDate()); }));
}

DueTimeView::DueTimeView(QTime start, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    edit_ = new QTimeEdit(start, this);
    // Hours then minutes, left to right in every language. The direction comes before the
    // format: a format given to a right-to-left editor is stored with its sections the other way
    // round ("16:13" for 13:16).
    edit_->setLayoutDirection(Qt::LeftToRight);
    edit_->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit_);
    column->addLayout(dialogActions(this, &ok_, [this] { AppOverlay::close(this, edit_->time()); }));
}

QCoro::Task<std::optional<QDateTime>> pickDue(std::optional<QDateTime> dueAt)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds are left out further down: opened at 14:25:40 without a due date, the dialogs start
    // from tomorrow at 14:25.
    const QDateTime start = dueAt.value_or(now.addSecs(86400));
    const std::optional<QDate> date = co_await showAppDialog<QDate>(new DueDateView(start.date(), now.date()));
    if (!date)
        co_return std::nullopt;
    const std::optional<QTime> time =
        co_await showAppDialog<QTime>(new DueTimeView(QTime(start.time().hour(), start.time().minute())));
    const QTime t = time.value_or(QTime(start.time().hour(), start.time().minute()));
    co_return QDateTime(*date, QTime(t.hour(), t.minute()));
}
