/*
 * Shows the print settings editor as a tabbed page: paper, layout and printed fields for a
 * profile, or the scan choices. Until the record is loaded a waiting or error view stands in; then
 * show_ builds the frame once and buildTab_ fills it anew for each tab. Input handlers only call
 * the editor, whose notifications lead to sync_, which copies the record's state back into the
 * widgets. The maps and pointers to the current tab's widgets are what sync_ works on, so they
 * have to be reset whenever that tab's content is replaced.
 */
#include "features/settings/print/print_settings_page.h"

#include "core/state/translation.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/layout/save_bar.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletons = 6;
constexpr int kSkeletonHeight = 76;
constexpr int kCardGap = 14;
constexpr int kChipGap = 6;

// Installs the column on w with no margins of its own, so nested columns line up and only the
// given spacing separates their items.
QVBoxLayout* vbox(QWidget* w, int spacing)
{
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

// A card with its heading row (icon and title) and an optional muted line under it.
std::pair<AppCard*, QVBoxLayout*> headedCard(TvIcon icon, const char* title, const char* subtitle = nullptr)
{
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconLabel(icon, 20, AppColors::primary), 0, Qt::AlignVCenter);
    head->addWidget(new TextLine(TextKey(title), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink),
                    1);
    col->addLayout(head);
    if (subtitle) {
        auto* sub = new TextLine(TextKey(subtitle), AppTextStyles::font(TextRole::note), AppColors::muted);
        sub->setMaxLines(3);
        col->addWidget(sub);
    }
    // The column stays usable after the card takes inner: callers add their content below the
    // heading through the returned layout.
    auto* card = new AppCard(inner);
    card->setPadding(18);
    card->setRadius(22);
    return {card, col};
}

TextLine* groupHeading(const UiText& text)
{
    return new TextLine(text, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
}

TvIcon tabIcon(const QString& tab)
{
    if (tab == QLatin1String("regular"))
        return AppIcons::receipt;
    if (tab == QLatin1String("thermal"))
        return AppIcons::tag;
    if (tab == QLatin1String("label"))
        return AppIcons::barcode;
    // Reached by the scan tab, the only one in tabs() not matched above.
    return AppIcons::qrCode;
}

} // namespace

PrintSettingsPage::PrintSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.print"), nullptr, parent)
{
    setObjectName(QStringLiteral("printSettingsPage"));
    setSubtitle(TextKey("set.print_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    host_ = new QWidget;
    vbox(host_, 0);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, host_);
    setBody(stack_);

    // A change of loaded or error can swap the whole view and goes to show_; the other three only
    // alter what existing widgets display and go to sync_.
    PrintSettingsEditor* e = editor_.get();
    subs_.push_back(e->loaded.listen([this](const bool&) { show_(); }));
    subs_.push_back(e->error.listen([this](const std::exception_ptr&) { show_(); }));
    subs_.push_back(e->revision.listen([this](const int&) { sync_(); }));
    subs_.push_back(e->dirty.listen([this](const bool&) { sync_(); }));
    subs_.push_back(e->saving.listen([this](const bool&) { sync_(); }));
    // Puts up the state the editor is in right now, whether still waiting or already loaded.
    show_();
}

PrintSettingsPage::~PrintSettingsPage()
{
    // The listeners capture this page, so they are cancelled before its members go away.
    for (Subscription& s : subs_)
        s.cancel();
}

void PrintSettingsPage::show_()
{
    PrintSettingsEditor* e = editor_.get();
    if (!e->loaded.get()) {
        // Covers both the wait and a failed load; the callback starts a new load for a retry.
        stack_->showWaiting(e->error.get(), [e] { detached(e->load()); });
        return;
    }
    // The tab bar, the tab host and the save bar are made once; later calls only rebuild the tab's
    // content.
    if (!built_) {
        // Has to be true before buildTab_ runs below, because sync_ returns at once while it is
        // false.
        built_ = true;
        auto* w = new QWidget;
        QVBoxLayout* col = vbox(w, kCardGap);
        tabs_ = new PillTabs<QString>(
            PrintSettingsEditor::tabs(), e->tab.get(),
            [](const QString& tab) {
                // Builds the translation key: "thermal" becomes "print.thermal", while the scan
                // tab has its own "pset.scan".
                return tx(tab == QLatin1String("scan") ? QStringLiteral("pset.scan") : QStringLiteral("print.") + tab);
            },
            [this](const QString& tab) {
                // Choosing the tab already shown would otherwise rebuild its inputs for nothing.
                if (tab == editor_->tab.get())
                    return;
                // The editor switches first, because buildTab_ asks it which tab to build and the
                // new inputs read its refilled texts.
                editor_->switchTab(tab);
                tabs_->setSelected(tab);
                buildTab_(true);
            },
            PillTabs<QString>::Options{{}, {}, [](const QString& tab) { return tabIcon(tab); }});
        tabs_->setObjectName(QStringLiteral("printTabs"));
        col->addWidget(tabs_);
        tabHost_ = new QWidget;
        vbox(tabHost_, 0);
        col->addWidget(tabHost_);
        // Takes up the spare height, so short tabs stay at the top.
        col->addStretch(1);
        host_->layout()->addWidget(w);
        auto* bar = new SaveBar(kMaxWidth);
        save_ = bar->button();
        setBottom(bar);
        stack_->showContent();
    }
    buildTab_(false);
}

// Replaces the tab's content in a fixed order: forget the old widgets, take their picture if a
// fade is wanted, clear the layout, build, then let sync_ fill in the values.
void PrintSettingsPage::buildTab_(bool fade)
{
    // The content is keyed by the tab: each tab's inputs are built afresh.
    paperChips_.clear();
    fieldChips_.clear();
    orientation_.clear();
    sliders_.clear();
    custom_.clear();
    scanRows_.clear();
    scanSwitches_.clear();
    // These stay null on the scan tab, and that is how sync_ and syncCustom_ know to skip the
    // parts it lacks.
    title_ = nullptr;
    copies_ = nullptr;
    minus_ = plus_ = nullptr;
    customHost_ = nullptr;
    customRow_ = nullptr;

    QPixmap before;
    // The picture has to be taken before the layout is cleared. On the first build, with motion
    // off or on a hidden page, before stays null and the new tab appears without a fade.
    if (fade && shown_ && Motion::on() && isVisible())
        before = shown_->grab();
    clearLayout(tabHost_->layout());
    QWidget* next = editor_->onProfile() ? profileTab_() : scanTab_();
    shown_ = next;
    tabHost_->layout()->addWidget(next);
    // Chips, slider texts and the copies count are built without their state; this call gives it
    // to them.
    sync_();
    if (before.isNull())
        return;
    // The old tab's picture fades out over the new one fading in.
    auto* old = new QLabel(tabHost_);
    old->setPixmap(before);
    // A grabbed pixmap counts device pixels: at a ratio of 2, a picture 1600 pixels wide must
    // cover 800 units. The label is not in the layout, so it lies over the new content.
    old->setGeometry(QRect(QPoint(0, 0), before.size() / before.devicePixelRatio()));
    // Clicks pass through the fading picture to the new tab's inputs.
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->show();
    old->raise();
    auto* oldFade = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(oldFade);
    auto* out = new QPropertyAnimation(oldFade, "opacity", old);
    out->setDuration(kFadeMs);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    // The label takes its effect and animation with it, as both are its children.
    connect(out, &QPropertyAnimation::finished, old, &QObject::deleteLater);
    auto* newFade = new QGraphicsOpacityEffect(next);
    next->setGraphicsEffect(newFade);
    auto* in = new QPropertyAnimation(newFade, "opacity", next);
    in->setDuration(kFadeMs);
    in->setStartValue(0.0);
    in->setEndValue(1.0);
    // Removes the effect once the tab is fully opaque, so it is painted directly again. With next
    // as the context, nothing runs if the tab is replaced during the fade.
    connect(in, &QPropertyAnimation::finished, next, [next] { next->setGraphicsEffect(nullptr); });
    out->start(QAbstractAnimation::DeleteWhenStopped);
    in->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* PrintSettingsPage::profileTab_()
{
    auto* w = new QWidget;
    QVBoxLayout* col = vbox(w, kCardGap);
    // For the label profile this gives the key "print.label_desc".
    auto* desc = new TextLine(TextKey(QStringLiteral("print.") + editor_->tab.get() + QStringLiteral("_desc")),
                              AppTextStyles::font(TextRole::note), AppColors::muted);
    desc->setMaxLines(3);
    col->addWidget(desc);
    col->addWidget(paperCard_());
    col->addWidget(layoutCard_());
    col->addWidget(fieldsCard_());
    return w;
}

QWidget* PrintSettingsPage::paperCard_()
{
    PrintSettingsEditor* e = editor_.get();
    auto [card, col] = headedCard(AppIcons::receipt, "pset.paper");
    for (const PaperGroup& group : e->paperGroups()) {
        col->addWidget(groupHeading(TextKey(QStringLiteral("pset.group_") + group.group)));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(kChipGap, kChipGap, chips);
        for (const QString& key : group.papers) {
            const bool custom = key == QLatin1String("custom");
            // Only "custom" has a translated name; the others show their size from the catalogue,
            // such as 50×30.
            const UiText label =
                custom ? UiText(TextKey("pset.custom"))
                       : UiText(PrintSettingsEditor::paperText(e->papers().value(key.toStdString(), Json::object())));
            auto* chip = new ChoiceChip(label);
            chip->setObjectName(QStringLiteral("paper.") + key);
            // The tap changes only the record; the chip is marked as selected when the resulting
            // notification reaches sync_.
            connect(chip, &ChoiceChip::tapped, this, [e, key] { e->choosePaper(key); });
            flow->addWidget(chip);
            paperChips_.insert(key, chip);
        }
        col->addWidget(chips);
    }
    // An empty host that keeps the place between the paper chips and the orientation chips for the
    // row that syncCustom_ adds and removes.
    customHost_ = new QWidget;
    vbox(customHost_, 0);
    col->addWidget(customHost_);
    auto* orient = new QWidget;
    auto* row = new QHBoxLayout(orient);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kChipGap);
    for (const char* value : {"portrait", "landscape"}) {
        const QString v = QString::fromLatin1(value);
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("pset.") + v));
        chip->setObjectName(QStringLiteral("orientation.") + v);
        connect(chip, &ChoiceChip::tapped, this, [e, v] { e->setOrientation(v); });
        row->addWidget(chip);
        orientation_.insert(v, chip);
    }
    row->addStretch(1);
    col->addWidget(orient);
    return card;
}

// Adds or removes the width and height inputs to match the chosen paper. It runs with every sync_,
// also after each keystroke in these very inputs.
void PrintSettingsPage::syncCustom_()
{
    if (!customHost_)
        return;
    PrintSettingsEditor* e = editor_.get();
    const bool wanted = e->paper() == QLatin1String("custom");
    // When the row already matches, it is left alone: rebuilding it during typing would drop the
    // focus and reformat a half-typed number.
    if (wanted == bool(customRow_))
        return;
    if (!wanted) {
        delete customRow_;
        // The map would otherwise still hand out the deleted fields through customField.
        custom_.clear();
        return;
    }
    // The inputs' texts are set once, from the stored size, when they are built.
    widthText_ = std::make_unique<Obs<QString>>();
    heightText_ = std::make_unique<Obs<QString>>();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The key serves as record key, object name and map key at once. It is a string literal, so
    // the handler can keep the pointer after this function returns.
    const auto add = [&](const char* key, const char* label, Obs<QString>& text) {
        // The stored size fills the input before it is built. Since choosing "custom" keeps the
        // profile's size, changing over from 50×30 starts with 50 and 30.
        text.set(moneyInput(e->number(key)));
        auto* field = new AppTextField(text);
        field->setObjectName(QString::fromLatin1(key));
        field->setLabel(TextKey(label));
        field->setKeyboardType(KeyboardType::decimal);
        field->setLtr(true);
        field->setInputFormatters(moneyFormatters());
        field->setSuffix(new TextLine(QStringLiteral("mm"), AppTextStyles::font(TextRole::detail), AppColors::muted));
        connect(field, &AppTextField::changed, this, [e, key](const QString& t) { e->setNumber(key, parseMoney(t)); });
        line->addWidget(field, 1);
        custom_.insert(QString::fromLatin1(key), field);
    };
    add("width_mm", "pset.width", *widthText_);
    add("height_mm", "pset.height", *heightText_);
    customRow_ = row;
    customHost_->layout()->addWidget(row);
}

QWidget* PrintSettingsPage::sliderRow_(const PrintSlider& spec)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("margin_mm"), QStringLiteral("pset.margin")},
        {QStringLiteral("font_scale"), QStringLiteral("pset.font")},
        {QStringLiteral("qr_size_mm"), QStringLiteral("pset.qr")},
        {QStringLiteral("barcode_height_mm"), QStringLiteral("pset.barcode")},
        {QStringLiteral("offset_x_mm"), QStringLiteral("pset.offset_x")},
        {QStringLiteral("offset_y_mm"), QStringLiteral("pset.offset_y")},
    };
    // One spelling of the key names the widget, finds its label and files the view in sliders_,
    // where sync_ looks it up.
    const QString key = QString::fromLatin1(spec.key);
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("slider.") + key);
    QVBoxLayout* col = vbox(w, 2);
    auto* head = new QHBoxLayout;
    head->addWidget(new TextLine(TextKey(labels.value(key)), AppTextStyles::font(TextRole::message), AppColors::ink),
                    1);
    SliderView view;
    view.value = new TextLine(QString(), AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
    view.value->setForceLtr(true);
    head->addWidget(view.value);
    col->addLayout(head);
    view.slider = new QSlider(Qt::Horizontal);
    // The slider counts whole steps, not millimetres or percent: font_scale runs from 0 to 20, and
    // the editor turns the index into 60 to 160.
    view.slider->setRange(0, spec.steps);
    view.slider->setPageStep(1);
    PrintSettingsEditor* e = editor_.get();
    // Set before the handler is connected, so building the row does not write to the record.
    view.slider->setValue(e->sliderIndex(spec));
    connect(view.slider, &QSlider::valueChanged, this, [e, spec](int index) {
        // An index that already stands for the stored value writes nothing, so a value between two
        // steps, such as 103, is not rounded until the handle really moves.
        if (index != e->sliderIndex(spec))
            e->moveSlider(spec, index);
    });
    col->addWidget(view.slider);
    sliders_.insert(key, view);
    return w;
}

QWidget* PrintSettingsPage::layoutCard_()
{
    PrintSettingsEditor* e = editor_.get();
    auto [card, col] = headedCard(AppIcons::slidersHorizontal, "pset.layout");
    for (const PrintSlider& spec : PrintSettingsEditor::sliders())
        col->addWidget(sliderRow_(spec));

    auto* copies = new QWidget;
    auto* row = new QHBoxLayout(copies);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    row->addWidget(new TextLine(TextKey("pset.copies"), AppTextStyles::font(TextRole::message), AppColors::ink), 1);
    // Both buttons get their tap handlers in sync_, because these depend on the stored count.
    minus_ = new CircleBtn(AppIcons::minusBold);
    minus_->setObjectName(QStringLiteral("copiesMinus"));
    minus_->setSize(34);
    row->addWidget(minus_);
    copies_ = new TextLine(QString(), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setAlignment(Qt::AlignHCenter);
    copies_->setMinimumWidth(28);
    row->addWidget(copies_);
    plus_ = new CircleBtn(AppIcons::plusBold);
    plus_->setObjectName(QStringLiteral("copiesPlus"));
    plus_->setSize(34);
    row->addWidget(plus_);
    col->addWidget(copies);

    title_ = new AppTextField(e->titleText);
    title_->setObjectName(QStringLiteral("titleText"));
    title_->setLabel(TextKey("pset.title_text"));
    title_->setHint(TextKey("pset.title_hint"));
    title_->setIcon(AppIcons::tag);
    title_->setOptional(true);
    // Typing only marks the record as changed; the text goes into the profile on a tab switch or a
    // save.
    connect(title_, &AppTextField::changed, this, [e](const QString&) { e->typed(); });
    col->addWidget(title_);
    auto* footer = new AppTextField(e->footerText);
    footer->setObjectName(QStringLiteral("footerText"));
    footer->setLabel(TextKey("pset.footer_text"));
    footer->setHint(TextKey("pset.footer_hint"));
    footer->setIcon(AppIcons::notepad);
    footer->setOptional(true);
    footer->setMaxLines(3);
    connect(footer, &AppTextField::changed, this, [e](const QString&) { e->typed(); });
    col->addWidget(footer);
    return card;
}

QWidget* PrintSettingsPage::fieldsCard_()
{
    PrintSettingsEditor* e = editor_.get();
    auto [card, col] = headedCard(AppIcons::checkBold, "pset.fields", "pset.fields_hint");
    for (const FieldGroup& group : e->fieldGroups()) {
        col->addWidget(groupHeading(TextKey(QStringLiteral("pset.fg_") + group.group)));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(kChipGap, kChipGap, chips);
        for (const QString& key : group.fields) {
            // The service's own label: data, shown as it comes.
            auto* chip = new ChoiceChip(e->fieldLabel(key), ChoiceChip::Kind::filter);
            chip->setObjectName(QStringLiteral("field.") + key);
            connect(chip, &ChoiceChip::tapped, this, [this, e, key] {
                // Asks for the opposite of what the chip shows. The chip is looked up by key, so a
                // tap without a current chip does nothing.
                if (ChoiceChip* c = fieldChips_.value(key))
                    e->setField(key, !c->isSelected());
            });
            flow->addWidget(chip);
            fieldChips_.insert(key, chip);
        }
        col->addWidget(chips);
    }
    return card;
}

QWidget* PrintSettingsPage::scanTab_()
{
    PrintSettingsEditor* e = editor_.get();
    auto [card, col] = headedCard(AppIcons::qrCode, "pset.scan_action", "pset.scan_hint");
    // Read once for the whole build; the row equal to it is the one built with the mark.
    const QString action = e->scanAction();
    for (const char* value : {"edit", "list_track", "list_client"}) {
        const QString v = QString::fromLatin1(value);
        auto* row = new ChoiceRow(TextKey(QStringLiteral("pset.scan_") + v), v == action, [this, e, v] {
            e->setScanAction(v);
            // A choice row shows its mark as built: the tab is built again around the choice.
            QMetaObject::invokeMethod(
                this, [this] { buildTab_(false); }, Qt::QueuedConnection);
        });
        row->setObjectName(QStringLiteral("scan.") + v);
        col->addWidget(row);
        scanRows_.insert(v, row);
    }
    col->addWidget(new Hairline);
    for (const auto& [key, title] : {std::pair{"phone", "pset.scan_phone"}, std::pair{"usb", "pset.scan_usb"}}) {
        auto* row = new SettingsRow(QStringLiteral("scan.") + QString::fromLatin1(key), TvIcon(), TextKey(title));
        row->layout()->setContentsMargins(0, 4, 0, 4);
        // Takes the stored flag before the handler is connected, so building the switch is not
        // taken for an edit.
        auto* toggle = new ToggleSwitch(e->scanFlag(key));
        // A plain copy for the lambda to capture; it points to a literal and so outlives the loop.
        const char* k = key;
        connect(toggle, &ToggleSwitch::toggled, this, [e, k](bool on) { e->setScanFlag(k, on); });
        row->setTrailing(toggle);
        col->addWidget(row);
        scanSwitches_.insert(QString::fromLatin1(key), toggle);
    }
    return card;
}

// Copies the editor's state into whichever widgets the current tab has. On the other kind of tab
// the maps are empty and the pointers null, so those parts are passed over.
void PrintSettingsPage::sync_()
{
    if (!built_)
        return;
    PrintSettingsEditor* e = editor_.get();
    const QString paper = e->paper();
    for (auto it = paperChips_.cbegin(); it != paperChips_.cend(); ++it)
        it.value()->setSelected(it.key() == paper);
    // Follows the paper just read, so the size inputs appear or vanish together with the selected
    // chip.
    syncCustom_();
    const QString orientation = e->orientation();
    for (auto it = orientation_.cbegin(); it != orientation_.cend(); ++it)
        it.value()->setSelected(it.key() == orientation);
    for (const PrintSlider& spec : PrintSettingsEditor::sliders()) {
        const SliderView view = sliders_.value(QString::fromLatin1(spec.key));
        if (!view.slider)
            continue;
        // Keeps setValue from emitting valueChanged for this pass, so showing a value does not run
        // the edit handler.
        const QSignalBlocker quiet(view.slider);
        view.slider->setValue(e->sliderIndex(spec));
        // The text shows the value rather than the handle's step: a stored font_scale of 103 reads
        // "103 %" while the handle stands at index 9, which is 105.
        view.value->setText(PrintSettingsEditor::shortNumber(e->sliderValue(spec))
                            + (spec.percent() ? QStringLiteral(" %") : QStringLiteral(" mm")));
    }
    if (copies_) {
        // The stored count sets the limits, as in stepCopies, while the text shows the clamped
        // one. At 1 the minus button gets an empty handler, at 10 the plus button does.
        const qint64 stored = JsonRead::intv(e->profile(), "copies");
        copies_->setText(QString::number(e->copies()));
        minus_->setOnTap(stored < 2 ? std::function<void()>() : [e] { e->stepCopies(-1); });
        plus_->setOnTap(stored > PrintSettingsEditor::kMaxCopies - 1 ? std::function<void()>()
                                                                     : [e] { e->stepCopies(1); });
    }
    for (auto it = fieldChips_.cbegin(); it != fieldChips_.cend(); ++it)
        it.value()->setSelected(e->fieldOn(it.key()));
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid during the call.
    for (auto it = scanSwitches_.cbegin(); it != scanSwitches_.cend(); ++it)
        it.value()->setChecked(e->scanFlag(it.key().toLatin1().constData()));
    // The button has a handler only while there are changes. Typing a title reaches this through
    // dirty alone, since typed() does not raise revision.
    if (save_) {
        save_->setLoading(e->saving.get());
        if (e->dirty.get())
            save_->setOnPressed([e] { detached(e->save()); });
        else
            save_->setOnPressed({});
    }
}

// Null on the scan tab and for an unknown key, because the map then returns an empty view.
QSlider* PrintSettingsPage::slider(const QString& key) const
{
    return sliders_.value(key).slider;
}

QString PrintSettingsPage::sliderText(const QString& key) const
{
    const SliderView view = sliders_.value(key);
    return view.value ? view.value->text() : QString();
}

// Null unless the shown profile uses the custom paper, since the inputs exist only then.
AppTextField* PrintSettingsPage::customField(const char* key) const
{
    return custom_.value(QString::fromLatin1(key));
}

QString PrintSettingsPage::copiesText() const
{
    return copies_ ? copies_->text() : QString();
}

// Null while a profile is shown, as the switches are built with the scan tab.
ToggleSwitch* PrintSettingsPage::scanSwitch(const char* key) const
{
    return scanSwitches_.value(QString::fromLatin1(key));
}

bool PrintSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool PrintSettingsPage::errorShown() const
{
    return stack_->errorShown();
}
