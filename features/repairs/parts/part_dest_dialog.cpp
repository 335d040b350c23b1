/*
 * Asks where a part taken off a repair goes and gives back the choice. askPartDestination()
 * fetches the options, then shows the dialog, which keeps its state in choice_. A click changes
 * choice_, then rebuild_() makes the rows and chips anew from it, and replace_() has the overlay
 * lay the dialog out again, since its height may have changed. confirm() closes with the
 * destination that choice_ gives, or stays open with a notice when it gives none.
 */
#include "features/repairs/parts/part_dest_dialog.h"

#include "core/format/fmt.h"
#include "core/state/notices.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "features/repairs/parts/repair_parts_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPadH = 22;
constexpr int kPadTop = 22;
constexpr int kPadBottom = 16;
constexpr int kGap = 14;

struct DestText {
    const char* dest;
    const char* title;
    const char* hint;
};
// Rows appear in this order, whatever the order of the offered list. dest is the code handed to
// choice_; title and hint are translation keys.
constexpr DestText kDests[] = {
    {"stock", "repair.dest_stock", "repair.dest_stock_hint"},
    {"damaged", "repair.dest_damaged", "repair.dest_damaged_hint"},
    {"supplier", "repair.dest_supplier", "repair.dest_supplier_hint"},
};

// A choice chip: a pill, filled in the primary colour when selected.
class SupplierChip : public QAbstractButton {
public:
    static constexpr int kHeight = 34;
    static constexpr int kPad = 14;

    SupplierChip(const UiText& label, bool selected, QWidget* parent = nullptr)
        : QAbstractButton(parent), label_(label), selected_(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the chip as the pointer enters or leaves, which the underMouse() test
        // in paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
        setText(label_.text());
    }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override
    {
        // A text 60.3 wide gives 28 + 60.3, rounded up to 89, so that the last letter is not cut.
        const QFontMetricsF fm(font_());
        return QSize(int(std::ceil(2 * kPad + fm.horizontalAdvance(text()))), kHeight);
    }

protected:
    static QFont font_() { return AppTextStyles::font(TextRole::detail, QFont::DemiBold); }
    void changeEvent(QEvent* event) override
    {
        // text() holds a finished translation, so it is taken anew from label_ and the width
        // follows.
        if (event->type() == QEvent::LanguageChange) {
            setText(label_.text());
            updateGeometry();
        }
        QAbstractButton::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1-pixel border inside the widget and on whole pixels. At
        // a height of 34 the box is 33 high and the radius 16.5, a half circle at each end.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = selected_ ? AppColors::primary.color() : AppColors::card.color();
        if (!selected_ && (underMouse() || isDown() || hasFocus()))
            fill = AppColors::surface.color();
        p.setPen(QPen(selected_ ? AppColors::primary.color() : AppColors::border.color(), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(font_());
        p.setPen(selected_ ? AppColors::white.color() : AppColors::ink.color());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    UiText label_;
    bool selected_;
};

UiText partLine(const PartReturnOptions& o)
{
    UiText line(o.partName);
    // A quantity of 3 adds " ×3"; a single part shows its name alone.
    if (o.partQty >= 2)
        line += UiText(QStringLiteral(" ×") + QString::number(o.partQty));
    return line;
}

QHBoxLayout* partRow(const PartReturnOptions& options)
{
    auto* part = new QHBoxLayout;
    auto* name = new TextLine(partLine(options), AppTextStyles::font(TextRole::smallTitle), AppColors::ink);
    name->setObjectName(QStringLiteral("partDestName"));
    name->setMaxLines(2);
    part->addWidget(name, 1);
    auto* cost = new TextLine(Fmt::money(options.partCost, options.currency), AppTextStyles::font(TextRole::detail),
                              AppColors::muted);
    cost->setObjectName(QStringLiteral("partDestCost"));
    // Stays level with the first line when the name wraps to two.
    part->addWidget(cost, 0, Qt::AlignTop);
    return part;
}

} // namespace

PartDestDialog::PartDestDialog(const PartReturnOptions& options, QWidget* parent) : QWidget(parent), choice_(options)
{
    setObjectName(QStringLiteral("partDestDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kPadH, kPadTop, kPadH, kPadBottom);
    outer->setSpacing(kGap);
    title_ = new TextLine(TextKey("repair.dest_title"), AppTextStyles::font(TextRole::titleMedium), AppColors::ink);
    outer->addWidget(title_);
    outer->addWidget(buildContent_(options), 1);
    outer->addWidget(buildButtons_());
    // Comes last because it fills choices_, which buildContent_() makes.
    rebuild_();
}

// The part, the destinations and the note, scrolling between the title and the buttons.
QWidget* PartDestDialog::buildContent_(const PartReturnOptions& options)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content_ = content;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addLayout(partRow(options));

    // A layout of its own, so that rebuild_() can clear the choices and leave the part and the
    // note, with its typed text, in place.
    choices_ = new QVBoxLayout;
    choices_->setSpacing(8);
    col->addLayout(choices_);

    // On the heap because the field needs it after this method ends. destroyed is emitted from
    // QObject's destructor, after AppTextField's own has run, so the field does not outlive its
    // text.
    auto* noteText = new Obs<QString>();
    note_ = new AppTextField(*noteText);
    // The text lives as long as its field.
    connect(note_, &QObject::destroyed, [noteText] { delete noteText; });
    note_->setObjectName(QStringLiteral("partDestNote"));
    note_->setLabel(TextKey("repair.dest_note"));
    note_->setHint(TextKey("repair.dest_note_ph"));
    note_->setInputFormatters({limitLength(kNoteMax)});
    col->addWidget(note_);
    col->addStretch(1);
    // setWidget() turns on the content's auto-fill, so it has to come before the calls that switch
    // it off.
    scroll->setWidget(content);
    // The dialog's card shows through.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* PartDestDialog::buildButtons_()
{
    buttons_ = new QWidget;
    auto* buttons = new QHBoxLayout(buttons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::muted);
    cancel->setObjectName(QStringLiteral("partDestCancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this); });
    buttons->addWidget(cancel);
    auto* ok = new AppButton(TextKey("common.confirm"), [this] { confirm(); });
    ok->setObjectName(QStringLiteral("partDestConfirm"));
    ok->setSmall(true);
    buttons->addWidget(ok);
    return buttons_;
}

QSize PartDestDialog::sizeHint() const
{
    return QSize(kWidth, heightForWidth(kWidth));
}

// Adds up what the layout stacks: 22 + 14 + 14 + 16 make 66 pixels on top of the title, content
// and buttons, and a width of 400 leaves 356 for each of them. The content is measured itself, not
// its scroll area, whose own size hint Qt caps.
int PartDestDialog::heightForWidth(int width) const
{
    const int inner = std::max(0, width - 2 * kPadH);
    const auto tall = [inner](const QWidget* w) {
        return w->hasHeightForWidth() ? w->heightForWidth(inner) : w->sizeHint().height();
    };
    const int content = content_->layout()->hasHeightForWidth() ? content_->layout()->heightForWidth(inner)
                                                                : content_->sizeHint().height();
    return kPadTop + tall(title_) + kGap + content + kGap + tall(buttons_) + kPadBottom;
}

// The timer is bound to this, so it does not fire into a dialog deleted before the next turn.
void PartDestDialog::replace_()
{
    // New rows show on the next turn of the event loop; until then the layout leaves them out.
    QTimer::singleShot(0, this, [this] { replaceNow_(); });
}

// Finds the nearest OverlayLayer above by class name and sends it a resize event with its size
// unchanged, to have it place the dialog anew. sendEvent() handles the event before it returns, so
// one on the stack will do. Without such a parent only updateGeometry() takes effect.
void PartDestDialog::replaceNow_()
{
    updateGeometry();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("OverlayLayer")) {
            QResizeEvent again(w->size(), w->size());
            QCoreApplication::sendEvent(w, &again);
            return;
        }
    }
}

void PartDestDialog::choose(const QString& dest)
{
    choice_.setDest(dest);
    rebuild_();
    replace_();
}

// The rebuild is what moves the highlight, because a chip's selected_ is set only when the chip is
// made.
void PartDestDialog::chooseSupplier(int id)
{
    choice_.setSupplier(id);
    rebuild_();
    replace_();
}

void PartDestDialog::confirm()
{
    const std::optional<PartDestination> d = choice_.confirm(note_->text());
    // The dialog stays open with what was chosen and typed, so the user can pick a supplier and
    // confirm again.
    if (!d) {
        Notices::error(tx(QStringLiteral("repair.dest_pick_supplier")));
        return;
    }
    AppOverlay::close(this, *d);
}

// Makes the rows from choice_ each time instead of changing them, so what is shown matches what
// confirm() reads. The supplier part follows only while "supplier" is the chosen destination.
void PartDestDialog::rebuild_()
{
    clearLayout(choices_);
    const QStringList offered = choice_.offered();
    for (const DestText& t : kDests) {
        const QString dest = QString::fromLatin1(t.dest);
        if (!offered.contains(dest))
            continue;
        auto* row = new ChoiceRow(TextKey(t.title), choice_.dest() == dest, [this, dest] { choose(dest); });
        row->setObjectName(QStringLiteral("partDest_") + dest);
        row->setSubtitle(TextKey(t.hint));
        choices_->addWidget(row);
    }
    if (choice_.dest() != QLatin1String("supplier"))
        return;
    const PartReturnOptions& o = choice_.options();
    if (o.suppliers.isEmpty()) {
        auto* none =
            new TextLine(TextKey("repair.dest_no_suppliers"), AppTextStyles::font(TextRole::note), AppColors::danger);
        none->setObjectName(QStringLiteral("partDestNoSuppliers"));
        choices_->addWidget(none);
        return;
    }
    choices_->addWidget(
        new TextLine(TextKey("repair.dest_pick_supplier"), AppTextStyles::font(TextRole::note), AppColors::muted));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PartSupplier& s : o.suppliers) {
        UiText label(s.name);
        // The suggested supplier is only labelled; the filled chip is the one that choice_ holds.
        if (o.suggested && *o.suggested == s.id)
            label += UiText(QStringLiteral(" · ")) + UiText(TextKey("repair.dest_last_bought"));
        auto* chip = new SupplierChip(label, choice_.supplier() == s.id);
        chip->setObjectName(QStringLiteral("partDestSupplier_") + QString::number(s.id));
        const int id = s.id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] { chooseSupplier(id); });
        flow->addWidget(chip);
    }
    choices_->addWidget(chips);
}

// Gives none, without showing a dialog, for a null controller or when no options come back. The
// dialog is built from the options, so it has to wait for them; parts is not used after that wait.
QCoro::Task<std::optional<PartDestination>> askPartDestination(RepairPartsController* parts, BookedPart line)
{
    if (!parts)
        co_return std::nullopt;
    const std::optional<PartReturnOptions> options = co_await parts->removeOptions(line.rpId);
    if (!options)
        co_return std::nullopt;
    co_return co_await showAppDialog<PartDestination>(new PartDestDialog(*options));
}
