#include "features/reports/page/report_table_card.h"

#include "features/reports/page/report_table_model.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kColumnSpacing = 22;
constexpr int kEndMargin = 16;

} // namespace

ReportTableCard::ReportTableCard(ReportTable table, std::shared_ptr<ReportTableState> state, QWidget* parent)
    : QWidget(parent),
      table_(std::move(table)),
      stateHolder_(std::move(state)),
      state_(*stateHolder_),
      filter_(state_.filter)
{
    setObjectName(QStringLiteral("reportTable_") + table_.key);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* card = new AppCard(inner);
    outer->addWidget(card);

    const int n = int(table_.rows.size());
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new TextLine(table_.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink),
                    1);
    if (n >= 1) {
        auto* pill = new TintedBox(AppColors::tint, 1.0, 10);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(8, 2, 8, 2);
        count_ = new TextLine(QString::number(n), AppTextStyles::font(TextRole::tag, QFont::Bold, TextFamily::latin),
                              AppColors::primary);
        pillRow->addWidget(count_);
        head->addWidget(pill, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);

    if (n >= ReportTableState::kSearchFrom) {
        search_ = new SearchField(filter_);
        search_->setHint(TextKey("rp.filter"));
        filterSub_ = filter_.listen([this](const QString& text) {
            state_.filter = text.trimmed();
            refresh_();
        });
        column->addWidget(search_);
    }

    if (n == 0) {
        empty_ = new TextLine(TextKey("rp.no_data"), AppTextStyles::font(TextRole::message), AppColors::muted);
        column->addWidget(empty_);
    } else {
        model_ = new ReportTableModel(this);
        view_ = new QTableView;
        view_->setObjectName(QStringLiteral("reportTableView"));
        view_->setModel(model_);
        view_->setFrameShape(QFrame::NoFrame);
        view_->setShowGrid(false);
        view_->setWordWrap(false);
        view_->setSelectionMode(QAbstractItemView::NoSelection);
        view_->setFocusPolicy(Qt::NoFocus);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->verticalHeader()->hide();
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QHeaderView* header = view_->horizontalHeader();
        header->setFixedHeight(kHeadHeight);
        header->setSectionsClickable(true);
        header->setHighlightSections(false);
        header->setStretchLastSection(true); // the heading row and the rows fill the card
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setMinimumSectionSize(48);
        view_->setStyleSheet(QStringLiteral("QTableView::item { padding: 0 %1px; }").arg(kColumnSpacing / 2));
        connect(header, &QHeaderView::sectionClicked, this, [this](int c) {
            state_.tapHeading(table_, c);
            refresh_();
        });
        view_->setContentsMargins(kEndMargin, 0, kEndMargin, 0);
        column->addWidget(view_);
        more_ = new TextButton(UiText(), AppColors::primary);
        more_->setObjectName(QStringLiteral("reportTableMore"));
        connect(more_, &QAbstractButton::clicked, this, [this] {
            state_.expanded = !state_.expanded;
            refresh_();
        });
        column->addWidget(more_, 0, Qt::AlignHCenter);
    }

    if (!table_.note.isEmpty())
        column->addWidget(
            wrappingText(new TextLine(table_.note, AppTextStyles::font(TextRole::note), AppColors::muted), 6));
    refresh_();
}

ReportTableCard::~ReportTableCard() = default;

void ReportTableCard::refresh_()
{
    if (!view_)
        return;
    const QList<int> passing = state_.passing(table_);
    model_->setRows(table_, state_.shown(passing), state_.sortColumn, state_.ascending);
    const bool cut = ReportTableState::offersCut(passing);
    more_->setVisible(cut);
    if (cut)
        more_->setText(state_.expanded
                           ? UiText(TextKey("rp.show_less"))
                           : UiText(TextKey("rp.show_all", {{QStringLiteral("n"), QString::number(passing.size())}})));
    // As tall as its rows: the page scrolls, the table only sideways.
    const int bar = view_->horizontalScrollBar()->sizeHint().height();
    view_->setFixedHeight(kHeadHeight + model_->rowCount() * kRowHeight + bar);
}
