/*
 * Shows a repair's log entries as a column of rows, with a painted rail at the side of each. The
 * constructor keeps the order it is given and marks index 0 as the newest, so the caller must pass
 * the entries newest first. Every row paints its own piece of the rail. The pieces form one line
 * because the gap between entries is a margin inside the row, not spacing in the list.
 */
#include "features/repairs/detail/repair_timeline_card.h"

#include "core/format/fmt.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kRail = 24;

// The rail beside an entry: its circle and, unless it is the last, the line down to the next.
class Rail : public QWidget {
public:
    Rail(QString status, bool first, bool last) : status_(std::move(status)), first_(first), last_(last)
    {
        setFixedWidth(kRail);
        // Expanding in height lets the rail grow as tall as its row, which the line needs to reach
        // the next circle.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int size = RepairTimelineCard::kCircle;
        // The inset allows for the 3 px pen. In a rail 24 wide the path is 11 px across and starts
        // at 6.5, 4.5; the stroke brings it to the full 14, from 5 to 19 across and 3 to 17 down.
        const QRectF circle((width() - size) / 2.0 + 1.5, 3 + 1.5, size - 3, size - 3);
        if (!last_) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(AppColors::border));
            p.drawRect(QRectF(width() / 2.0 - 1, circle.bottom() + 4, 2, height() - circle.bottom() - 4));
        }
        const QColor colour = AppColors::status(status_);
        p.setPen(QPen(colour, 3));
        p.setBrush(first_ ? colour : QColor(AppColors::card));
        p.drawEllipse(circle);
    }

private:
    QString status_;
    bool first_;
    bool last_;
};

} // namespace

class RepairTimelineCard::Entry : public QWidget {
public:
    Entry(const RepairLogEntry& entry, bool first, bool last)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new Rail(entry.status, first, last));
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, last ? 0 : 14);
        texts->setSpacing(2);
        title_ = new TextLine(entry.title(), AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink);
        texts->addWidget(title_);
        // The relative time is worked out once, here, and stays as it is until the card is built
        // again.
        const QString relative = Fmt::relative(entry.at);
        auto* when = new TextLine(Fmt::dateTime(entry.at) + QStringLiteral(" · ") + relative,
                                  AppTextStyles::font(TextRole::note), AppColors::muted);
        texts->addWidget(when);
        row->addLayout(texts, 1);
    }
    QString title() const { return title_->text(); }

private:
    TextLine* title_;
};

RepairTimelineCard::RepairTimelineCard(const QList<RepairLogEntry>& entries, QWidget* parent)
    : AppCard(nullptr, parent), entries_(entries)
{
    setObjectName(QStringLiteral("timeline"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(TextKey("repair.timeline"), AppIcons::clock));
    if (entries_.isEmpty()) {
        auto* empty =
            new TextLine(TextKey("repair.no_timeline"), AppTextStyles::font(TextRole::note), AppColors::muted);
        empty->setObjectName(QStringLiteral("noTimeline"));
        column->addWidget(empty);
    }
    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    for (int i = 0; i < int(entries_.size()); ++i) {
        // A single entry is both first and last: a filled circle with no line.
        auto* entry = new Entry(entries_[i], i == 0, i == int(entries_.size()) - 1);
        rows_.append(entry);
        list->addWidget(entry);
    }
    column->addLayout(list);
    setChild(body);
}

QStringList RepairTimelineCard::titles() const
{
    QStringList out;
    // Reads the labels themselves, so the result is what the rows hold.
    for (const Entry* e : rows_)
        out << e->title();
    return out;
}
