/*
 * Builds the device form and binds its widgets to a TradingFormController. Input goes into the
 * controller's observable values, and listeners on them refresh the chips, spec fields, errors,
 * profit and button state. The sections must exist before the listeners are attached, since the
 * refresh methods use the widgets without checking that they were made. save() turns the money
 * texts into amounts and closes the page with the controller's result; pickPhoto() shows a picked
 * image at once and uploads it. The listeners capture the page, so the destructor cancels them.
 */
#include "features/trading/form/trading_form_page.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/repairs.h"
#include "features/store_card/store_card.h"
#include "features/trading/form/form_photo.h"
#include "features/trading/widgets/profit_box.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/save_bar.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The values stored in the controller's condition and sent as they are; the empty one is the
// choice of no condition. The order is that of the chips.
const QStringList kConditions{QString(), QStringLiteral("new"), QStringLiteral("used")};
const QStringList kGrades{QStringLiteral("excellent"), QStringLiteral("very_good"), QStringLiteral("good"),
                          QStringLiteral("needs_repair")};

// The last colour serves "needs_repair" and would also serve a grade not named above.
TvColor gradeColor(const QString& grade)
{
    if (grade == QLatin1String("excellent"))
        return AppColors::success;
    if (grade == QLatin1String("very_good"))
        return AppColors::info;
    if (grade == QLatin1String("good"))
        return AppColors::warning;
    return AppColors::danger;
}

QVBoxLayout* vbox(QWidget* w, int spacing)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

TextLine* label(const char* key)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::ink);
}

// Having no session counts as not having the permission.
bool finance()
{
    const SessionService* session = SessionService::I();
    return session && session->can(QStringLiteral("finance"));
}

// Uses the same test as the page title, so the title and the controller's mode agree on whether
// this is an edit.
std::optional<Json> recordOf(const Json& args)
{
    return args.is_object() ? std::optional<Json>(args) : std::nullopt;
}

// A switch after its label, the label taking the free width.
QWidget* switchRow(const char* key, TvIcon icon, bool on, std::function<void(bool)> changed, const QString& name)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(new SectionTitle(TextKey(key), icon), 1);
    auto* toggle = new ToggleSwitch(on);
    toggle->setObjectName(name);
    // The row is the connection's context, so the callback is dropped together with the row.
    QObject::connect(toggle, &ToggleSwitch::toggled, row, [changed = std::move(changed)](bool v) { changed(v); });
    h->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// The picked photo shown at once, then uploaded; the one before comes back when the upload is
// refused.
QCoro::Task<bool> sendPhoto(QPointer<FormPhoto> photo, QPointer<TradingFormController> controller, QString file)
{
    // Both pointers are held by value and checked at each use, because the form can be closed
    // while the upload runs.
    if (photo)
        photo->showPicked(QImage(file));
    bool sent = false;
    if (controller) {
        auto upload = controller->uploadPhoto(file);
        sent = co_await std::move(upload);
    }
    // Clearing the picked image uncovers the stored photo, or the prompt if there is none. After a
    // successful upload the picked image simply stays on show.
    if (photo && !sent)
        photo->dropPicked();
    co_return sent;
}

} // namespace

TradingFormPage::TradingFormPage(const Json& args, QWidget* parent)
    : PageScaffold(TextKey(args.is_object() ? "trading.edit_title" : "trading.buy"), nullptr, parent),
      controller_(recordOf(args))
{
    setObjectName(QStringLiteral("tradingForm"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    TradingFormController& c = *controller_.get();
    // Set before the listeners are attached: refreshProfit_ needs profit_, which buildPricing_
    // creates further down. The texts are filled even when the purchase price will be hidden,
    // because save() reads them either way.
    if (c.edit()) {
        const Json& r = *c.initial();
        c.buy.set(moneyInput(JsonRead::dbl(r, "i_buy_price")));
        c.prep.set(moneyInput(JsonRead::dbl(r, "i_repair_cost")));
        c.sell.set(moneyInput(JsonRead::dbl(r, "i_sell_price")));
        c.original.set(moneyInput(JsonRead::dbl(r, "i_original_price")));
    }

    auto* body = new QWidget;
    auto* column = vbox(body, 14);
    photo_ = new FormPhoto;
    photo_->setOnTap([this] { detached(pickPhoto()); });
    // For a new device the address is empty and load() returns at once, leaving the prompt.
    photo_->load(c.imageUrl.get());
    column->addWidget(photo_);
    column->addWidget(buildDevice_());
    column->addWidget(buildSpecs_());
    column->addWidget(buildPricing_());
    column->addWidget(buildStore_());
    column->addWidget(buildSeller_());
    column->addStretch(1);
    setBody(body);

    auto* bar = new SaveBar(kMaxWidth);
    save_ = bar->button();
    save_->setObjectName(QStringLiteral("tradingSave"));
    save_->setOnPressed([this] { detached(save()); });
    setBottom(bar);

    // An upload disables the button and covers the photo, while a save shows the button as
    // loading. The controller refuses a save in both states as well.
    subs_.push_back(c.uploading.listen([this](bool busy) {
        save_->setEnabled(!busy);
        photo_->setBusy(busy);
    }));
    subs_.push_back(c.saving.listen([this](bool busy) { save_->setLoading(busy); }));
    subs_.push_back(c.errors.listen([this](const auto&) { refreshErrors_(); }));
    subs_.push_back(c.condition.listen([this](const QString&) { refreshChips_(); }));
    subs_.push_back(c.grade.listen([this](const auto&) { refreshChips_(); }));
    // The section is shown only when adding and only once there are categories. Its chips are
    // first made here, since buildSpecs_ leaves their host empty.
    subs_.push_back(c.specCategories.listen([this](const auto&) {
        specs_->setVisible(!controller_->edit() && !controller_->specCategories.get().isEmpty());
        refreshSpecFields_();
    }));
    subs_.push_back(c.specCategory.listen([this](const auto&) { refreshSpecFields_(); }));
    // The original price is left out because it plays no part in the profit.
    for (Obs<QString>* money : {&c.buy, &c.prep, &c.sell})
        subs_.push_back(money->listen([this](const QString&) { refreshProfit_(); }));
    // The record's values were set before the listeners existed, so the first state is applied by
    // hand.
    refreshChips_();
    refreshProfit_();
    // Comes last so that the categories, whenever they arrive, find their listener and the specs
    // section in place.
    detached(c.start());
}

TradingFormPage::~TradingFormPage()
{
    // The observables can still be alive while the page is being torn down; a listener called then
    // would touch destroyed widgets.
    for (Subscription& s : subs_)
        s.cancel();
}

// Whoever adds a device types its price and so sees it; in an edit the finance permission decides.
// The pricing fields, the profit box and the toast choice in validate() all rest on this one
// answer, so they cannot disagree.
bool TradingFormPage::buyShown() const
{
    return !controller_->edit() || finance();
}

QWidget* TradingFormPage::section_(const UiText& title, TvIcon icon, QWidget* content)
{
    auto* inner = new QWidget;
    auto* column = vbox(inner, 14);
    column->addWidget(new SectionTitle(title, icon));
    column->addWidget(content);
    auto* card = new AppCard(inner);
    card->setPadding(18);
    card->setRadius(22);
    return card;
}

// The key names the widget and also files it in fields_. For "name" and "buy" it must equal the
// key validate() uses, or refreshErrors_ would not find the field.
AppTextField* TradingFormPage::text_(const QString& key, Obs<QString>& value, const char* labelKey)
{
    auto* f = new AppTextField(value);
    f->setObjectName(QStringLiteral("trading_") + key);
    f->setLabel(TextKey(labelKey));
    fields_.insert(key, f);
    return f;
}

QWidget* TradingFormPage::buildDevice_()
{
    TradingFormController& c = *controller_.get();
    auto* w = new QWidget;
    auto* column = vbox(w, 14);
    column->addWidget(text_(QStringLiteral("name"), c.name, "trading.name"));
    AppTextField* category = text_(QStringLiteral("category"), c.category, "trading.category");
    category->setHint(TextKey("trading.category_hint"));
    category->setOptional(true);
    column->addWidget(category);
    AppTextField* serial = text_(QStringLiteral("serial"), c.serial, "trading.serial");
    serial->setLtr(true);
    serial->setOptional(true);
    column->addWidget(serial);

    auto* conditions = new QWidget;
    auto* cl = vbox(conditions, 8);
    cl->addWidget(label("trading.condition"));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, chips);
    for (const QString& value : kConditions) {
        // The empty value needs a text key of its own: "" gives trading.cond_none, "used" gives
        // trading.cond_used.
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("trading.cond_") + (value.isEmpty() ? "none" : value)));
        chip->setObjectName(QStringLiteral("tradingCond_") + value);
        // Tapping the chosen condition keeps it.
        connect(chip, &ChoiceChip::tapped, this, [this, value] { controller_->condition.set(value); });
        flow->addWidget(chip);
        conditions_.insert(value, chip);
    }
    cl->addWidget(chips);
    column->addWidget(conditions);

    // Built for every condition; refreshChips_ decides whether it is visible.
    gradeRow_ = new QWidget;
    auto* gl = vbox(gradeRow_, 8);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(label("prod.grade"));
    auto* gradeChips = new QWidget;
    auto* gflow = new FlowLayout(8, 8, gradeChips);
    for (const QString& value : kGrades) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("prod.grade_") + value));
        chip->setObjectName(QStringLiteral("tradingGrade_") + value);
        ChoiceChip::Colors colors;
        colors.fill = gradeColor(value);
        colors.fillOpacity = 0.18;
        colors.border = gradeColor(value);
        colors.text = AppColors::ink;
        colors.icon = gradeColor(value);
        chip->setColors(colors);
        // Goes through tapGrade, so a second tap clears the grade, unlike the condition chips.
        connect(chip, &ChoiceChip::tapped, this, [this, value] { controller_->tapGrade(value); });
        gflow->addWidget(chip);
        grades_.insert(value, chip);
    }
    gl->addWidget(gradeChips);
    column->addWidget(gradeRow_);
    return section_(TextKey("trading.device_info"), AppIcons::deviceMobile, w);
}

// Makes only the frame, hidden until categories arrive. refreshSpecFields_ fills it, finding the
// chip host by its object name and the fields through specFields_, so that name must stay the same
// in both methods.
QWidget* TradingFormPage::buildSpecs_()
{
    auto* w = new QWidget;
    auto* column = vbox(w, 14);
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("tradingSpecChips"));
    column->addWidget(chips);
    auto* fields = new QWidget;
    specFields_ = vbox(fields, 14);
    column->addWidget(fields);
    specs_ = section_(TextKey("trading.specs"), AppIcons::sparkle, w);
    specs_->setVisible(false);
    return specs_;
}

// The category chips and the chosen category's fields, built again when either changes; typed
// values stay in the controller by field id.
void TradingFormPage::refreshSpecFields_()
{
    TradingFormController& c = *controller_.get();
    auto* chipsHost = specs_->findChild<QWidget*>(QStringLiteral("tradingSpecChips"));
    // On the first call the host has no layout and one is created below. Later calls reuse it,
    // since a widget can hold only one layout.
    if (chipsHost->layout())
        clearLayout(chipsHost->layout());
    auto* flow = dynamic_cast<FlowLayout*>(chipsHost->layout());
    if (!flow)
        flow = new FlowLayout(8, 8, chipsHost);
    // The map refers to the chips of the previous build, so it is emptied before the new ones are
    // entered.
    specChips_.clear();
    const std::optional<Json>& chosen = c.specCategory.get();
    auto* none = new ChoiceChip(TextKey("trading.no_spec"));
    none->setObjectName(QStringLiteral("tradingSpec_none"));
    none->setSelected(!chosen);
    connect(none, &ChoiceChip::tapped, this, [this] { controller_->specCategory.set(std::nullopt); });
    flow->addWidget(none);
    specChips_.insert(QString(), none);
    for (const Json& cat : c.specCategories.get()) {
        const QString id = JsonRead::str(cat, "cat_id");
        auto* chip = new ChoiceChip(JsonRead::str(cat, "cat_name"));
        chip->setObjectName(QStringLiteral("tradingSpec_") + id);
        // Categories are matched by their id as text, not by comparing whole JSON objects.
        chip->setSelected(chosen && JsonRead::str(*chosen, "cat_id") == id);
        // The category is captured by copy, so the tap does not depend on a reference into the
        // controller's list.
        connect(chip, &ChoiceChip::tapped, this, [this, cat] { controller_->specCategory.set(cat); });
        flow->addWidget(chip);
        specChips_.insert(id, chip);
    }

    clearLayout(specFields_);
    // Without a category the fields stay empty; the chips above are already rebuilt.
    if (!chosen)
        return;
    for (const Json& field : JsonRead::listv(*chosen, "fields")) {
        const qint64 fieldId = JsonRead::intv(field, "field_id");
        // A field that was never filled in gives an empty string, which matches no option chip
        // because empty options are skipped below.
        const QString current = c.specValues.get().value(fieldId);
        QStringList options;
        if (field.contains("options") && field["options"].is_array()) {
            // The choices as the store card keeps them, untrimmed; empty ones are no choice.
            for (const Json& o : field["options"]) {
                const QString t = JsonRead::text(o);
                if (!t.isEmpty())
                    options << t;
            }
        }
        // A field without usable options becomes a free text field; one with options becomes a row
        // of chips.
        if (options.isEmpty()) {
            // The text of a field outlives its widget: the Obs is made once per field id and used
            // again on later builds, so switching category and back keeps what was typed. The
            // field is bound to the Obs by reference, and the unique_ptr keeps its address fixed
            // when the container grows. What is typed passes from this Obs to setSpecValue and so
            // reaches body().
            auto& text = specTexts_[fieldId];
            if (!text)
                text = std::make_unique<Obs<QString>>(current);
            auto* f = new AppTextField(*text);
            f->setObjectName(QStringLiteral("spec_") + QString::number(fieldId));
            f->setLabel(JsonRead::str(field, "field_label"));
            f->setIcon(specIcon(JsonRead::str(field, "field_icon")));
            f->setOptional(true);
            subs_.push_back(text->listen([this, fieldId](const QString& v) { controller_->setSpecValue(fieldId, v); }));
            specFields_->addWidget(f);
            continue;
        }
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("spec_") + QString::number(fieldId));
        auto* bl = vbox(box, 8);
        bl->addWidget(
            new SectionTitle(JsonRead::str(field, "field_label"), specIcon(JsonRead::str(field, "field_icon"))));
        auto* chips = new QWidget;
        auto* f = new FlowLayout(8, 8, chips);
        for (const QString& option : options) {
            auto* chip = new ChoiceChip(option);
            chip->setSelected(option == current);
            connect(chip, &ChoiceChip::tapped, this, [this, fieldId, option] {
                // Read at the moment of the tap rather than at build time. With "128 GB" stored,
                // tapping it again stores "", which body() leaves out; tapping "256 GB" replaces
                // it.
                const bool selected = controller_->specValues.get().value(fieldId) == option;
                controller_->setSpecValue(fieldId, selected ? QString() : option);
                // The page has no listener on specValues, so without this call the chips would
                // keep their old selection.
                refreshSpecFields_();
            });
            f->addWidget(chip);
        }
        bl->addWidget(chips);
        specFields_->addWidget(box);
    }
}

QWidget* TradingFormPage::buildPricing_()
{
    TradingFormController& c = *controller_.get();
    auto* w = new QWidget;
    auto* column = vbox(w, 14);
    const SessionService* session = SessionService::I();
    const QString currency = session ? session->currency() : QString();
    // Gives the amount fields the same keyboard, formatters, direction and currency suffix. It
    // captures the locals by reference, so it must not be kept beyond this method.
    const auto money = [&](const QString& key, Obs<QString>& value, const char* labelKey) {
        AppTextField* f = text_(key, value, labelKey);
        f->setKeyboardType(KeyboardType::decimal);
        f->setInputFormatters(moneyFormatters());
        f->setLtr(true);
        f->setSuffix(new TextLine(currency, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
        return f;
    };
    // When these two are left out, fields_ has no "buy" entry. refreshErrors_ then skips it, and
    // validate() reports a blank price as a toast instead.
    if (buyShown()) {
        column->addWidget(money(QStringLiteral("buy"), c.buy, "trading.buy_price"));
        AppTextField* prep = money(QStringLiteral("prep"), c.prep, "trading.repair_cost");
        prep->setHint(TextKey("trading.repair_cost_hint"));
        prep->setOptional(true);
        column->addWidget(prep);
    }
    AppTextField* sell = money(QStringLiteral("sell"), c.sell, "trading.sell_price");
    sell->setOptional(true);
    column->addWidget(sell);
    AppTextField* original = money(QStringLiteral("original"), c.original, "trading.original_price");
    original->setHint(TextKey("trading.original_hint"));
    original->setOptional(true);
    column->addWidget(original);
    // Added in every case; refreshProfit_ shows or hides it.
    profit_ = new ProfitBox(TextKey("trading.expected_profit"), 12);
    column->addWidget(profit_);
    // The switch starts from the record's value and writes back on a tap. Nothing carries a later
    // change of featured to the switch, so its first state must be right here.
    column->addWidget(switchRow(
        "trading.featured_toggle", AppIcons::star, c.featured.get(), [this](bool on) { controller_->featured.set(on); },
        QStringLiteral("tradingFeatured")));
    return section_(TextKey("trading.pricing"), AppIcons::money, w);
}

// The expected profit, in the store's currency, once a sell price is typed; nothing when the
// device was bought in another currency.
void TradingFormPage::refreshProfit_()
{
    TradingFormController& c = *controller_.get();
    const SessionService* session = SessionService::I();
    const QString currency = session ? session->currency() : QString();
    // Puts the typed amounts under the key names a stored record uses, so itemProfit can work on a
    // device that is not saved yet.
    Json preview = Json::object();
    preview["i_sell_price"] = parseMoney(c.sell.get());
    preview["i_buy_price"] = parseMoney(c.buy.get());
    preview["i_repair_cost"] = parseMoney(c.prep.get());
    // Comes from the record being edited. A new device, or a record without the key, gets an empty
    // currency.
    preview["i_buy_currency"] = c.initial() ? (*c.initial()).value("i_buy_currency", Json("")) : Json("");
    preview["i_sell_currency"] = currency.toStdString();
    const std::optional<double> profit = itemProfit(preview, currency);
    // Tests the text rather than the parsed number, so a blank sell price is not taken for a sale
    // at zero. buyShown() matters here too: the profit beside the sell price would give away the
    // cost.
    const bool shown = buyShown() && !c.sell.get().trimmed().isEmpty() && profit;
    profit_->setVisible(shown);
    if (shown)
        profit_->setAmount(*profit, currency);
}

QWidget* TradingFormPage::buildStore_()
{
    TradingFormController& c = *controller_.get();
    // The store card's own fields: the public switch and the store page's sections.
    return section_(TextKey("prod.store"), AppIcons::storefront, storeCardFields(c.showPublic, c.storeSection));
}

// Both fields are optional and validate() does not look at them.
QWidget* TradingFormPage::buildSeller_()
{
    TradingFormController& c = *controller_.get();
    auto* w = new QWidget;
    auto* column = vbox(w, 14);
    AppTextField* name = text_(QStringLiteral("seller"), c.seller, "trading.seller_name");
    name->setOptional(true);
    column->addWidget(name);
    AppTextField* phone = text_(QStringLiteral("sellerPhone"), c.sellerPhone, "trading.seller_phone");
    phone->setKeyboardType(KeyboardType::phone);
    phone->setLtr(true);
    phone->setOptional(true);
    column->addWidget(phone);
    return section_(TextKey("trading.seller"), AppIcons::user, w);
}

// Runs on a change of condition or of grade and sets every chip again, so the earlier choice is
// unselected without being tracked. The empty condition matches the chip stored under the empty
// key, while an unset grade equals no key and leaves the grade chips unselected. Hiding the row
// does not clear the grade: going from "used" to "new" and back brings the same chip up selected.
void TradingFormPage::refreshChips_()
{
    const TradingFormController& c = *controller_.get();
    for (auto it = conditions_.cbegin(); it != conditions_.cend(); ++it)
        it.value()->setSelected(it.key() == c.condition.get());
    for (auto it = grades_.cbegin(); it != grades_.cend(); ++it)
        it.value()->setSelected(c.grade.get() == it.key());
    gradeRow_->setVisible(c.condition.get() == QLatin1String("used"));
}

void TradingFormPage::refreshErrors_()
{
    const QMap<QString, QString>& errors = controller_->errors.get();
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("buy")}) {
        // Gives null for a field that was not built, as with a hidden purchase price.
        if (AppTextField* f = fields_.value(key)) {
            if (errors.contains(key))
                f->setErrorText(UiText(TextKey(errors.value(key))));
            else
                f->setErrorText(std::nullopt);
        }
    }
}

// Sell and original price are set only if something was typed, so a blank one is sent as empty
// text and not as a number. Purchase price and repair cost always go as numbers; a blank purchase
// price is parsed here too, but validate() stops it before anything is sent.
QCoro::Task<> TradingFormPage::save()
{
    TradingFormController& c = *controller_.get();
    TradingFormController::Amounts a;
    a.buy = parseMoney(c.buy.get());
    a.prep = parseMoney(c.prep.get());
    if (!c.sell.get().trimmed().isEmpty())
        a.sell = parseMoney(c.sell.get());
    if (!c.original.get().trimmed().isEmpty())
        a.original = parseMoney(c.original.get());
    QPointer<TradingFormPage> self(this);
    auto saving = c.save(a, buyShown());
    const std::optional<TradingFormController::Saved> saved = co_await std::move(saving);
    // The page may have been closed during the request, so after the await only self and the local
    // result are used. An empty result keeps the form open with its input.
    if (!self || !saved)
        co_return;
    // The variant's type tells the two cases apart: a new device closes the page with its id, an
    // edit with true.
    if (const qint64* id = std::get_if<qint64>(&*saved))
        AppNav::close(*id);
    else
        AppNav::close(true);
}

QCoro::Task<> TradingFormPage::pickPhoto()
{
    // The callback holds guarded pointers instead of the page, so it stays valid if the page
    // closes while a file is being chosen or sent.
    QPointer<FormPhoto> photo(photo_);
    QPointer<TradingFormController> controller(controller_.get());
    // A plain lambda that returns the task of sendPhoto. The coroutine copies its parameters into
    // its own frame, so the task does not depend on the lambda's captures staying alive.
    std::function<QCoro::Task<bool>(QString)> send = [photo, controller](QString file) {
        return sendPhoto(photo, controller, std::move(file));
    };
    const PhotoSize size{TradingFormController::kPhotoSide, TradingFormController::kPhotoQuality};
    // Made before it is awaited: GCC 12 cannot keep temporaries across the suspension.
    auto task = pickAndSendPhoto(controller_.get(), controller_->uploading, std::move(send), size);
    co_await std::move(task);
}
