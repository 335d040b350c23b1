/*
 * Builds the label sheet's widgets once and then keeps them in step with the controller. Taps go
 * to the controller, which changes its observable state; the listeners then repaint from that
 * state, so no chip or row decides for itself what it shows. Options drive the chips, while copies
 * and the busy flag together drive the rows and the print and share buttons. The sections must be
 * built before the first repaint, because they fill the widget lists that the repaint walks.
 */
#include "features/parts/labels/label_sheet.h"

#include "features/parts/labels/label_copies_row.h"
#include "features/parts/parts.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSidePad = 20;
constexpr int kChipGap = 8;
constexpr int kSectionGap = 14;

TextLine* heading(const char* key)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink);
}

// A section: its widgets stacked, `gap` apart.
QWidget* stack(const QList<QWidget*>& parts, int gap)
{
    // The host has no parent yet; adding it to the caller's layout gives it one, and its own
    // layout adopts the widgets in the same way.
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    for (QWidget* w : parts)
        column->addWidget(w);
    return host;
}

QWidget* chipFlow(const QList<ChoiceChip*>& chips)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(kChipGap, kChipGap, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (ChoiceChip* chip : chips)
        flow->addWidget(chip);
    return host;
}

} // namespace

LabelSheet::LabelSheet(const QList<Json>& parts, const Json& labelSettings, QWidget* parent)
    : QWidget(parent), controller_(parts, labelSettings)
{
    setObjectName(QStringLiteral("labelSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kSidePad, 4, kSidePad, 8);
    column->setSpacing(kSectionGap);
    column->addWidget(title_());
    column->addWidget(paperSection_());
    column->addWidget(lineSection_());
    column->addWidget(copiesSection_());
    // Takes up spare height below the last section, so the sections stay together at the top when
    // the sheet is taller than they are.
    column->addStretch(1);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("labelSheetScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(body_);
    // The scroll area fills its widget by default; the sheet's surface must show through.
    body_->setAutoFillBackground(false);
    outer->addWidget(scroll_, 1);
    footer_ = actions_();
    outer->addWidget(footer_);

    // Busy shares the repaint of the copies because print and share depend on both the total and
    // the busy flag.
    optionsSub_ = controller_->options.listen([this](const LabelOptions&) { showOptions_(); });
    copiesSub_ = controller_->copies.listen([this](const QHash<qint64, int>&) { showCopies_(); });
    busySub_ = controller_->busy.listen([this](bool) { showCopies_(); });
    // The first paint, made by hand from the starting state: the chips have no selection and the
    // rows no number before it.
    showOptions_();
    showCopies_();
}

LabelSheet::~LabelSheet()
{
    // The listeners capture this sheet and touch its child widgets. They are cancelled before the
    // members and the children are destroyed, so a late change of state cannot reach a widget that
    // is gone.
    optionsSub_.cancel();
    copiesSub_.cancel();
    busySub_.cancel();
}

QWidget* LabelSheet::title_()
{
    auto* title =
        new TextLine(TextKey("labels.title"), AppTextStyles::font(TextRole::heading, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("labelSheetTitle"));
    return title;
}

QWidget* LabelSheet::paperSection_()
{
    for (const LabelPaper& paper : LabelPaper::all()) {
        auto* chip = new ChoiceChip(paper.name(), ChoiceChip::Kind::choice);
        // The key doubles as the object name, and showOptions_ compares that name with the chosen
        // paper. Renaming a chip would break its highlight.
        chip->setObjectName(paper.key);
        connect(chip, &ChoiceChip::tapped, this, [this, key = paper.key] { controller_->choosePaper(key); });
        papers_.append(chip);
    }
    return stack({heading("labels.paper"), chipFlow(papers_)}, 10);
}

QWidget* LabelSheet::lineSection_()
{
    for (const LabelOptions::Line line : LabelOptions::lines()) {
        const QString key = LabelOptions::key(line);
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("labels.") + key), ChoiceChip::Kind::filter);
        chip->setObjectName(key);
        // The current value is read at the moment of the tap, not when the chip is built, so
        // repeated taps keep flipping the switch.
        connect(chip, &ChoiceChip::tapped, this,
                [this, line] { controller_->setShows(line, !controller_->options.get().shows(line)); });
        lines_.append(chip);
    }
    return chipFlow(lines_);
}

QWidget* LabelSheet::copiesSection_()
{
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(heading("labels.copies"), 1, Qt::AlignVCenter);
    matchStock_ = new TextButton(TextKey("labels.as_stock"), AppColors::primary);
    matchStock_->setObjectName(QStringLiteral("labelMatchStock"));
    connect(matchStock_, &QAbstractButton::clicked, this, [this] { controller_->matchStock(); });
    headRow->addWidget(matchStock_, 0, Qt::AlignVCenter);

    QList<QWidget*> parts{head};
    for (const PartRecord& part : controller_->parts()) {
        // The row is tied to the part's id rather than to its place in the list. Rows with the
        // same id step the same count, and both show the result.
        auto* row = new LabelCopiesRow(part, [this, id = part.id](int by) { controller_->step(id, by); });
        rows_.append(row);
        parts.append(row);
    }
    return stack(parts, 4);
}

QWidget* LabelSheet::actions_()
{
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("labelSheetActions"));
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(kSidePad, 8, kSidePad, 12);
    column->setSpacing(8);
    print_ = new AppButton(TextKey("labels.print"));
    print_->setObjectName(QStringLiteral("labelPrint"));
    print_->setExpand(true);
    column->addWidget(print_);
    share_ = new AppButton(TextKey("labels.share"));
    share_->setObjectName(QStringLiteral("labelShare"));
    share_->setKind(BtnKind::ghost);
    share_->setExpand(true);
    column->addWidget(share_);
    close_ = new TextButton(TextKey("common.close"), AppColors::muted);
    close_->setObjectName(QStringLiteral("labelClose"));
    // Closes the overlay that holds the sheet. Print and share have no actions yet at this point;
    // showCopies_ sets them, since they depend on the total.
    connect(close_, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this); });
    column->addWidget(close_, 0, Qt::AlignHCenter);
    return host;
}

void LabelSheet::showOptions_()
{
    const LabelOptions& o = controller_->options.get();
    for (ChoiceChip* chip : papers_)
        chip->setSelected(chip->objectName() == o.paper);
    const QList<LabelOptions::Line>& lines = LabelOptions::lines();
    // Chips and lines are paired by index, which holds because lineSection_ appended the chips
    // while walking this same list.
    for (qsizetype i = 0; i < lines_.size(); ++i)
        lines_[i]->setSelected(o.shows(lines[i]));
}

void LabelSheet::showCopies_()
{
    // Every row is refreshed on any change, since one action such as matching the stock can alter
    // all the counts at once.
    for (LabelCopiesRow* row : rows_)
        row->setCount(controller_->copiesOf(row->partId()), LabelSheetController::kMaxCopies);
    const int total = controller_->total();
    const bool busy = controller_->busy.get();
    // The total follows the translated word in brackets: three parts at their starting count of 1
    // show " (3)".
    print_->setLabel(UiText(TextKey("labels.print")) + UiText(QStringLiteral(" (%1)").arg(total)));
    print_->setLoading(busy);
    // Print keeps its action while busy and shows the loading state instead; a second press does
    // nothing because the controller's run returns when it is already busy. Share has no loading
    // state here, so its action is taken away while busy.
    print_->setOnPressed(total > 0 ? std::function<void()>([this] { controller_->run(false); })
                                   : std::function<void()>());
    share_->setOnPressed(total > 0 && !busy ? std::function<void()>([this] { controller_->run(true); })
                                            : std::function<void()>());
}

int LabelSheet::heightForWidth(int width) const
{
    // A layout with nothing that wraps has no height for a width, only its hint.
    const auto heightOf = [width](const QLayout* layout) {
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    };
    // Adds up the inner layouts instead of asking the scroll area, whose own size hint Qt caps.
    // This way the sheet can ask for the full height of its content, and a narrower width that
    // wraps the chips onto more lines gives a taller result.
    return heightOf(body_->layout()) + heightOf(footer_->layout());
}

QSize LabelSheet::sizeHint() const
{
    return QSize(body_->sizeHint().width(), heightForWidth(body_->sizeHint().width()));
}

// The arguments are taken by value because this is a coroutine: it suspends while the sheet is
// open, and a reference could outlive the caller's object.
QCoro::Task<> showLabelSheet(QList<Json> parts, Json labelSettings)
{
    co_await showAppSheet<bool>(new LabelSheet(parts, labelSettings), SheetOptions::fit(LabelSheet::kMaxHeight));
}
