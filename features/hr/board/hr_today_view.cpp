/*
 * Lays out one HrBoard as a row of count tiles, a card per attendance row, the staff without
 * attendance and a closing hint. Everything is built in the constructor, and the view has no way
 * to update itself, so new figures need a new view. Taps and punches leave through the Actions
 * callbacks with the worker's id; the view changes no data. The widget lists are filled while
 * building and keep the order on screen.
 */
#include "features/hr/board/hr_today_view.h"

#include "features/hr/hr.h"
#include "features/hr/widgets/hr_avatar.h"
#include "features/hr/widgets/hr_status_color.h"
#include "features/hr/widgets/hr_times.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Besides returning the tile, it appends the number's line to the caller's list. The order of the
// calls is therefore the order of counts(): in, left, not yet, late.
QWidget* countTile(const char* key, int count, TvColor color, QList<TextLine*>& numbers)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        wrappingText(new TextLine(TextKey(key), AppTextStyles::font(TextRole::note), AppColors::muted), 2));
    auto* number =
        new TextLine(QString::number(count), AppTextStyles::font(TextRole::headlineSmall, QFont::Bold), color);
    number->setForceLtr(true);
    column->addWidget(number, 0, Qt::AlignLeading);
    numbers << number;
    auto* card = new AppCard(box);
    card->setPadding(14);
    card->setRadius(AppCard::kSmallRadius);
    return card;
}

// Wraps the content in a card and the card in a Pressable, which is what both kinds of worker card
// return and what takes the tap.
Pressable* tappable(QWidget* content, std::function<void()> onTap)
{
    auto* card = new AppCard(content);
    card->setPadding(14);
    card->setRadius(AppCard::kSmallRadius);
    auto* press = new Pressable(card);
    press->setOnTap(std::move(onTap));
    return press;
}

} // namespace

// actions_ is stored before any card is built, and the handlers look the callbacks up there at the
// moment of the tap.
HrTodayView::HrTodayView(const HrBoard& board, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("hrToday"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(kGap);
    tiles->addWidget(countTile("hr.k_in_now", board.countStatus(QStringLiteral("in")), AppColors::success, counts_), 1);
    tiles->addWidget(countTile("hr.k_left", board.countStatus(QStringLiteral("left")), AppColors::ink, counts_), 1);
    tiles->addWidget(
        countTile("hr.k_not_yet", board.countStatus(QStringLiteral("not_yet")), AppColors::warning, counts_), 1);
    // Lateness has a count of its own instead of a status, so this tile does not go through
    // countStatus().
    tiles->addWidget(countTile("hr.k_late_today", board.countLate(), AppColors::danger, counts_), 1);
    column->addLayout(tiles);

    if (board.isEmpty())
        column->addWidget(new EmptyView(TextKey("hr.empty_staff"), AppIcons::users));
    for (const HrBoardRow& row : board.rows)
        column->addWidget(rowCard_(row));
    // The heading appears only with at least one person under it.
    if (!board.withoutAttendance.isEmpty()) {
        column->addSpacing(6);
        column->addWidget(new SectionTitle(TextKey("hr.no_attendance_staff")));
        for (const HrPerson& person : board.withoutAttendance)
            column->addWidget(withoutCard_(person));
    }
    auto* hint =
        wrappingText(new TextLine(TextKey("hr.help_users"), AppTextStyles::font(TextRole::note), AppColors::muted), 4);
    hint->setObjectName(QStringLiteral("hrHelpUsers"));
    column->addWidget(hint);
}

// Builds the avatar, the name with a wrapping line of facts, and the punch button if one is
// offered. The badge is there for every row; times, lateness and distance join it only when the
// row has them, so the line leaves no blank places.
QWidget* HrTodayView::rowCard_(const HrBoardRow& row)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new HrAvatar(row.employee.name, hrStatusColor(row.status)), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* name =
        new TextLine(row.employee.name, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
    texts->addWidget(name);
    auto* facts = new FlowLayout(8, 4);
    facts->addWidget(hrBadge(row.status, QString::fromLatin1(HrStatus::kDayPrefix)));
    if (const QString times = row.times(); !times.isEmpty()) {
        auto* t = new TextLine(hrTimes(times), AppTextStyles::font(TextRole::detail), AppColors::muted);
        t->setObjectName(QStringLiteral("hrRowTimes"));
        t->setForceLtr(true);
        facts->addWidget(t);
    }
    if (row.late > 0) {
        auto* late = new TextLine(TextKey("hr.late", {{QStringLiteral("m"), QString::number(row.late)}}),
                                  AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::danger);
        late->setObjectName(QStringLiteral("hrRowLate"));
        facts->addWidget(late);
    }
    // The test asks whether there is a distance, not whether it is above 0: a check-in at 0 metres
    // still shows its pin and figure.
    if (const auto distance = row.shownDistance()) {
        auto* where = new QWidget;
        where->setObjectName(QStringLiteral("hrRowDistance"));
        auto* w = new QHBoxLayout(where);
        w->setContentsMargins(0, 0, 0, 0);
        w->setSpacing(3);
        w->addWidget(new IconLabel(AppIcons::mapPin, 14, AppColors::muted));
        w->addWidget(new TextLine(TextKey("hr.m", {{QStringLiteral("m"), QString::number(*distance)}}),
                                  AppTextStyles::font(TextRole::detail), AppColors::muted));
        facts->addWidget(where);
    }
    texts->addLayout(facts);
    line->addLayout(texts, 1);

    TextButton* punch = nullptr;
    // Only "in" and "out" lead to a button; with any other value the row has none. The same flag
    // picks both label and colour, which keeps the two in step.
    const bool in = row.next == QLatin1String("in");
    if (in || row.next == QLatin1String("out")) {
        punch = new TextButton(TextKey(in ? "hr.btn_in" : "hr.btn_out"), in ? AppColors::success : AppColors::warning);
        punch->setObjectName(QStringLiteral("hrPunchFor"));
        const qint64 id = row.employee.id;
        // The id and the expected punch are copied, since the row is only a reference. The
        // callback thus receives the direction this button was showing, even if the worker's
        // situation has changed since the board was read.
        const QString expect = row.next;
        connect(punch, &QAbstractButton::clicked, this, [this, id, expect] {
            if (actions_.punch)
                actions_.punch(id, expect);
        });
        line->addWidget(punch, 0, Qt::AlignVCenter);
    }
    // Appended even when null, so that punches_ and rows_ have the same length and an index means
    // the same worker in both.
    punches_ << punch;
    const qint64 id = row.employee.id;
    // The card's tap asks for the "att" tab, while the button inside the card has its own handler
    // and calls punch instead.
    auto* card = tappable(content, [this, id] {
        if (actions_.open)
            actions_.open(id, QStringLiteral("att"));
    });
    card->setObjectName(QStringLiteral("hrBoardRow"));
    rows_ << card;
    return card;
}

// A shorter card without status, times or punch, as an HrPerson is all there is to show. Its
// avatar gets no status colour, and its tap passes an empty tab, leaving the choice of tab to the
// receiver. These cards are kept in without_, apart from rows_, so they do not shift the pairing
// with punches_.
QWidget* HrTodayView::withoutCard_(const HrPerson& person)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new HrAvatar(person.name), 0, Qt::AlignVCenter);
    line->addWidget(
        new TextLine(person.name, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink), 1,
        Qt::AlignVCenter);
    line->addWidget(new IconLabel(AppIcons::caretRight, 18, AppColors::faint), 0, Qt::AlignVCenter);
    const qint64 id = person.id;
    auto* card = tappable(content, [this, id] {
        if (actions_.open)
            actions_.open(id, QString());
    });
    card->setObjectName(QStringLiteral("hrWithoutRow"));
    without_ << card;
    return card;
}
