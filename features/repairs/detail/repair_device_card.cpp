/*
 * Builds the card for one device and its fault from the repair's JSON. The constructor fills a
 * column with the problem box, then passes the same column to the row builder, which reads field
 * after field and calls `addRow_` for those that hold something. The repair itself is not kept, so
 * changed data needs a new card. What this code changes later is the password row: the eye flips
 * `showPass_`, and `setPassShown` swaps the text and the icon together.
 */
#include "features/repairs/detail/repair_device_card.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"
#include "features/repairs/detail/detail_text.h"
#include "features/repairs/widgets/pattern_lock.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// An accessory: semi-bold text in the primary colour on the tint.
QWidget* pill(const QString& text)
{
    auto* box = new TintedBox(AppColors::tint, 1.0, 12);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(new TextLine(text, AppTextStyles::font(TextRole::tag, QFont::DemiBold), AppColors::primary));
    return box;
}

// Makes one pill per array item, in array order. The flow layout moves pills that no longer fit
// onto a further line, with a gap of 6 both ways.
QWidget* accessoryPills(const QList<Json>& extras)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(6, 6, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Json& item : extras)
        flow->addWidget(pill(JsonRead::text(item)));
    return host;
}

// Tells a stored value from an absent one: a missing key, a null and a repair that is no object
// all give false, while 0 or an empty string gives true.
bool present(const Json& repair, const char* key)
{
    return repair.is_object() && repair.contains(key) && !repair[key].is_null();
}

} // namespace

RepairDeviceCard::RepairDeviceCard(const Json& repair, QWidget* parent) : AppCard(nullptr, parent)
{
    setObjectName(QStringLiteral("device"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SectionTitle(TextKey("repair.device_problem"), AppIcons::wrench));
    column->addSpacing(12);
    column->addWidget(buildProblem_(repair));
    buildRows_(column, repair);
    setChild(body);
}

// The two branches leave different traces for `problemText`: the placeholder is kept in
// `problem_`, while a real text is found again by its object name and leaves `problem_` null.
// Renaming the label or setting `problem_` in both branches would break that lookup.
QWidget* RepairDeviceCard::buildProblem_(const Json& repair)
{
    auto* box = new TintedBox(AppColors::surface, 1.0, 14, TintedBox::Outline{AppColors::border, 1.0});
    auto* boxRow = new QVBoxLayout(box);
    boxRow->setContentsMargins(14, 14, 14, 14);
    const QString problem = JsonRead::str(repair, "problem");
    if (problem.isEmpty()) {
        problem_ = new TextLine(TextKey("repair.no_problem"), AppTextStyles::font(TextRole::message), AppColors::faint);
        boxRow->addWidget(problem_);
    } else {
        auto* text = selectableLongText(problem, AppTextStyles::font(TextRole::message, QFont::Normal));
        text->setObjectName(QStringLiteral("problem"));
        boxRow->addWidget(text);
    }
    return box;
}

// The order of the blocks is the order on screen and in `rowKeys_`. A text field that is missing
// or empty adds no row, so a repair with just a serial and notes gives "repair.serial",
// "repair.notes".
void RepairDeviceCard::buildRows_(QVBoxLayout* column, const Json& repair)
{
    auto text = [&](const char* key) { return JsonRead::str(repair, key); };
    if (!text("fault_type").isEmpty())
        addRow_(column, "repair.fault_type",
                selectableText(text("fault_type"), AppTextStyles::font(TextRole::message, QFont::DemiBold), false),
                AppIcons::wrench);
    if (!text("serial").isEmpty())
        addRow_(column, "repair.serial",
                selectableText(text("serial"), AppTextStyles::font(TextRole::message, QFont::Normal), true),
                AppIcons::barcode);
    // Kept as a member because the eye needs the real text long after the repair is out of reach.
    password_ = text("pass");
    if (!password_.isEmpty())
        addRow_(column, "repair.pass", buildPass_(), AppIcons::lock);
    const QString pattern = text("pattern");
    if (!pattern.isEmpty()) {
        auto* view = new PatternView(pattern, kPatternSize);
        view->setObjectName(QStringLiteral("pattern"));
        addRow_(column, "repair.pattern", view, AppIcons::squaresFour);
    }
    // The checks run from left to right and guard the lookups behind them: a repair that is no
    // object, a missing key or a value that is no array all end as an empty list, and so without a
    // row.
    const QList<Json> extras = repair.is_object() && repair.contains("extras_list") && repair["extras_list"].is_array()
                                   ? QList<Json>(repair["extras_list"].begin(), repair["extras_list"].end())
                                   : QList<Json>();
    if (!extras.isEmpty())
        addRow_(column, "repair.extras", accessoryPills(extras), AppIcons::stack);
    if (!text("plate").isEmpty())
        addRow_(column, "repair.plate",
                selectableText(text("plate"), AppTextStyles::font(TextRole::message, QFont::Normal), true),
                AppIcons::truck);
    if (!text("vin").isEmpty())
        addRow_(column, "repair.vin",
                selectableText(text("vin"), AppTextStyles::font(TextRole::message, QFont::Normal), true),
                AppIcons::fileText);
    // Tested by presence and not by value, so a mileage of 0 still gets its row; null or a missing
    // key does not.
    if (present(repair, "mileage")) {
        auto* mileage = new TextLine(Fmt::number(JsonRead::dbl(repair, "mileage")),
                                     AppTextStyles::font(TextRole::message), AppColors::ink);
        ltrAtStart(mileage);
        addRow_(column, "repair.mileage", mileage, AppIcons::gauge);
    }
    if (!text("notes").isEmpty())
        addRow_(column, "repair.notes",
                selectableLongText(text("notes"), AppTextStyles::font(TextRole::message, QFont::DemiBold)),
                AppIcons::note);
}

// The password, hidden until the eye shows it.
QWidget* RepairDeviceCard::buildPass_()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The mask is a fixed string, so its length says nothing about the length of the password.
    pass_ = new TextLine(QString::fromUtf8(kHidden), AppTextStyles::font(TextRole::message, QFont::DemiBold),
                         AppColors::ink);
    ltrAtStart(pass_);
    row->addWidget(pass_, 1);
    eye_ = new GlyphButton(AppIcons::eye, 18, AppColors::muted);
    eye_->setObjectName(QStringLiteral("eye"));
    eye_->setCursor(Qt::PointingHandCursor);
    // Goes through `setPassShown` rather than touching the widgets, so a tap and a call from
    // outside leave the same state.
    connect(eye_, &QAbstractButton::clicked, this, [this] { setPassShown(!showPass_); });
    row->addWidget(eye_);
    return holder;
}

// Adds one line of icon, label and value below what the column already holds. The key serves
// twice, as the label's translation key and as the entry in `rowKeys_`, so the list can't drift
// from the labels shown.
void RepairDeviceCard::addRow_(QVBoxLayout* column, const char* key, QWidget* value, TvIcon icon)
{
    rowKeys_ << QString::fromLatin1(key);
    column->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(new IconLabel(icon, 18, AppColors::faint), 0, Qt::AlignTop);
    row->addSpacing(10);
    auto* label = new TextLine(TextKey(key), AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::muted);
    // One width for the labels of all rows makes the values start at the same place; a longer
    // label wraps, up to 2 lines.
    label->setFixedWidth(kLabelWidth);
    wrappingText(label, 2);
    row->addWidget(label, 0, Qt::AlignTop);
    // A drawing keeps its size at the start of the value column; texts take the column's width.
    const bool fixed = value->maximumWidth() < QWIDGETSIZE_MAX;
    row->addWidget(value, fixed ? 0 : 1, Qt::AlignTop);
    // The stretch takes the rest of the row, so a fixed value isn't moved away from the start.
    if (fixed)
        row->addStretch(1);
    column->addLayout(row);
}

// Returns what the box shows, so without a problem this is the placeholder text and not an empty
// string.
QString RepairDeviceCard::problemText() const
{
    if (problem_)
        return problem_->text();
    const auto* label = findChild<QLabel*>(QStringLiteral("problem"));
    return label ? label->text() : QString();
}

// Gives the text on screen: the mask while hidden, the password once shown, and an empty string
// when the card has no password row.
QString RepairDeviceCard::passText() const
{
    return pass_ ? pass_->text() : QString();
}

// Does nothing on a card without a password, so `showPass_` stays false there. Testing `pass_`
// covers `eye_` too, since `buildPass_` makes both. The flag, the text and the icon are set in one
// go and must stay in step, because the next tap negates the flag.
void RepairDeviceCard::setPassShown(bool shown)
{
    if (!pass_)
        return;
    showPass_ = shown;
    pass_->setText(shown ? password_ : QString::fromUtf8(kHidden));
    eye_->setGlyph(shown ? AppIcons::eyeSlash : AppIcons::eye);
}
