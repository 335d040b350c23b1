/*
 * Builds three month views in their constructors from data already parsed by HrStatement and
 * HrDay. The values are not updated afterwards, so a changed month or statement needs new widgets.
 * Each class also keeps pointers to the lines or rows it creates, in display order, for its
 * accessors. Those belong to the widget tree and are valid only as long as the view lives.
 */
#include "features/hr/widgets/hr_month_views.h"

#include "core/format/fmt.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_divider.h"
#include "features/hr/widgets/hr_times.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Normal falls through to ink, the colour a plain line without a tone gets too.
TvColor toneColor(HrLine::Tone tone)
{
    switch (tone) {
    case HrLine::Tone::success:
        return AppColors::success;
    case HrLine::Tone::danger:
        return AppColors::danger;
    default:
        return AppColors::ink;
    }
}

} // namespace

// The tiles keep a fixed order that values() exposes by index: 0 days worked, 1 hours, 2 days
// absent, 3 minutes late. Only the last two can take the danger colour, from 1 upwards, so 0
// absent days stay in ink.
HrTotals::HrTotals(const HrMonthTotals& totals, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hrTotalsTiles"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const struct {
        const char* key;
        UiText value;
        bool danger;
    } tiles[] = {
        {"hr.k_days", UiText(QString::number(totals.worked)), false},
        {"hr.k_hours", UiText(Fmt::number(totals.hours)), false},
        {"hr.k_absent", UiText(QString::number(totals.absent)), totals.absent >= 1},
        {"hr.k_late", UiText(TextKey("hr.min", {{QStringLiteral("m"), QString::number(totals.lateMin)}})),
         totals.lateMin >= 1},
    };
    for (const auto& tile : tiles) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(
            wrappingText(new TextLine(TextKey(tile.key), AppTextStyles::font(TextRole::note), AppColors::muted), 2));
        auto* value = new TextLine(tile.value, AppTextStyles::font(TextRole::titleLarge, QFont::Bold),
                                   tile.danger ? AppColors::danger : AppColors::ink);
        values_ << value;
        column->addWidget(value, 0, Qt::AlignLeading);
        auto* card = new AppCard(box);
        card->setPadding(14);
        card->setRadius(AppCard::kSmallRadius);
        row->addWidget(card, 1);
    }
}

// The rows follow statement.lines() as given: order, wording and dividers are decided there, only
// fonts and colours here. A bold line changes its label and amount together through the shared
// `role`.
HrLines::HrLines(const HrStatement& statement, const Json& employee, bool own, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hrLines"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const HrLine& line : statement.lines(employee, own)) {
        if (line.dividerBefore)
            column->addWidget(new HrDivider);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const TextRole role = line.bold ? TextRole::titleSmall : TextRole::message;
        auto* label = new TextLine(line.label, AppTextStyles::font(role, line.bold ? QFont::Bold : QFont::Normal),
                                   AppColors::ink);
        labels_ << label;
        texts->addWidget(label);
        if (!line.note.isEmpty())
            texts->addWidget(new TextLine(line.note, AppTextStyles::font(TextRole::note), AppColors::muted));
        row->addLayout(texts, 1);
        // The line's own tone wins, then the minus flag, then ink: a commission takes the success
        // colour, cash already paid the danger colour, and the worker's expected balance, with
        // neither, ink.
        const TvColor color = line.tone ? toneColor(*line.tone) : line.minus ? AppColors::danger : AppColors::ink;
        const QString money = Fmt::money(line.amount, statement.currency());
        // Deductions carry a positive amount, so the sign is added as text here; a negative amount
        // with `minus` set would be signed twice.
        auto* amount = new TextLine(line.minus ? QStringLiteral("− ") + money : money,
                                    AppTextStyles::font(role, line.bold ? QFont::Bold : QFont::DemiBold), color);
        // Keeps the minus sign ahead of the number in right-to-left languages.
        amount->setForceLtr(true);
        amounts_ << amount;
        row->addWidget(amount, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    auto* card = new AppCard(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// labels_ and amounts_ are filled in the same pass, so equal indexes mean the same line; with two
// equal labels the first one wins.
QString HrLines::amountOf(const QString& label) const
{
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        if (labels_[i]->text() == label)
            return amounts_[i]->text();
    }
    return {};
}

// Whether `onTap` is set decides two things: listed() keeps the full month for it, and each row
// becomes pressable. Without it the statuses hidden from the worker are dropped. rows_ and days_
// grow in the same order, so rows()[i] shows days()[i].
HrDaysList::HrDaysList(const QList<Json>& days, std::function<void(const Json& day)> onTap, QWidget* parent)
    : QWidget(parent), days_(HrDay::listed(days, bool(onTap)))
{
    setObjectName(QStringLiteral("hrDays"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < days_.size(); ++i) {
        const HrDay& day = days_[i];
        // Dividers go between rows, so three days get two and an empty list none.
        if (i > 0)
            column->addWidget(new HrDivider);
        auto* face = new QWidget;
        auto* row = new QHBoxLayout(face);
        row->setContentsMargins(4, 10, 4, 10);
        row->setSpacing(10);
        auto* when = new QWidget;
        // A fixed width makes the badges of all rows start at the same place, whatever the
        // weekday's length.
        when->setFixedWidth(74);
        auto* whenColumn = new QVBoxLayout(when);
        whenColumn->setContentsMargins(0, 0, 0, 0);
        whenColumn->setSpacing(2);
        auto* weekday = new TextLine(TextKey(day.weekdayKey()),
                                     AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
        weekday->setObjectName(QStringLiteral("hrDayName"));
        whenColumn->addWidget(weekday);
        auto* date = new TextLine(day.monthDay(), AppTextStyles::font(TextRole::note), AppColors::muted);
        date->setForceLtr(true);
        whenColumn->addWidget(date, 0, Qt::AlignLeading);
        row->addWidget(when);
        row->addWidget(hrBadge(day.status, QString::fromLatin1(HrStatus::kDayPrefix)), 0, Qt::AlignVCenter);
        // Only a day with a check-in has times to format; otherwise detail() is the note, which is
        // shown unchanged.
        auto* detail = new TextLine(day.in.isEmpty() ? day.detail() : hrTimes(day.detail()),
                                    AppTextStyles::font(TextRole::detail), AppColors::muted);
        detail->setObjectName(QStringLiteral("hrDayDetail"));
        // Times run left to right; a note keeps its own direction.
        detail->setForceLtr(!day.in.isEmpty());
        detail->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(detail, 1);
        if (day.late > 0) {
            auto* late = new TextLine(TextKey("hr.late", {{QStringLiteral("m"), QString::number(day.late)}}),
                                      AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::danger);
            late->setObjectName(QStringLiteral("hrDayLate"));
            row->addWidget(late, 0, Qt::AlignVCenter);
        }
        if (day.edited)
            row->addWidget(new IconLabel(AppIcons::pencilSimple, 14, AppColors::faint), 0, Qt::AlignVCenter);
        QWidget* shown = face;
        if (onTap) {
            auto* press = new Pressable(face);
            // Copied into the handler, so a tap passes on the day's full map without relying on
            // the loop's `day` reference.
            const Json raw = day.raw;
            press->setOnTap([onTap, raw] { onTap(raw); });
            shown = press;
        }
        shown->setObjectName(QStringLiteral("hrDayRow"));
        rows_ << shown;
        column->addWidget(shown);
    }
    auto* card = new AppCard(content);
    card->setPadding(QMargins(12, 4, 12, 4));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
