/*
 * Draws a row with an icon, a title and a switch for each key of the sections, in cards above a
 * save bar. The controller holds the state: a moved switch calls `setField`, and the listener on
 * the record brings the result back into the widgets. Changes of the record or the error go
 * through `show_`, which builds the rows once and relabels them later; changes of dirty or saving
 * need just `sync_`. Rows are kept by key, which is how both passes find them.
 */
#include "features/settings/repair_form/fields_settings_page.h"

#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/save_bar.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 8;
constexpr int kSkeletonHeight = 56;
constexpr int kIconSize = 22;

const QString kStatusPrefix = QStringLiteral("st_");

} // namespace

TvIcon FieldsSettingsPage::iconOf(const QString& key)
{
    // A status key carries its status after the prefix: st_done looks up the icon of done. Other
    // keys are looked up in the table below, and one not listed there gets the car.
    if (key.startsWith(kStatusPrefix))
        return AppIcons::status(key.mid(kStatusPrefix.size()));
    static const QHash<QString, TvIcon> byKey{
        {QStringLiteral("pass"), AppIcons::key},           {QStringLiteral("pattern"), AppIcons::dotsNine},
        {QStringLiteral("serial"), AppIcons::barcode},     {QStringLiteral("extras"), AppIcons::plugs},
        {QStringLiteral("notes"), AppIcons::notepad},      {QStringLiteral("fault_type"), AppIcons::tag},
        {QStringLiteral("technician"), AppIcons::toolbox}, {QStringLiteral("photo"), AppIcons::camera},
    };
    return byKey.value(key, AppIcons::car);
}

TvColor FieldsSettingsPage::iconColorOf(const QString& key, bool on)
{
    // Off comes first, so a status shows its own colour only while it is on.
    if (!on)
        return AppColors::faint;
    return key.startsWith(kStatusPrefix) ? AppColors::status(key.mid(kStatusPrefix.size())) : AppColors::primary;
}

FieldsSettingsPage::FieldsSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.fields"), nullptr, parent)
{
    setObjectName(QStringLiteral("fieldsSettingsPage"));
    setSubtitle(TextKey("set.fields_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);

    content_ = new QWidget;
    // `show_` adds the rows through content_->layout(), so the layout has to exist before the
    // first record is shown.
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, content_);
    setBody(stack_);

    FieldsSettingsController* c = controller_.get();
    settingsSub_ = c->settings.listen([this](const std::optional<FieldSettings>&) { show_(); });
    errorSub_ = c->error.listen([this](const std::exception_ptr&) { show_(); });
    dirtySub_ = c->dirty.listen([this](const bool&) { sync_(); });
    savingSub_ = c->saving.listen([this](const bool&) { sync_(); });
    show_();
}

FieldsSettingsPage::~FieldsSettingsPage()
{
    // The listeners capture this page and use its widgets, so they are cut off before either is
    // destroyed.
    settingsSub_.cancel();
    errorSub_.cancel();
    dirtySub_.cancel();
    savingSub_.cancel();
}

void FieldsSettingsPage::show_()
{
    FieldsSettingsController* c = controller_.get();
    const std::optional<FieldSettings>& settings = c->settings.get();
    // Only a missing record leads to the waiting views. Once one is held, a failed reload still
    // arrives here through the error listener, but just refreshes the rows already there.
    if (!settings) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    // The switch map is laid out once; after that the switches move and a new language's read
    // brings the labels in it.
    if (!built_) {
        built_ = true;
        content_->layout()->addWidget(sections_(*settings));
        // This sets save_, so it has to come before the `sync_` below, which gives the button its
        // state.
        setBottom(saveBar_());
        stack_->showContent();
    } else {
        relabel_(*settings);
    }
    sync_();
}

// Appends to headings_ and sectionKeys_ without clearing them, so it must run just once; built_
// sees to that.
QWidget* FieldsSettingsPage::sections_(const FieldSettings& settings)
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < settings.sections.size(); ++i) {
        const FieldSection& section = settings.sections.at(i);
        // The first section gets no heading, even when it has a label, so headings_ runs one
        // behind the sections: three sections leave two headings, and headings_[0] belongs to
        // section 1.
        if (i > 0) {
            column->addSpacing(kSectionGap);
            auto* heading =
                new TextLine(section.label, AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold), AppColors::ink);
            heading->setObjectName(QStringLiteral("fieldsHeading"));
            heading->setMaxLines(2);
            headings_ << heading;
            column->addWidget(heading);
            column->addSpacing(8);
        }
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int r = 0; r < section.keys.size(); ++r)
            rows->addWidget(row_(settings, section.keys.at(r), r));
        auto* card = new AppCard(inner);
        card->setPadding(QMargins(16, 6, 16, 6));
        column->addWidget(card);
        sectionKeys_ << section.keys;
    }
    column->addStretch(1);
    return w;
}

void FieldsSettingsPage::relabel_(const FieldSettings& settings)
{
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
        it->title->setText(settings.title(it.key()));
    // The + 1 skips the first section, which has no heading. Both bounds are needed, since a later
    // answer may have more or fewer sections than the page was built from; the cards themselves do
    // not follow it.
    for (qsizetype i = 0; i < headings_.size() && i + 1 < settings.sections.size(); ++i)
        headings_.at(i)->setText(settings.sections.at(i + 1).label);
}

QWidget* FieldsSettingsPage::row_(const FieldSettings& settings, const QString& key, int index)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("field.") + key);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    const bool on = settings.isOn(key);
    Row row;
    row.icon = new IconLabel(iconOf(key), kIconSize, iconColorOf(key, on));
    line->addWidget(row.icon, 0, Qt::AlignVCenter);
    row.title =
        new TextLine(settings.title(key), AppTextStyles::font(TextRole::rowTitle, QFont::DemiBold), AppColors::ink);
    row.title->setMaxLines(2);
    line->addWidget(row.title, 1, Qt::AlignVCenter);
    row.toggle = new ToggleSwitch(on);
    row.toggle->setObjectName(QStringLiteral("fieldSwitch"));
    // The handler leaves the icon alone: its colour follows when the changed record reaches
    // `sync_`.
    connect(row.toggle, &ToggleSwitch::toggled, this,
            [this, key](bool checked) { controller_->setField(key, checked); });
    line->addWidget(row.toggle, 0, Qt::AlignVCenter);
    rows_.insert(key, row);
    return Enter::enter(w, index);
}

QWidget* FieldsSettingsPage::saveBar_()
{
    auto* bar = new SaveBar(kMaxWidth);
    bar->setObjectName(QStringLiteral("fieldsSaveBar"));
    save_ = bar->button();
    save_->setObjectName(QStringLiteral("saveFields"));
    return bar;
}

void FieldsSettingsPage::sync_()
{
    FieldsSettingsController* c = controller_.get();
    if (const std::optional<FieldSettings>& settings = c->settings.get()) {
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
            const bool on = settings->isOn(it.key());
            it->toggle->setChecked(on);
            it->icon->setColor(iconColorOf(it.key(), on));
        }
    }
    // The button is null until the first record has built the save bar.
    if (!save_)
        return;
    save_->setLoading(c->saving.get());
    // Without edits the button gets an empty callback, so a press starts no save. During a save
    // dirty is still set and the callback stays; `save` itself turns a second call away.
    if (c->dirty.get())
        save_->setOnPressed([c] { detached(c->save()); });
    else
        save_->setOnPressed({});
}

bool FieldsSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool FieldsSettingsPage::errorShown() const
{
    return stack_->errorShown();
}

QStringList FieldsSettingsPage::headings() const
{
    QStringList out;
    for (const TextLine* heading : headings_)
        out << heading->text();
    return out;
}

QList<QStringList> FieldsSettingsPage::sections() const
{
    return sectionKeys_;
}

// An unknown key gives a default Row and so a null pointer; the icon and title lookups below work
// the same way.
ToggleSwitch* FieldsSettingsPage::rowSwitch(const QString& key) const
{
    return rows_.value(key).toggle;
}

IconLabel* FieldsSettingsPage::rowIcon(const QString& key) const
{
    return rows_.value(key).icon;
}

TextLine* FieldsSettingsPage::rowTitle(const QString& key) const
{
    return rows_.value(key).title;
}
