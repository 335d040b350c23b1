/*
 * Offers a list of JSON items as chips and, for long lists, a search sheet. A tapped chip emits
 * picked at once; the chip for the rest opens ChipSearchSheet, whose rows close the sheet with a
 * Json value. openSearch_ waits for that value and turns it into picked or addRequested, so the
 * owner hears the same two signals from either path. The "__add" key is the agreement between
 * sheet and chips that tells a new name from an existing item.
 */
#include "features/repairs/form/chip_choice.h"

#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 8;
constexpr double kSheetShare = 0.75;

QString nameOf(const Json& item, const char* key)
{
    return JsonRead::str(item, key);
}

} // namespace

// Up to 14 items come back unchanged. Of 20 items with the chosen one at index 16, the result is
// that item and then the first 13, 14 in all; with it at index 5, or with an id that is not in the
// list, just the first 13.
QList<Json> ChipChoice::shownItems(const QList<Json>& items, const char* idKey, std::optional<int> selectedId)
{
    if (items.size() <= kAllShownUpTo)
        return items;
    QList<Json> shown = items.mid(0, kShownOfMore);
    if (selectedId) {
        bool inShown = false;
        for (const Json& i : shown)
            inShown = inShown || JsonRead::intv(i, idKey) == *selectedId;
        if (!inShown)
            for (const Json& i : items)
                if (JsonRead::intv(i, idKey) == *selectedId) {
                    shown.prepend(i);
                    break;
                }
    }
    return shown;
}

ChipChoice::ChipChoice(QList<Json> items, Spec spec, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), spec_(std::move(spec))
{
    auto* flow = new FlowLayout(kGap, kGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    const QList<Json> shown = shownItems(items_, spec_.idKey, spec_.selectedId);
    for (const Json& item : shown) {
        auto* chip = new ChoiceChip(UiText(nameOf(item, spec_.nameKey)), ChoiceChip::Kind::choice, this);
        chip->setSelected(spec_.selectedId && JsonRead::intv(item, spec_.idKey) == *spec_.selectedId);
        // The item is captured by value, since the shown list is gone once the constructor
        // returns.
        connect(chip, &ChoiceChip::tapped, this, [this, item] { Q_EMIT picked(item); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    if (items_.size() > kAllShownUpTo) {
        // Counts the items without a chip: 20 items give 7, or 6 when the chosen one was put in
        // front. It is at least 1 here, as 15 items leave at most 14 shown.
        const int rest = int(items_.size() - shown.size());
        more_ = new ChoiceChip(TextKey("repair_form.more_n", {{QStringLiteral("n"), QString::number(rest)}}),
                               ChoiceChip::Kind::choice, this);
        more_->setIcon(AppIcons::magnifyingGlass);
        more_->setHaptic(false);
        connect(more_, &ChoiceChip::tapped, this, [this] { openSearch_(); });
        flow->addWidget(more_);
    }
    if (spec_.addLabel) {
        add_ = new ChoiceChip(*spec_.addLabel, ChoiceChip::Kind::add, this);
        connect(add_, &ChoiceChip::tapped, this, [this] { Q_EMIT addRequested(QString()); });
        flow->addWidget(add_);
    }
}

void ChipChoice::openSearch_()
{
    auto* sheet = new ChipSearchSheet(spec_.label, items_, spec_.nameKey, spec_.addLabel.has_value());
    // The lambda captures nothing and takes its data as parameters on purpose. Parameters are
    // copied into the coroutine's frame, while captures would die with the lambda object, before
    // the sheet is closed.
    detached([](QPointer<ChipChoice> self, ChipSearchSheet* sheet) -> QCoro::Task<> {
        const std::optional<Json> result = co_await showAppSheet<Json>(sheet, SheetOptions::fixed(kSheetShare));
        // The chips may have been destroyed while the sheet was open, which clears the QPointer;
        // no result means nothing was chosen.
        if (!self || !result)
            co_return;
        if (result->is_object() && result->contains("__add"))
            Q_EMIT self->addRequested(JsonRead::str(*result, "__add"));
        else
            Q_EMIT self->picked(*result);
    }(this, sheet));
}

namespace {

// One row of the search sheet: an optional icon and a text; a tap closes the sheet with `value`.
Pressable* sheetRow(QWidget* owner, const UiText& text, TvIcon icon, TvColor color, Json value)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(8, 12, 8, 12);
    line->setSpacing(10);
    if (!icon.isNull())
        line->addWidget(new IconLabel(icon, 18, color, content));
    auto* label = new TextLine(text, AppTextStyles::font(TextRole::message, QFont::DemiBold), color, content);
    line->addWidget(label, 1);
    auto* row = new Pressable(content, owner);
    row->setCursor(Qt::PointingHandCursor);
    row->setScale(Pressable::kCardScale);
    // The value passed here is what showAppSheet returns to openSearch_.
    row->setOnTap([row, value] { AppOverlay::close(row, value); });
    return row;
}

} // namespace

ChipSearchSheet::ChipSearchSheet(const UiText& title, QList<Json> items, const char* nameKey, bool canAdd,
                                 QWidget* parent)
    : QWidget(parent), items_(std::move(items)), nameKey_(nameKey), canAdd_(canAdd)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(12);
    column->addWidget(
        new TextLine(title, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink, this));
    auto* field = new SearchField(text_, this);
    field->setHint(TextKey("common.search"));
    field_ = field;
    column->addWidget(field);
    connect(field, &SearchField::changed, this, [this](const QString& t) { refill_(t); });

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);
    // The first fill lists all items. It must follow the creation of list_ and its layout, which
    // refill_ uses.
    refill_(QString());
    // Focus waits for the next turn of the event loop, after the constructor has returned, and the
    // editor may be gone by then.
    QTimer::singleShot(0, field->editor(), [e = QPointer<QLineEdit>(field->editor())] {
        if (e)
            e->setFocus();
    });
}

QWidget* ChipSearchSheet::searchEditor() const
{
    // The cast holds because the constructor stores a SearchField in field_.
    return static_cast<SearchField*>(field_)->editor();
}

void ChipSearchSheet::refill_(const QString& text)
{
    query_ = text.trimmed();
    auto* rows = static_cast<QVBoxLayout*>(list_->layout());
    clearLayout(rows);
    rows_.clear();
    addRow_ = nullptr;
    const QString q = query_.toLower();
    bool exact = false;
    for (const Json& item : items_) {
        const QString name = nameOf(item, nameKey_);
        // Tested before the filter and without regard to case or outer spaces. With an item
        // "Alpha", typing "alph" shows it and an add row, while " ALPHA " shows it alone, so a
        // name that exists is not offered as new.
        exact = exact || name.trimmed().toLower() == q;
        if (!q.isEmpty() && !name.toLower().contains(q))
            continue;
        QWidget* row = sheetRow(list_, UiText(name), {}, AppColors::ink, item);
        rows->addWidget(row);
        rows_.append(row);
    }
    if (canAdd_ && !query_.isEmpty() && !exact) {
        Json add = Json::object();
        add["__add"] = query_.toStdString();
        // The name is isolated for the label, so its writing direction does not disturb the text
        // around it; the JSON value carries the plain query in the case typed.
        addRow_ = sheetRow(list_, TextKey("repair_form.qa_add_named", {{QStringLiteral("n"), isolated(query_)}}),
                           AppIcons::plusBold, AppColors::primary, add);
        rows->addWidget(addRow_);
        rows_.append(addRow_);
    }
    // Keeps a short list at the top; it is added on each refill because the layout was cleared
    // above.
    rows->addStretch(1);
}
