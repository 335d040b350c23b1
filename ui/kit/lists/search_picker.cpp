/*
 * Shows a titled, searchable list whose rows are filtered while the user types, and hands back the
 * position of the picked row in the list the caller gave. Text from the search box goes to the
 * model, which holds no rows of its own but a list of indices into the sheet's rows; the delegate
 * measures and paints each row through that model. A click, an activation and Enter in the search
 * box all end in `pick_`, which emits the index and closes the overlay with it, and the coroutine
 * waiting on the sheet returns that index. Since the model refers to the sheet's rows, they must
 * keep their order and length once it is built.
 */
#include "ui/kit/lists/search_picker.h"

#include "core/state/obs.h"
#include "core/state/translation.h"
#include "core/utils/shown_text.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The gap is part of each row's height: `sizeHint` adds it under the box and `paint` takes it off
// again, so the two must go on using the same value.
constexpr int kRowGap = 2;
constexpr int kRowRadius = 14;
constexpr int kRowPadH = 12;
constexpr int kRowPadV = 10;
constexpr int kLeadGap = 12;
constexpr int kCheckSize = 22;
constexpr int kSubGap = 2;
constexpr int kSidePad = 20;

enum Role {
    // The row's index in the unfiltered list. `QModelIndex::row()` only counts the rows shown, so
    // it stops matching the caller's list as soon as a query hides something.
    RowIndexRole = Qt::UserRole + 1
};

QFont titleFont()
{
    return AppTextStyles::font(TextRole::heading);
}

QFont labelFont()
{
    return AppTextStyles::font(TextRole::bodyLarge, QFont::DemiBold);
}

QFont subtitleFont()
{
    return AppTextStyles::font(TextRole::bodySmall);
}

// The muted "nothing" line in the middle of the results.
class EmptyResults : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(AppTextStyles::font(TextRole::bodyMedium));
        p.setPen(AppColors::muted.color());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tx(QStringLiteral("common.empty")));
    }
};

} // namespace

// The rows the query finds, as indices into the picker's rows.
class PickerRowModel : public QAbstractListModel {
public:
    // Keeps a reference to `rows`, not a copy, so the list has to stay in place for as long as the
    // model is used.
    PickerRowModel(const QList<PickerRow>& rows, std::vector<bool> selected, QObject* parent)
        : QAbstractListModel(parent), rows_(rows), selected_(std::move(selected))
    {
        shown_ = filterPickerRows(rows_, {});
    }

    void setQuery(const QString& query)
    {
        // The shown indices are replaced as a whole, so the view is told to forget its old indexes
        // and row count. Without the reset it could ask for rows that the new query no longer
        // finds.
        beginResetModel();
        shown_ = filterPickerRows(rows_, query);
        endResetModel();
    }

    const QList<int>& shown() const { return shown_; }
    // Takes a position in the filtered list, which must be below the number of rows shown. With
    // `shown_` holding 4 and 7, `row(1)` is `rows_[7]`.
    const PickerRow& row(int shownIndex) const { return rows_.at(shown_.at(shownIndex)); }
    bool isSelected(int rowIndex) const
    {
        // Marks are looked up by unfiltered index, so they stay with their rows under any query.
        // An empty or shorter `selected_` simply leaves the remaining rows unmarked.
        return rowIndex >= 0 && rowIndex < int(selected_.size()) && selected_[rowIndex];
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(shown_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= shown_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row(index.row()).label;
        if (role == RowIndexRole)
            return shown_.at(index.row());
        return {};
    }

private:
    const QList<PickerRow>& rows_;
    std::vector<bool> selected_;
    QList<int> shown_;
};

namespace {

class PickerRowDelegate : public QStyledItemDelegate {
public:
    // Subtitles and leading pictures are not offered through `data`, so the delegate reads them
    // from the model itself; the view has to use this same model.
    PickerRowDelegate(const PickerRowModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PickerRow& r = model_->row(index.row());
        const qreal labelH = QFontMetricsF(labelFont()).height();
        qreal textH = labelH;
        if (!r.subtitle.isEmpty())
            textH += kSubGap + QFontMetricsF(subtitleFont()).height();
        // The tallest of text, check mark and leading picture sets the height. The check mark
        // counts even in an unselected row, so all rows keep their height whether marked or not. A
        // text 20 high with no leading picture gives 22, and with padding and gap 22 + 20 + 2 =
        // 44.
        qreal inner = std::max<qreal>(textH, kCheckSize);
        if (r.leading)
            inner = std::max<qreal>(inner, r.leading->size.height());
        return QSize(option.rect.width(), int(std::ceil(inner + 2 * kRowPadV)) + kRowGap);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QPainter& p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const int rowIndex = index.data(RowIndexRole).toInt();
        const PickerRow& r = model_->row(index.row());
        const bool selected = model_->isSelected(rowIndex);
        const Qt::LayoutDirection dir = option.direction;
        p.setLayoutDirection(dir);
        const QRectF box = QRectF(option.rect).adjusted(0, 0, 0, -kRowGap);
        // Everything below is laid out from left to right and mirrored inside the box at the last
        // moment. In a box from 0 to 300, a rectangle from 12 to 52 moves to 248 in right to left,
        // so it ends 12 short of the right edge.
        auto visual = [&](QRectF rr) {
            if (dir == Qt::RightToLeft)
                rr.moveLeft(box.left() + box.right() - rr.right());
            return rr;
        };

        // The selected tint wins over hover and focus, which share one colour. A row in none of
        // these states keeps the transparent fill, and its box is not drawn at all.
        QColor fill = Qt::transparent;
        if (selected)
            fill = AppColors::tint.color();
        else if (option.state & QStyle::State_MouseOver)
            fill = AppColors::surface.color();
        if (option.state & QStyle::State_HasFocus && !selected)
            fill = AppColors::surface.color();
        if (fill.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, kRowRadius, kRowRadius);
        }

        qreal x = box.left() + kRowPadH;
        if (r.leading) {
            const QSizeF s = r.leading->size;
            const QRectF lead(x, box.center().y() - s.height() / 2, s.width(), s.height());
            // A leading entry without a paint function still takes up its width, so its label
            // starts where those of rows with a picture of that size do.
            if (r.leading->paint)
                r.leading->paint(p, visual(lead), dir);
            x += s.width() + kLeadGap;
        }
        qreal right = box.right() - kRowPadH;
        if (selected) {
            const QRectF check(right - kCheckSize, box.center().y() - kCheckSize / 2.0, kCheckSize, kCheckSize);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primary.color());
            p.drawEllipse(visual(check));
            AppIcons::checkBold.paint(p, visual(check), 13, AppColors::white.color(), dir);
            // Only a selected row gives up room for the check mark; in the others the text runs to
            // the padding.
            right -= kCheckSize + kLeadGap;
        }

        const QFont lf = labelFont();
        const QFont sf = subtitleFont();
        const QFontMetricsF lm(lf);
        const QFontMetricsF sm(sf);
        // A wide leading picture in a narrow list could leave less than nothing for the text,
        // hence the floor of 0.
        const qreal textW = std::max<qreal>(0, right - x);
        // Label and subtitle are centred as one block. With line heights 20 and 16 the block is 38
        // high; around a centre at 30 the label starts at 11 and the subtitle at 33.
        qreal textH = lm.height() + (r.subtitle.isEmpty() ? 0 : kSubGap + sm.height());
        qreal y = box.center().y() - textH / 2;
        p.setFont(lf);
        p.setPen(AppColors::ink.color());
        paintDataText(p, visual(QRectF(x, y, textW, lm.height())), r.label, dir);
        if (!r.subtitle.isEmpty()) {
            y += lm.height() + kSubGap;
            p.setFont(sf);
            p.setPen(AppColors::muted.color());
            paintDataText(p, visual(QRectF(x, y, textW, sm.height())), r.subtitle, dir);
        }
        p.restore();
    }

private:
    const PickerRowModel* model_;
};

} // namespace

SearchPickerSheet::SearchPickerSheet(QList<PickerRow> rows, const UiText& title, std::vector<bool> selected,
                                     QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), title_(title), text_(std::make_unique<Obs<QString>>())
{
    setAttribute(Qt::WA_NoSystemBackground);
    auto* column = new QVBoxLayout(this);
    const int titleH = int(std::ceil(QFontMetricsF(titleFont()).height()));
    // The title is painted by `paintEvent`, not by a widget, so the layout has to leave room for
    // it: 4 above, the line itself and 12 below. A change to the title's position there needs the
    // same change here.
    column->setContentsMargins(kSidePad, titleH + 4 + 12, kSidePad, 12);
    column->setSpacing(8);

    search_ = new SearchField(*text_, this);
    search_->setHint(TextKey("common.search"));
    column->addWidget(search_);

    model_ = new PickerRowModel(rows_, std::move(selected), this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setItemDelegate(new PickerRowDelegate(model_, list_));
    list_->setFrameShape(QFrame::NoFrame);
    // Tracking and the hover attribute make the view update the row under the pointer with no
    // button held; the delegate's hover fill relies on that.
    list_->setMouseTracking(true);
    // The chosen rows come from the model's marks, so the view's own selection is turned off and
    // cannot show a second one.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    list_->setAttribute(Qt::WA_TranslucentBackground);
    list_->viewport()->setAutoFillBackground(false);
    // A theme flip rebuilds every screen, so the colours read here stay those of the mode.
    list_->setStyleSheet(
        QStringLiteral("QListView { background: transparent; border: none; }"
                       "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 0 2px 2px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 36px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(AppColors::faint.withOpacity(0.55).name(QColor::HexArgb)));
    // Clicks and keyboard activation both pass on the role's value, not the position in the view,
    // because `pick_` expects an index into the unfiltered rows.
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { pick_(index.data(RowIndexRole).toInt()); });
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { pick_(index.data(RowIndexRole).toInt()); });
    column->addWidget(list_, 1);

    empty_ = new EmptyResults(this);
    empty_->hide();
    column->addWidget(empty_, 1);

    // The list and the empty line have the same stretch and exactly one is visible after a query,
    // so they trade places in the same space. The text is trimmed, so spaces alone count as an
    // empty query.
    connect(search_, &SearchField::changed, this, [this](const QString& text) {
        model_->setQuery(text.trimmed());
        const bool none = model_->shown().isEmpty();
        list_->setVisible(!none);
        empty_->setVisible(none);
    });
    // Enter in the search box takes the first row found.
    connect(search_->editor(), &QLineEdit::returnPressed, this, [this] {
        // `shown()` already holds unfiltered indices, so its first entry can go to `pick_`
        // directly. With nothing found Enter does nothing, as `first()` must not be called on an
        // empty list.
        if (!model_->shown().isEmpty())
            pick_(model_->shown().first());
    });
}

// Defined here because the header only forward-declares `Obs`, and the `unique_ptr` member needs
// the complete type to delete it.
SearchPickerSheet::~SearchPickerSheet() = default;

QString SearchPickerSheet::query() const
{
    return text_->get().trimmed();
}

QList<int> SearchPickerSheet::shownRows() const
{
    return model_->shown();
}

bool SearchPickerSheet::focusesSearch() const
{
    return rows_.size() >= kPickerFocusFrom;
}

QSize SearchPickerSheet::sizeHint() const
{
    const QWidget* host = window();
    // A sheet without a parent is its own window, whose height says nothing about the space
    // available; 720 stands in then and gives int(720 * 0.82) = 590.
    const int h = host && host != this ? host->height() : 720;
    return QSize(520, int(h * kHeightShare));
}

void SearchPickerSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The focus is taken on the first showing only, so hiding and showing the sheet again leaves
    // it where the user put it.
    if (focused_ || !focusesSearch())
        return;
    focused_ = true;
    search_->setFocus(Qt::OtherFocusReason);
}

void SearchPickerSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont f = titleFont();
    p.setFont(f);
    p.setPen(AppColors::ink.color());
    // Leading alignment is plain left alignment to the painter until its layout direction says
    // otherwise; this call puts the title on the right in right to left.
    p.setLayoutDirection(layoutDirection());
    const QRectF line(kSidePad, 4, width() - 2 * kSidePad, QFontMetricsF(f).height());
    p.drawText(line, Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(f).elidedText(title_.text(), Qt::ElideRight, line.width()));
}

void SearchPickerSheet::pick_(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    Q_EMIT picked(index);
    // The `std::any` must hold an `int`, the type for which `showSearchPickerRows` opens the
    // sheet. Listeners of `picked` run before the close is requested.
    AppOverlay::close(this, std::any(index));
}

QCoro::Task<std::optional<int>> showSearchPickerRows(QList<PickerRow> rows, UiText title, std::vector<bool> selected)
{
    // The texts are turned into their shown form before the sheet exists, so filtering and
    // painting work on the same strings. The rows are changed in place and keep their order, so
    // the resulting index also fits the caller's list.
    for (PickerRow& row : rows) {
        row.label = ShownText::line(row.label);
        row.subtitle = ShownText::line(row.subtitle);
    }
    auto* sheet = new SearchPickerSheet(std::move(rows), title, std::move(selected));
    auto shown = showAppSheet<int>(sheet, SheetOptions::fixed(SearchPickerSheet::kHeightShare));
    const std::optional<int> index = co_await shown;
    co_return index;
}
