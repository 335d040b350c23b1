/*
 * Turns a report answer into a column of widgets: the currency note, the figures, the charts, the
 * tables and the notes, leaving out the parts that have no content. showAnswer throws the old
 * widgets away and builds new ones, so nothing kept in a widget survives a new answer. What
 * survives is states_, whose entries are shared with the table cards, which change them as the
 * user sorts, filters or expands. The accessors give the widgets of the latest answer, or null for
 * a part it did not have.
 */
#include "features/reports/page/report_section_view.h"

#include "features/reports/page/report_chart_card.h"
#include "features/reports/page/report_kpi_tile.h"
#include "features/reports/page/report_table_card.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kKpiGap = 10;
constexpr int kChartGap = 12;
constexpr int kBlockGap = 14;

} // namespace

// A pair holds a width step and the column count that goes with it, and the number after the list
// serves narrower widths: two figures across, then three, then four.
TileGrid::Shape ReportSectionView::kpiShape()
{
    return TileGrid::Shape{{{641, 3}, {1001, 4}}, 2, kKpiGap, TileGrid::Rows::Tallest};
}

TileGrid::Shape ReportSectionView::chartShape()
{
    return TileGrid::Shape{{{901, 2}}, 1, kChartGap, TileGrid::Rows::Tallest};
}

ReportSectionView::ReportSectionView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportSection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kBlockGap);
}

QList<ReportTableCard*> ReportSectionView::tables() const
{
    QList<ReportTableCard*> out;
    // A card destroyed from elsewhere leaves a null QPointer behind, which is skipped.
    for (const auto& t : tables_) {
        if (t)
            out << t;
    }
    return out;
}

void ReportSectionView::showAnswer(const std::shared_ptr<const ReportAnswer>& answer, bool enter)
{
    // Hidden first, so that the old content does not flash while the layout lets it go.
    for (int i = 0; i < column_->count(); ++i) {
        // A layout item may be a spacer or another layout, for which widget() is null.
        if (QWidget* w = column_->itemAt(i)->widget())
            w->hide();
    }
    clearLayout(column_);
    // Reset by hand, so that an answer without charts, for instance, cannot report the grid of the
    // one before.
    tables_.clear();
    kpis_ = nullptr;
    charts_ = nullptr;
    otherCurrency_ = nullptr;
    notes_ = nullptr;
    // No answer leaves the view empty but does not touch states_, so the same section and dates
    // shown next find their tables as they were left.
    if (!answer)
        return;
    const ReportAnswer& a = *answer;
    const ReportSection& s = a.section;
    int index = 0;
    // One counter runs through figures, charts and tables, so their entrances form a single
    // sequence: with 4 figures and 2 charts, the first table gets index 6. The currency note and
    // the notes card are added without an entrance.
    const auto place = [&](QWidget* w) { return enter ? Enter::enter(w, index++) : w; };
    // Shown at once: a layout pass that met the new content still hidden would make the page
    // short for a moment, and its scroll area would lose its place.
    const auto add = [this](QWidget* w) {
        column_->addWidget(w);
        w->show();
    };

    if (a.otherCurrencies > 0) {
        otherCurrency_ = otherCurrencyNote_(a);
        add(otherCurrency_);
    }
    if (!s.kpis.isEmpty()) {
        kpis_ = new TileGrid(kpiShape());
        for (const ReportKpi& k : s.kpis)
            kpis_->addTile(place(new ReportKpiTile(k, a.currency)));
        add(kpis_);
    }
    if (!s.charts.isEmpty()) {
        charts_ = new TileGrid(chartShape());
        for (const ReportChart& c : s.charts)
            charts_->addTile(place(new ReportChartCard(c, a.currency)));
        add(charts_);
    }
    // Only states used by this answer are copied into `kept`. Loading the same section and dates
    // again finds the old state under the same key, while a changed end date makes another key and
    // so a new state.
    QHash<QString, std::shared_ptr<ReportTableState>> kept;
    for (const ReportTable& t : s.tables) {
        const QString key = ReportTableState::keyOf(s.key, t.key, a.fromDay, a.toDay);
        std::shared_ptr<ReportTableState> state = states_.value(key);
        if (!state)
            state = std::make_shared<ReportTableState>();
        kept.insert(key, state);
        auto* card = new ReportTableCard(t, state);
        // tables_ records the card itself, while the column receives whatever widget place returns
        // for it.
        tables_.append(card);
        add(place(card));
    }
    // States of tables no longer shown go: another section or period starts afresh.
    states_ = kept;
    // Missing notes and an empty list are treated alike: no card.
    if (s.notes && !s.notes->isEmpty()) {
        notes_ = notesCard_(*s.notes);
        add(notes_);
    }
}

QWidget* ReportSectionView::otherCurrencyNote_(const ReportAnswer& a)
{
    auto* box =
        new TintedBox(AppColors::warning, 0.10, AppCard::kSmallRadius, TintedBox::Outline{AppColors::warning, 0.35});
    box->setObjectName(QStringLiteral("reportOtherCurrency"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcons::info, 20, AppColors::warning), 0, Qt::AlignTop);
    row->addWidget(
        wrappingText(new TextLine(TextKey("rp.other_cur", {{QStringLiteral("n"), QString::number(a.otherCurrencies)},
                                                           {QStringLiteral("c"), a.currency}}),
                                  AppTextStyles::font(TextRole::note), AppColors::ink),
                     4),
        1);
    return box;
}

// Builds the fold: the heading row sits inside a Pressable, and the lines sit in a body below it
// that starts hidden.
QWidget* ReportSectionView::notesCard_(const QStringList& notes)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* headRow = new QWidget;
    auto* head = new QHBoxLayout(headRow);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(10);
    head->addWidget(new IconLabel(AppIcons::info, 20, AppColors::primary));
    head->addWidget(
        new TextLine(TextKey("rp.how"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink), 1);
    auto* caret = new IconLabel(AppIcons::caretDown, 18, AppColors::muted);
    head->addWidget(caret);
    auto* toggle = new Pressable(headRow);
    toggle->setObjectName(QStringLiteral("reportNotesToggle"));
    column->addWidget(toggle);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("reportNotesBody"));
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 4, 0, 0);
    lines->setSpacing(6);
    for (const QString& n : notes)
        lines->addWidget(wrappingText(
            new TextLine(QStringLiteral("•  ") + n, AppTextStyles::font(TextRole::message), AppColors::muted), 8));
    body->hide();
    column->addWidget(body);
    // The caret is chosen after the body has been switched, so it shows the new state. Plain
    // pointers are captured because the toggle, the caret and the body belong to the same card and
    // go with it.
    toggle->setOnTap([body, caret] {
        body->setVisible(!body->isVisible());
        caret->setIcon(body->isVisible() ? AppIcons::caretUp : AppIcons::caretDown);
    });
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("reportNotes"));
    return card;
}
