/*
 * Shows the controller's answer in a body that is built once and then refilled. The first
 * showAnswer() builds the total card, the search field, the chips and an empty rows layout; each
 * call then sets the texts and replaces the rows. Typing and chip taps go to the controller, which
 * loads again, and the new answer comes back through showAnswer(). A tap on a row opens the
 * account and reloads the list on return.
 */
#include "features/debts/list/debts_page.h"

#include "core/utils/detached.h"
#include "features/debts/debts_routes.h"
#include "features/debts/list/debt_tile.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

DebtsPage::DebtsPage(QWidget* parent) : AnswerPage(TextKey("nav.debts"), kMaxWidth, parent)
{
    setObjectName(QStringLiteral("debtsPage"));
    setCanBack(false);
    // Chips are matched to keys by position, so `chips_` must keep the order of sorts(). Before
    // the body is built the list is empty and the loop does nothing.
    sortSub_ = controller_->sort.listen([this](const QString& key) {
        for (int i = 0; i < chips_.size(); ++i)
            chips_[i]->setSelected(DebtsController::sorts().at(i) == key);
    });
    follow(controller_.get());
}

DebtsPage::~DebtsPage()
{
    // The listener captures `this`, so it must not outlive the page.
    sortSub_.cancel();
}

QWidget* DebtsPage::placeholder()
{
    return new SkeletonList(6, 70);
}

QList<QWidget*> DebtsPage::rows() const
{
    QList<QWidget*> out;
    if (!rows_)
        return out;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* w = rows_->itemAt(i)->widget();
        // A row may be the tile itself or a wrapper that Enter put around it, so both are tried.
        // The empty view and the partial note contain no tile and are left out.
        if (auto* tile = w ? (qobject_cast<DebtTile*>(w) ? w : w->findChild<DebtTile*>()) : nullptr)
            out << tile;
    }
    return out;
}

void DebtsPage::showAnswer()
{
    // Building again would replace the search field under the user's cursor, so later answers only
    // refill.
    if (!bodyBuilt_)
        buildBody_();
    fill_();
}

void DebtsPage::buildBody_()
{
    bodyBuilt_ = true;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("debtsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* totals = new QWidget;
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(4);
    totalsColumn->addWidget(
        new TextLine(TextKey("debts.total_owed"), AppTextStyles::font(TextRole::note), AppColors::onDark));
    total_ = new TextLine(QString(), AppTextStyles::font(TextRole::headlineMedium, QFont::ExtraBold), AppColors::lime);
    total_->setObjectName(QStringLiteral("totalOwed"));
    total_->setForceLtr(true);
    totalsColumn->addWidget(total_);
    summary_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::onDark);
    summary_->setObjectName(QStringLiteral("summary"));
    totalsColumn->addWidget(summary_);
    auto* card = new GradientCard(totals);
    card->setObjectName(QStringLiteral("debtsTotal"));
    column->addWidget(Enter::enter(card, 0));

    search_ = new SearchField(controller_->search);
    search_->setObjectName(QStringLiteral("debtsSearch"));
    search_->setHint(TextKey("debts.search"));
    // The controller may already hold a search when the body is built, so the clear button starts
    // from its text.
    search_->setShowClear(!controller_->q().isEmpty());
    // The search is stored first, because q() reads it back trimmed. Typing only spaces therefore
    // leaves the clear button hidden.
    connect(search_, &SearchField::changed, this, [this](const QString& text) {
        controller_->setSearch(text);
        search_->setShowClear(!controller_->q().isEmpty());
    });
    connect(search_, &SearchField::cleared, this, [this] {
        controller_->clearSearch();
        search_->setShowClear(false);
    });
    column->addWidget(search_);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    for (const QString& key : DebtsController::sorts()) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("debts.sort_") + key));
        chip->setObjectName(QStringLiteral("sort_") + key);
        // The listener in the constructor reports changes only to chips that exist, so a new chip
        // takes the current sort here.
        chip->setSelected(controller_->sort.get() == key);
        // The chosen chip asks again too.
        connect(chip, &ChoiceChip::tapped, this, [this, key] { controller_->setSort(key); });
        // Appended in the order of sorts(), which the sort listener relies on.
        chips_ << chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    column->addLayout(rows_);
    column->addStretch(1);
    setBody(body);
}

void DebtsPage::fill_()
{
    const DebtsAnswer& a = controller_->answer();
    total_->setText(a.totalOwed);
    summary_->setText(
        TextKey("debts.summary", {{"n", QString::number(a.count)}, {"d", QString::number(a.oldestDays)}}));
    fillRows_();
}

void DebtsPage::fillRows_()
{
    const DebtsAnswer& a = controller_->answer();
    clearLayout(rows_);
    // The old note was one of the rows just cleared, so the pointer must not survive them.
    partial_ = nullptr;
    if (a.rows.isEmpty()) {
        auto* empty = new EmptyView(TextKey("debts.empty"), AppIcons::handCoins);
        empty->setObjectName(QStringLiteral("debtsEmpty"));
        empty->setContentsMargins(0, 30, 0, 0);
        rows_->addWidget(empty);
        // Leaves before `rowsEntered_` is set: after an empty first answer, the entrance still
        // plays for the first answer that has rows.
        return;
    }
    // The entrance plays for the first rows shown only; later answers' rows stand at once.
    const bool enter = !rowsEntered_;
    rowsEntered_ = true;
    int index = 0;
    for (const DebtRow& row : a.rows) {
        ++index;
        // The id is copied, because `row` belongs to the controller's answer, which the next load
        // replaces while a tile may still be tapped.
        auto* tile = new DebtTile(row, kOldDays, [this, client = row.client] { detached(openAccount(client)); });
        // The index starts at 1, as the total card enters with 0. Row 12 gets 12, while row 13 and
        // later get 0.
        rows_->addWidget(enter ? Enter::enter(tile, index <= kStaggered ? index : 0) : tile);
    }
    // With 50 rows sent out of a count of 120, the note gets n = 50 and t = 120.
    if (a.partial) {
        partial_ = new TextLine(
            TextKey("debts.partial", {{"n", QString::number(a.rows.size())}, {"t", QString::number(a.count)}}),
            AppTextStyles::font(TextRole::note), AppColors::muted);
        partial_->setObjectName(QStringLiteral("partial"));
        partial_->setAlignment(Qt::AlignHCenter);
        rows_->addWidget(partial_);
    }
}

QCoro::Task<> DebtsPage::openAccount(qint64 client)
{
    // The page can be destroyed while the account is open, so the guard is checked before any
    // member is used after the wait. The reload picks up what changed in the account meanwhile.
    QPointer<DebtsPage> self(this);
    co_await AppNav::to(QString::fromLatin1(DebtsRoutes::kAccount), Json(client));
    if (self)
        controller_->load();
}
