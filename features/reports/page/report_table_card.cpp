/*
 * Shows one report table as a card with its row count, a filter field when it is long, and a
 * button to expand it. A heading tap, the filter text and the button only change state_ and then
 * call refresh_, the one place where rows, button, column widths and height are brought up to
 * date. Inside it the model gets its rows first, since fitColumns_ measures the model's texts and
 * the height comes from its row count. CellDelegate paints from the same model with the fonts that
 * were measured.
 */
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

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Added once to a column's text width by fitColumns_ and taken off again by the delegate, half on
// either side: a text 100 wide gets a section of 122 and is drawn in a box of 100. The two uses
// must change together, or texts that fit would be cut.
constexpr int kColumnSpacing = 22;
constexpr int kEndMargin = 16;
constexpr int kMinColumn = 48;
// The body rows the columns are measured over, from the top, as a view sizing its columns to
// their contents samples rows: twice the first cut, so a table expands at the cost of the rows
// it draws, however long it is (a wider cell further down is cut with an ellipsis).
constexpr int kMeasuredRows = 2 * ReportTableState::kCut;

// Paints a cell from the model's own texts, colours and fonts: a table of thousands of rows
// expands without the style measuring or laying out any cell it does not draw.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast is unchecked, so this delegate works only on a view whose model is a
        // ReportTableModel itself; a proxy model in between would break it.
        const auto* model = static_cast<const ReportTableModel*>(index.model());
        const int row = index.row();
        const int column = index.column();
        // Filled before the check for empty text, so that a coloured row has no gaps at its empty
        // cells.
        if (const QVariant fill = model->data(index, Qt::BackgroundRole); fill.isValid())
            painter->fillRect(option.rect, fill.value<QColor>());
        const QString text = model->cellText(row, column);
        if (text.isEmpty())
            return;
        const bool numeric = model->isNumeric(column);
        const QFont& font = numeric ? model->numberFontOf(row) : model->fontOf(row);
        const QRect box = option.rect.adjusted(kColumnSpacing / 2, 0, -kColumnSpacing / 2, 0);
        // Numbers go to the trailing edge and texts to the leading one; visualAlignment turns
        // these into right and left, and swaps them in a right-to-left layout.
        const Qt::Alignment align = QStyle::visualAlignment(
            option.direction, Qt::AlignVCenter | (numeric ? Qt::AlignTrailing : Qt::AlignLeading));
        // The view uses one painter for many cells, so the font, pen and direction set here must
        // not leak into the next.
        painter->save();
        painter->setFont(font);
        painter->setPen(model->data(index, Qt::ForegroundRole).value<QColor>());
        painter->setLayoutDirection(option.direction);
        painter->drawText(box, int(align), QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
        painter->restore();
    }
};

} // namespace

// The state must not be null, as it is dereferenced here. The initialisers build on one another,
// the holder first, then state_, then filter_, and members are initialised in the order of their
// declaration, so that order has to stay. The filter starts with the text kept from an earlier
// card.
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

    // Counts the rows of the whole table. The pill keeps this number while a filter narrows the
    // rows, and the search field does not vanish because few rows match.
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
            // The state keeps the trimmed text, so a space typed at the end does not change which
            // rows match, while filter_ still holds what was typed.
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
        // Fixed row heights are what lets refresh_ work out the view's height by multiplication.
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
        // refresh_ makes the view tall enough for all its rows, so it has nothing to scroll
        // vertically.
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QHeaderView* header = view_->horizontalHeader();
        header->setFixedHeight(kHeadHeight);
        header->setSectionsClickable(true);
        header->setHighlightSections(false);
        header->setStretchLastSection(true); // the heading row and the rows fill the card
        // Sized by the card from the texts it shows (fitColumns_), never by the view asking every cell.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(kMinColumn);
        view_->setItemDelegate(new CellDelegate(view_));
        // The state decides what a tap on this column means for the sort; refresh_ then shows the
        // outcome.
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
    // A table without rows got no view, model or button, only the empty text, so there is nothing
    // to update.
    if (!view_)
        return;
    // These are the row numbers that pass the filter; shown() then picks from them the ones to
    // display.
    const QList<int> passing = state_.passing(table_);
    model_->setRows(table_, state_.shown(passing), state_.sortColumn, state_.ascending);
    // Decided from the rows that pass, so the button can come and go while the user types. Its
    // number is theirs too: a filter leaving 40 of 300 rows offers to show 40.
    const bool cut = ReportTableState::offersCut(passing);
    more_->setVisible(cut);
    if (cut)
        more_->setText(state_.expanded
                           ? UiText(TextKey("rp.show_less"))
                           : UiText(TextKey("rp.show_all", {{QStringLiteral("n"), QString::number(passing.size())}})));
    fitColumns_();
    // As tall as its rows: the page scrolls, the table only sideways.
    const int bar = view_->horizontalScrollBar()->sizeHint().height();
    view_->setFixedHeight(kHeadHeight + model_->rowCount() * kRowHeight + bar);
}

// Gives a column the width of its widest measured text, heading included. It reads the rows now in
// the model, so it has to run after setRows.
void ReportTableCard::fitColumns_()
{
    const int columns = model_->columnCount();
    const int rows = model_->rowCount();
    const QFontMetricsF heading(model_->headingFont());
    QList<double> widths(columns, 0.0);
    for (int c = 0; c < columns; ++c)
        widths[c] = heading.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    const auto measure = [&](int r) {
        // Fonts depend on the row, so the metrics are made anew for it, one for texts and one for
        // numbers, matching the delegate's choice.
        const QFontMetricsF plain(model_->fontOf(r));
        const QFontMetricsF number(model_->numberFontOf(r));
        for (int c = 0; c < columns; ++c) {
            const QString text = model_->cellText(r, c);
            if (!text.isEmpty())
                widths[c] = std::max(widths[c], (model_->isNumeric(c) ? number : plain).horizontalAdvance(text));
        }
    };
    int r = 0;
    // Stops at the sample limit or at the first row that is not a body row, and leaves r on the
    // first row not measured.
    for (; r < rows && r < kMeasuredRows && model_->kindOf(r) == ReportTableModel::Kind::Body; ++r)
        measure(r);
    // The total and closing rows come last and are always measured.
    for (int last = rows - 1; last >= r && model_->kindOf(last) != ReportTableModel::Kind::Body; --last)
        measure(last);
    QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, std::max(kMinColumn, int(std::ceil(widths[c])) + kColumnSpacing));
}
