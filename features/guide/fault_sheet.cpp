/*
 * Shows one fault of the guide in a sheet, together with the shop's own note. A stacked layout
 * holds a loading, an error and a content page, and show_ picks one by the controller's phase
 * whenever a load starts or ends. The content is built once, when a fault is first there; from
 * then on the part that changes is the note card, which showNote_ brings up to date when editing,
 * the fault or the language changes. The buttons call the controller and leave the redrawing to
 * its fields, and the form's inputs are built on the controller's own texts.
 */
#include "features/guide/fault_sheet.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/guide/fact.h"
#include "features/guide/guide_icon.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The line limit handed to wrappingText, set far above the length a paragraph of the sheet is
// expected to have.
constexpr int kManyLines = 1000;

// The columns here have a spacing of 0 and gaps of differing heights, so a gap is a widget of its
// own.
QWidget* spacer(int px)
{
    auto* w = new QWidget;
    w->setFixedHeight(px);
    return w;
}

// A weight below 0 stands for the role's own weight. Callers go on with the label that
// wrappingText returns.
TextLine* paragraph(const UiText& text, TextRole role, TvColor color, qreal lineHeight, int weight = -1)
{
    auto* line = new TextLine(text, weight < 0 ? AppTextStyles::font(role) : AppTextStyles::font(role, weight), color);
    line->setLineHeight(lineHeight);
    return wrappingText(line, kManyLines);
}

// A section's heading: 18 above, 8 below, the icon and the service's own text.
QWidget* sectionHeading(TvIcon icon, const QString& text)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("sectionHeading"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 18, 0, 8);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 18, AppColors::primary), 0, Qt::AlignVCenter);
    auto* title = new TextLine(text, AppTextStyles::font(TextRole::titleSmall, QFont::ExtraBold), AppColors::ink);
    // headings() finds the titles by this name, which the notices use for theirs as well.
    title->setObjectName(QStringLiteral("headingText"));
    row->addWidget(title, 1, Qt::AlignVCenter);
    return w;
}

// Bullets, or numbers with a dot, in a 22 pixel column in front of each item.
QWidget* listLines(const QStringList& items, bool numbered)
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(0);
        auto* marker = new TextLine(numbered ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("•"),
                                    AppTextStyles::font(TextRole::bodyMedium, QFont::Bold), AppColors::primary);
        // The fixed width starts the text of each item at the same place, whether its marker reads
        // "1." or "10."; aligned to the top, the marker stays beside the first line of an item
        // that wraps.
        marker->setFixedWidth(22);
        row->addWidget(marker, 0, Qt::AlignTop);
        row->addWidget(paragraph(items.at(i), TextRole::bodyMedium, AppColors::ink, 1.5), 1);
        column->addLayout(row);
    }
    return w;
}

} // namespace

QCoro::Task<> showGuideFault(int id)
{
    auto sheet = showAppSheet(new FaultSheet(id), SheetOptions::draggable(0.9, 0.5, 0.95));
    // Whoever awaits showGuideFault goes on once the sheet's own task has finished.
    co_await sheet;
}

FaultSheet::FaultSheet(int id, QWidget* parent) : QWidget(parent), controller_(id)
{
    setObjectName(QStringLiteral("faultSheet"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    loading_ = new QWidget;
    loading_->setFixedHeight(kLoadingHeight);
    auto* loadingLayout = new QVBoxLayout(loading_);
    loadingLayout->addWidget(new BusySpinner(32, 3, AppColors::primary), 0, Qt::AlignCenter);
    stack_->addWidget(loading_);

    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(24, 24, 24, 24);
    stack_->addWidget(errorHost_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("faultContent"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so its paragraphs wrap to it; with the
    // horizontal bar off there is no scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    stack_->addWidget(scroll_);

    // The page is chosen on this signal rather than on the fault or error field, because load()
    // emits it after it has set them, when phase() gives the final answer.
    connect(controller_.get(), &FaultNoteController::changed, this, [this] { show_(); });
    editingSub_ = controller_->editing.listen([this](const bool&) { showNote_(); });
    // The save button is made along with the note card, so there is none until a fault has loaded.
    savingSub_ = controller_->saving.listen([this](const bool& saving) {
        if (save_)
            save_->setLoading(saving);
    });
    // On the first load this can run before the note card exists; showNote_ then returns at once,
    // and content_ calls it again when the card is there.
    faultSub_ = controller_->fault.listen([this](const std::optional<GuideFault>&) { showNote_(); });
    onLanguageChange(this, [this] { retranslate_(); });
    // Picks the first page from the phase as it is now, without waiting for a signal.
    show_();
}

FaultSheet::~FaultSheet()
{
    // The listeners hold a bare this, so they are cut off before the members they use are
    // destroyed.
    editingSub_.cancel();
    savingSub_.cancel();
    faultSub_.cancel();
}

void FaultSheet::show_()
{
    switch (controller_->phase()) {
    case FaultNoteController::Phase::Loading:
        stack_->setCurrentWidget(loading_);
        return;
    case FaultNoteController::Phase::Failed: {
        // The view of an earlier failure is taken out first, or a second failure would be stacked
        // below it.
        clearLayout(errorLayout_);
        FaultNoteController* c = controller_.get();
        // A retry clears the error and emits changed, which brings control back to show_ and away
        // from this page.
        errorLayout_->addWidget(new ErrorView(c->error.get(), [c] { detached(c->load()); }));
        stack_->setCurrentWidget(errorHost_);
        return;
    }
    case FaultNoteController::Phase::Loaded:
        // Built on the first visit and kept: coming back to this page finds the same widgets, with
        // the scroll position and the form as they were.
        if (!scroll_->widget()) {
            scroll_->setWidget(content_());
            // The scroll area fills its widget; the sheet's own colour shows through instead.
            scroll_->widget()->setAutoFillBackground(false);
        }
        stack_->setCurrentWidget(scroll_);
        return;
    }
}

QWidget* FaultSheet::content_()
{
    // Dereferenced without a test, so this may be called in the Loaded phase only, where a fault
    // is present. f refers to the controller's own copy and must not be kept beyond this method.
    const GuideFault& f = *controller_->fault.get();
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(kSide, 0, kSide, kEnd);
    column->setSpacing(0);

    auto* where = new QHBoxLayout;
    where->setSpacing(6);
    where->addWidget(new IconLabel(guideIcon(f.icon), 16, AppColors::primary), 0, Qt::AlignVCenter);
    auto* whereText = new TextLine(f.device + QStringLiteral(" · ") + f.categoryName,
                                   AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::primary);
    where->addWidget(whereText, 1, Qt::AlignVCenter);
    column->addLayout(where);
    column->addWidget(spacer(4));
    auto* title = paragraph(f.title, TextRole::titleLarge, AppColors::ink, 1.25, QFont::ExtraBold);
    title->setObjectName(QStringLiteral("faultTitle"));
    column->addWidget(title);
    column->addWidget(spacer(8));

    auto* facts = new QWidget;
    facts->setObjectName(QStringLiteral("facts"));
    auto* flow = new FlowLayout(8, 6, facts);
    // The labels come with the fault and not from the interface's texts, so a change of language
    // leaves these chips as they are.
    flow->addWidget(new Fact(AppIcons::gauge, f.labels.difficulty + QStringLiteral(": ") + f.difficultyName));
    // A working time of 0 or less gets no chip. With 45 minutes and the labels "Time" and "min"
    // the chip reads "Time: 45 min".
    if (f.minutes > 0)
        flow->addWidget(new Fact(AppIcons::timer, f.labels.time + QStringLiteral(": ") + QString::number(f.minutes)
                                                      + QLatin1Char(' ') + f.labels.minutes));
    column->addWidget(facts);

    if (!f.summary.isEmpty()) {
        column->addWidget(spacer(10));
        column->addWidget(paragraph(f.summary, TextRole::bodyMedium, AppColors::muted, 1.6));
    }
    // This call sets the note widgets that showNote_ works on, so it has to come before the
    // showNote_ at the end.
    column->addWidget(noteCard_());

    // The warning and the tips share this box. It is appended to the column at the moment of the
    // call, so the place of the call decides where the box stands in the sheet.
    const auto notice = [column](const QString& title, const QString& text, TvIcon icon, TvColor color) {
        column->addWidget(spacer(14));
        auto* box = new TintedBox(color, 0.10, 16);
        box->setObjectName(QStringLiteral("notice"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(new IconLabel(icon, 22, color), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* heading = new TextLine(title, AppTextStyles::font(TextRole::bodyMedium, QFont::ExtraBold), color);
        heading->setObjectName(QStringLiteral("headingText"));
        texts->addWidget(heading);
        texts->addWidget(paragraph(text, TextRole::bodyMedium, AppColors::ink, 1.5));
        row->addLayout(texts, 1);
        column->addWidget(box);
    };

    if (!f.symptoms.isEmpty()) {
        column->addWidget(sectionHeading(AppIcons::warningCircle, f.labels.symptoms));
        column->addWidget(listLines(f.symptoms, false));
    }
    if (!f.causes.isEmpty()) {
        column->addWidget(sectionHeading(AppIcons::magnifyingGlass, f.labels.causes));
        column->addWidget(listLines(f.causes, true));
    }
    if (!f.warning.isEmpty())
        notice(f.labels.warning, f.warning, AppIcons::warning, AppColors::warning);
    if (!f.steps.isEmpty()) {
        column->addWidget(sectionHeading(AppIcons::listNumbers, f.labels.steps));
        // Steps get a card each in place of listLines; the badge counts from 1, so the step at
        // index 0 shows "1".
        for (int i = 0; i < f.steps.size(); ++i) {
            auto* card = new TintedBox(AppColors::page, 1.0, 16, std::pair{AppColors::border, 1.0});
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(10, 10, 10, 10);
            row->setSpacing(10);
            auto* number = new TintedBox(AppColors::primary, 1.0, 8);
            number->setFixedSize(26, 26);
            auto* numberLayout = new QVBoxLayout(number);
            numberLayout->setContentsMargins(0, 0, 0, 0);
            auto* digits = new TextLine(QString::number(i + 1), AppTextStyles::font(TextRole::detail, QFont::ExtraBold),
                                        AppColors::white);
            digits->setAlignment(Qt::AlignCenter);
            numberLayout->addWidget(digits, 0, Qt::AlignCenter);
            row->addWidget(number, 0, Qt::AlignTop);
            row->addWidget(paragraph(f.steps.at(i), TextRole::bodyMedium, AppColors::ink, 1.5), 1);
            column->addWidget(card);
            column->addWidget(spacer(6));
        }
    }
    if (!f.parts.isEmpty()) {
        column->addWidget(sectionHeading(AppIcons::toolbox, f.labels.parts));
        column->addWidget(listLines(f.parts, false));
    }
    if (!f.tips.isEmpty())
        notice(f.labels.tips, f.tips, AppIcons::lightbulb, AppColors::success);
    if (!f.url.isEmpty()) {
        column->addWidget(spacer(18));
        auto* open = new TextButton(TextKey("guide.public"), AppColors::primary);
        open->setObjectName(QStringLiteral("publicPage"));
        open->setGlyph(AppIcons::arrowUpRight);
        // Copied for the handler: the click comes long after content_ has returned, when the
        // reference f is gone.
        const QString url = f.url;
        connect(open, &QAbstractButton::clicked, this, [url] { detached(Launch::url(url)); });
        // Leading follows the layout direction, so the link stands at the right in a right-to-left
        // language.
        column->addWidget(open, 0, Qt::AlignLeading);
    }
    // The scroll area stretches its widget to the viewport; this takes up the spare height, so
    // short content stays at the top.
    column->addStretch(1);
    // The card has been built with its view and its form both in place. This first run hides one
    // of them and fills the other.
    showNote_();
    return w;
}

// Builds the header, the view of the saved note and the form in one tinted card. It sets up
// widgets without deciding which of them show; that is left to showNote_.
QWidget* FaultSheet::noteCard_()
{
    auto* host = new QWidget;
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 14, 0, 0);
    auto* card = new TintedBox(AppColors::primary, 0.06, 16, std::pair{AppColors::primary, 0.30});
    card->setObjectName(QStringLiteral("noteCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new IconLabel(AppIcons::storefront, 18, AppColors::primary), 0, Qt::AlignVCenter);
    header->addWidget(new TextLine(TextKey("guide.my_note"), AppTextStyles::font(TextRole::message, QFont::ExtraBold),
                                   AppColors::ink),
                      1, Qt::AlignVCenter);
    // The text is provisional: showNote_ sets it to edit or add, depending on whether there is a
    // note.
    noteButton_ = new TextButton(TextKey("guide.add_note"), AppColors::primary);
    noteButton_->setObjectName(QStringLiteral("noteButton"));
    connect(noteButton_, &QAbstractButton::clicked, this, [this] { controller_->startEditing(); });
    header->addWidget(noteButton_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    noteView_ = new QWidget;
    noteViewLayout_ = new QVBoxLayout(noteView_);
    noteViewLayout_->setContentsMargins(0, 0, 0, 0);
    noteViewLayout_->setSpacing(0);
    column->addWidget(noteView_);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("noteForm"));
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 6, 0, 0);
    form->setSpacing(8);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(8);
    priceField_ = new AppTextField(controller_->price);
    priceField_->setObjectName(QStringLiteral("price"));
    priceField_->setLabel(TextKey("guide.price"));
    priceField_->setKeyboardType(KeyboardType::decimal);
    // "1.2.3" is not a price: said at the field, never sent to be dropped after "Saved".
    priceField_->setValidator([](const QString& text) -> std::optional<QString> {
        // Trimmed as save() trims it, so the check sees what would be sent. An empty price passes,
        // since a note may go without one, and "12,5" passes because priceOf reads the comma as a
        // point.
        const QString typed = text.trimmed();
        if (typed.isEmpty() || FaultNoteController::priceOf(typed))
            return std::nullopt;
        return tx(QStringLiteral("val.number"));
    });
    // The currency is read once, when the card is built; without a session the suffix is empty.
    const SessionService* session = SessionService::I();
    currency_ = new TextLine(session ? session->currency() : QString(),
                             AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
    priceField_->setSuffix(currency_);
    pair->addWidget(priceField_, 1);
    minutesField_ = new AppTextField(controller_->minutes);
    minutesField_->setObjectName(QStringLiteral("minutes"));
    minutesField_->setLabel(TextKey("guide.time"));
    minutesField_->setKeyboardType(KeyboardType::number);
    pair->addWidget(minutesField_, 1);
    form->addLayout(pair);
    noteField_ = new AppTextField(controller_->note);
    noteField_->setObjectName(QStringLiteral("note"));
    noteField_->setLabel(TextKey("guide.note"));
    noteField_->setMinLines(2);
    noteField_->setMaxLines(5);
    // save() does not look at the length of the note, so kMaxNote is applied here, at the field.
    noteField_->setInputFormatters({limitLength(FaultNoteController::kMaxNote)});
    form->addWidget(noteField_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    save_ = new AppButton(TextKey("guide.save"), [this] {
        // The save starts only when the fields inside form_ pass their validators. It runs
        // detached, and the button follows it through the saving field.
        if (AppTextField::validateAll(form_))
            detached(controller_->save());
    });
    save_->setObjectName(QStringLiteral("saveNote"));
    save_->setSmall(true);
    buttons->addWidget(save_);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::muted);
    cancel->setObjectName(QStringLiteral("cancelNote"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { controller_->cancelEditing(); });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    form->addLayout(buttons);
    column->addWidget(form_);
    return host;
}

// Brings the card in line with the controller: which of the view and the form shows, where the
// keyboard focus goes, and the lines of the saved note. It can run at any time and as often as
// needed, because it rebuilds those lines from nothing.
void FaultSheet::showNote_()
{
    // Before the first load there is neither a card nor a fault to show.
    if (!noteView_ || !controller_->fault.get())
        return;
    FaultNoteController* c = controller_.get();
    const bool editing = c->editing.get();
    const std::optional<GuideNote>& my = c->fault.get()->my;
    // The role is asked for on each run; an account that may not change the note sees it without a
    // button.
    const bool showButton = c->canNote() && !editing;
    noteButton_->setText(TextKey(my ? "guide.edit" : "guide.add_note"));
    // What takes the place of the pressed button or form is shown and given the keyboard before
    // the other is hidden: a hidden focus widget passes the keyboard on down the sheet, and the
    // sheet would scroll after it.
    QWidget* focus = QApplication::focusWidget();
    if (editing) {
        form_->setVisible(true);
        // The focus moves only when it is not in the form yet, so a run in the middle of typing,
        // as after a change of language, leaves the caret in its field.
        if (focus == noteButton_ || !form_->isAncestorOf(focus))
            priceField_->editor()->setFocus(Qt::OtherFocusReason);
        noteButton_->setVisible(showButton);
        noteView_->setVisible(false);
    } else {
        noteView_->setVisible(true);
        noteButton_->setVisible(showButton);
        // The keyboard goes back to the button only if it was in the form that is closing; a focus
        // elsewhere in the sheet is left alone.
        if (showButton && form_->isAncestorOf(focus))
            noteButton_->setFocus(Qt::OtherFocusReason);
        form_->setVisible(false);
    }
    save_->setLoading(c->saving.get());

    // The old lines go in both cases: while editing the hidden view stays empty, and otherwise
    // they are built again below.
    clearLayout(noteViewLayout_);
    if (editing)
        return;
    if (!my) {
        noteViewLayout_->addWidget(spacer(4));
        // Those who may write a note are invited to add one; the others read that there is none.
        auto* hint = paragraph(TextKey(c->canNote() ? "guide.note_hint" : "guide.no_note"), TextRole::footnote,
                               AppColors::muted, 1.4);
        hint->setObjectName(QStringLiteral("noteText"));
        noteViewLayout_->addWidget(hint);
        return;
    }
    noteViewLayout_->addWidget(spacer(6));
    auto* facts = new QWidget;
    auto* flow = new FlowLayout(14, 4, facts);
    const QFont strong = AppTextStyles::font(TextRole::bodyMedium, QFont::Bold);
    // The test asks whether there is a price, not whether it is above 0, so a price of 0 is shown.
    if (my->price) {
        const SessionService* session = SessionService::I();
        // The joined text is fixed in the language of the moment, which is why retranslate_ builds
        // these lines again.
        auto* price = new TextLine(tx(QStringLiteral("guide.price")) + QStringLiteral(": ") + my->priceText()
                                       + QLatin1Char(' ') + (session ? session->currency() : QString()),
                                   strong, AppColors::ink);
        price->setObjectName(QStringLiteral("noteText"));
        flow->addWidget(price);
    }
    if (my->minutes) {
        auto* minutes = new TextLine(tx(QStringLiteral("guide.time")) + QStringLiteral(": ") + my->minutesText(),
                                     strong, AppColors::ink);
        minutes->setObjectName(QStringLiteral("noteText"));
        flow->addWidget(minutes);
    }
    // A note may hold a text alone. The empty row is then deleted here, since it was made without
    // a parent that would do it.
    if (flow->count() > 0)
        noteViewLayout_->addWidget(facts);
    else
        delete facts;
    if (!my->note.isEmpty()) {
        noteViewLayout_->addWidget(spacer(4));
        auto* text = paragraph(my->note, TextRole::bodyMedium, AppColors::ink, 1.5);
        text->setObjectName(QStringLiteral("noteText"));
        noteViewLayout_->addWidget(text);
    }
}

void FaultSheet::retranslate_()
{
    // The note's lines join keys with data.
    showNote_();
}

bool FaultSheet::loadingShown() const
{
    return stack_->currentWidget() == loading_;
}

bool FaultSheet::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}

QStringList FaultSheet::facts() const
{
    // Covers the chips under the title and is empty until the content is built. The price and time
    // of the note are TextLines, not Facts, and do not appear.
    QStringList out;
    for (const Fact* fact : findChildren<Fact*>())
        out << fact->text();
    return out;
}

QStringList FaultSheet::headings() const
{
    // Takes in the section headings and the titles of the notices, which share the name; the title
    // of the note card has no such name and is left out.
    QStringList out;
    for (const TextLine* line : findChildren<TextLine*>(QStringLiteral("headingText")))
        out << line->text();
    return out;
}

TextButton* FaultSheet::publicButton() const
{
    // Null until the content is built, and also for a fault without a url.
    return findChild<TextButton*>(QStringLiteral("publicPage"));
}

QStringList FaultSheet::noteTexts() const
{
    QStringList out;
    // noteView_ is made with the content, so before that there are no texts to give.
    if (!noteView_)
        return out;
    // The hint shown when there is no note bears the same name as the note's own lines, so it is
    // returned here too.
    for (const TextLine* line : noteView_->findChildren<TextLine*>(QStringLiteral("noteText")))
        out << line->text();
    return out;
}
