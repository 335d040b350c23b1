/*
 * Builds the views of the three registration steps. A view lives only while its step is shown; the
 * input itself stays in the controller, so a step that is opened again starts from the values
 * found there. AccountStep and StoreStep listen to the controller and refresh their messages and
 * choices, while ReviewStep copies the values once when it is built. StoreStep also switches
 * between a loading skeleton, an error with retry and the form, and its refresh methods do nothing
 * unless the form is there. The pickers run as detached coroutines that write the choice back
 * through the controller.
 */
#include "features/auth/register_steps.h"

#include "core/format/validators.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/auth/auth_bits.h"
#include "features/auth/register_controller.h"
#include "features/auth/register_widgets.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/picker_field.h"
#include "ui/kit/lists/search_picker.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// No entry gives nullopt, which the callers pass on to clear a message shown earlier.
std::optional<QString> errorOf(const RegisterController* c, const char* key)
{
    const auto& map = c->errors.get();
    const auto it = map.find(QString::fromLatin1(key));
    if (it == map.end())
        return std::nullopt;
    return it.value();
}

// Without margins or spacing, so the gaps in these views are exactly the addSpacing() calls.
QVBoxLayout* column(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// Wraps the text in LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE, so a phone number or an
// e-mail address keeps its order inside a right-to-left interface.
QString ltrIsolate(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// A flag emoji drawn as the picker field's leading text.
QWidget* flagLabel(const QString& flag)
{
    auto* label = new TextLine(flag, AppTextStyles::font(TextRole::emoji), AppColors::ink);
    return label;
}

QCoro::Task<> pickCountry(QPointer<RegisterController> c)
{
    QList<PickerItem<int>> items;
    std::optional<int> selected;
    // A copy, because the picker returns a position: if the options are loaded again while it is
    // open, the index still points into the list the user saw.
    const QList<Json> list = c->countries.get();
    for (int i = 0; i < list.size(); ++i) {
        const Json& country = list.at(i);
        items.append(PickerItem<int>{i, JsonRead::str(country, "name"), JsonRead::str(country, "calling_code"),
                                     PickerLeading::text(JsonRead::str(country, "flag"), 36),
                                     JsonRead::str(country, "code")});
        // Compares the whole object, not just its code, to find the row to preselect.
        if (c->country.get() && *c->country.get() == country)
            selected = i;
    }
    auto shown = showSearchPicker<int>(items, TextKey("reg.choose_country"), selected);
    const std::optional<int> index = co_await shown;
    // The controller may be gone by the time the picker closes, and without a choice there is no
    // index; in both cases nothing changes.
    if (c && index && *index < list.size())
        c->pickCountry(list.at(*index));
}

QCoro::Task<> pickCurrency(QPointer<RegisterController> c)
{
    // Identified by their code, so unlike the country picker this needs no copy of the list after
    // the await.
    QList<PickerItem<QString>> items;
    for (const auto& [code, name] : c->currencies.get())
        items.append(PickerItem<QString>{code, name});
    auto shown = showSearchPicker<QString>(items, TextKey("reg.choose_currency"), c->currency.get());
    const std::optional<QString> code = co_await shown;
    if (c && code)
        c->pickCurrency(*code);
}

} // namespace

AccountStep::AccountStep(RegisterController* c, QWidget* parent) : QWidget(parent), c_(c)
{
    auto* col = column(this);
    name_ = new AppTextField(c->name);
    name_->setLabel(TextKey("reg.name"));
    name_->setHint(TextKey("reg.name_hint"));
    name_->setIcon(AppIcons::user);
    name_->setValidator(&V::required);
    email_ = auth_bits::emailField(c->email);
    email_->setHint(TextKey("reg.email_hint"));
    password_ = new AppTextField(c->password);
    password_->setLabel(TextKey("auth.password"));
    password_->setHint(TextKey("reg.password_hint"));
    password_->setIcon(AppIcons::lock);
    password_->setValidator(&V::password);
    password_->setObscure(true);
    password_->setLtr(true);
    bar_ = new StrengthBar;
    col->addWidget(name_);
    col->addSpacing(14);
    col->addWidget(email_);
    col->addSpacing(14);
    col->addWidget(password_);
    col->addSpacing(10);
    col->addWidget(bar_);

    // Submitting a field moves on to the next one: name, e-mail, password, and from there to the
    // next step.
    connect(name_, &AppTextField::submitted, this, [this] { email_->editor()->setFocus(); });
    connect(email_, &AppTextField::submitted, this, [this] { password_->editor()->setFocus(); });
    connect(password_, &AppTextField::submitted, this, [c] { c->next(); });
    // A message from the service is dropped as soon as the user edits the field it belongs to.
    connect(name_, &AppTextField::changed, this, [c] { c->dropError(QStringLiteral("u_name")); });
    connect(email_, &AppTextField::changed, this, [c] { c->dropError(QStringLiteral("u_email")); });

    // Ties the fields to the key that validateStep_() runs when the user presses Next.
    AppTextField::bind(c->accountKey, this);
    subs_.push_back(c->errors.listen([this](const auto&) { showErrors_(); }));
    // The bar depends on the score and on whether the password is empty. Both are followed, since
    // a first weak character can end the emptiness without changing the score.
    auto strength = [this, c] { bar_->setScore(c->strength.get(), c->password.get().isEmpty()); };
    subs_.push_back(c->strength.listen([strength](int) { strength(); }));
    subs_.push_back(c->password.listen([strength](const QString&) { strength(); }));
    // The view is also built when the user returns to this step, so the existing password and
    // messages are applied at once.
    strength();
    showErrors_();
}

void AccountStep::showErrors_()
{
    name_->setErrorText(errorOf(c_, "u_name"));
    email_->setErrorText(errorOf(c_, "u_email"));
    password_->setErrorText(errorOf(c_, "u_password"));
}

StoreStep::StoreStep(RegisterController* c, QWidget* parent) : QWidget(parent), c_(c)
{
    // Installs the QVBoxLayout that rebuild_() later casts layout() to, so it has to come first.
    column(this);
    auto refresh = [this](const auto&) { rebuild_(); };
    // The option lists need no listeners of their own: the controller fills them before
    // optionsLoading turns false, and that change rebuilds the form.
    subs_.push_back(c->optionsLoading.listen(refresh));
    subs_.push_back(c->optionsError.listen(refresh));
    subs_.push_back(c->storeType.listen([this](const auto&) { showChoices_(); }));
    subs_.push_back(c->country.listen([this](const auto&) { showChoices_(); }));
    subs_.push_back(c->currency.listen([this](const auto&) { showChoices_(); }));
    subs_.push_back(c->errors.listen([this](const auto&) { showErrors_(); }));
    rebuild_();
}

// Replaces the whole body with the one that fits the current state: skeleton, error or form.
void StoreStep::rebuild_()
{
    if (body_)
        body_->deleteLater();
    // The old widgets are on their way out, so none of these pointers may be used again. A null
    // form_ also tells showChoices_() and showErrors_() that there is nothing to fill.
    body_ = nullptr;
    form_ = nullptr;
    storeName_ = city_ = phone_ = nullptr;
    country_ = currency_ = nullptr;
    grid_ = nullptr;
    typeError_ = nullptr;
    auto* col = static_cast<QVBoxLayout*>(layout());
    RegisterController* c = c_;

    // Tested before the error: a failed load sets optionsError while optionsLoading is still true,
    // and the error view follows when loading turns false.
    if (c->optionsLoading.get()) {
        auto* shapes = new QWidget;
        auto* l = column(shapes);
        l->addWidget(new SkeletonBox(std::nullopt, 52, 14));
        l->addSpacing(14);
        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(10);
        tiles->addWidget(new SkeletonBox(std::nullopt, 96, 18));
        tiles->addWidget(new SkeletonBox(std::nullopt, 96, 18));
        l->addLayout(tiles);
        l->addSpacing(14);
        l->addWidget(new SkeletonBox(std::nullopt, 52, 14));
        body_ = new Shimmer(shapes);
        col->addWidget(body_);
        return;
    }
    if (c->optionsError.get()) {
        body_ = new ErrorView(c->optionsError.get(), [c] { detached(c->loadOptions()); });
        col->addWidget(body_);
        return;
    }

    // form_ and body_ are the same widget here; only form_ says that it holds the fields.
    form_ = body_ = new QWidget;
    auto* l = column(form_);
    storeName_ = new AppTextField(c->storeName);
    storeName_->setLabel(TextKey("reg.store_name"));
    storeName_->setHint(TextKey("reg.store_name_hint"));
    storeName_->setIcon(AppIcons::storefront);
    storeName_->setValidator(&V::required);
    // With form_ as the context object, the connection ends together with this form and does not
    // outlast a rebuild.
    connect(storeName_, &AppTextField::changed, form_, [c] { c->dropError(QStringLiteral("s_name")); });
    l->addWidget(storeName_);
    l->addSpacing(18);
    l->addWidget(new TextLine(TextKey("reg.store_type"), AppTextStyles::font(TextRole::rowTitle), AppColors::ink));
    l->addSpacing(2);
    auto* hint = new TextLine(TextKey("reg.store_type_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    wrappingText(hint, 2);
    l->addWidget(hint);
    l->addSpacing(10);
    grid_ = new TypeGrid;
    l->addWidget(grid_);
    typeError_ = new TextLine({}, AppTextStyles::font(TextRole::note), AppColors::danger);
    typeError_->setContentsMargins(0, 6, 0, 0);
    l->addWidget(typeError_);
    l->addSpacing(18);

    country_ = new PickerField(TextKey("reg.country"));
    country_->setPlaceholder(TextKey("reg.choose_country"));
    // The picker stays open across an await, so its coroutine gets a guarded pointer rather than
    // the plain one.
    QPointer<RegisterController> guard(c);
    country_->setOnTap([guard] { detached(pickCountry(guard)); });
    l->addWidget(country_);
    l->addSpacing(14);

    auto* halves = new QHBoxLayout;
    halves->setSpacing(10);
    city_ = new AppTextField(c->city);
    city_->setLabel(TextKey("reg.city"));
    city_->setIcon(AppIcons::buildings);
    city_->setOptional(true);
    halves->addWidget(city_, 1, Qt::AlignTop);
    currency_ = new PickerField(TextKey("reg.currency"));
    currency_->setPlaceholder(QStringLiteral("—"));
    currency_->setIcon(AppIcons::coins);
    currency_->setOnTap([guard] { detached(pickCurrency(guard)); });
    halves->addWidget(currency_, 1, Qt::AlignTop);
    l->addLayout(halves);
    l->addSpacing(14);

    phone_ = new AppTextField(c->phone);
    phone_->setLabel(TextKey("reg.phone"));
    phone_->setIcon(AppIcons::phone);
    phone_->setValidator(&V::phone);
    phone_->setKeyboardType(KeyboardType::phone);
    phone_->setLtr(true);
    connect(phone_, &AppTextField::changed, form_, [c] { c->dropError(QStringLiteral("u_phone")); });
    connect(phone_, &AppTextField::submitted, form_, [c] { c->next(); });
    l->addWidget(phone_);

    col->addWidget(form_);
    // Each rebuild creates new fields, so they have to be tied to storeKey again.
    AppTextField::bind(c->storeKey, form_);
    // The pickers, type cards and messages start out blank; these two calls fill in what the
    // controller already holds.
    showChoices_();
    showErrors_();
}

void StoreStep::showChoices_()
{
    // Choices can change while the skeleton is up: loadOptions() picks the default country before
    // it ends the loading state.
    if (!form_)
        return;
    RegisterController* c = c_;
    // Cards are created only when their number differs from the list, in practice for a new grid.
    // A tap on a card comes back here through storeType, and the card whose action is still
    // running must not be replaced then.
    if (grid_->cards().size() != c->storeTypes.get().size()) {
        QList<TypeCard*> cards;
        for (const Json& type : c->storeTypes.get()) {
            const QString key = JsonRead::str(type, "key");
            cards.append(new TypeCard(type, false, [c, key] { c->pickType(key); }));
        }
        grid_->setCards(cards);
    }
    // While no type is chosen, the empty optional equals no key and every card is unselected.
    for (TypeCard* card : grid_->cards())
        card->setSelected(c->storeType.get() == card->key());

    const std::optional<Json>& country = c->country.get();
    if (country) {
        country_->setValue(JsonRead::str(*country, "name"));
        // The flag takes the place of the globe icon, so the icon is removed here and put back
        // when no country is set.
        country_->setIcon(std::nullopt);
        country_->setLeading(flagLabel(JsonRead::str(*country, "flag")));
    } else {
        country_->setValue(std::nullopt);
        country_->setLeading(nullptr);
        country_->setIcon(AppIcons::globe);
    }
    currency_->setValue(c->currency.get());
    const QString code = c->callingCode();
    // For display only: "+1-684" is shown as "+1684" and two spaces. The number in the request is
    // put together by fullPhone().
    phone_->setPrefixText(code.isEmpty() ? QString() : QString(code).remove(u'-') + QStringLiteral("  "));
}

void StoreStep::showErrors_()
{
    if (!form_)
        return;
    storeName_->setErrorText(errorOf(c_, "s_name"));
    phone_->setErrorText(errorOf(c_, "u_phone"));
    country_->setErrorText(errorOf(c_, "s_country"));
    currency_->setErrorText(errorOf(c_, "s_currency"));
    const std::optional<QString> type = errorOf(c_, "store_type");
    // The type grid is not a field with a message of its own, so this separate line is hidden when
    // there is no error and then takes up no room.
    typeError_->setText(type.value_or(QString()));
    typeError_->setVisible(type.has_value());
}

// A snapshot without subscriptions: an edit button leads to another step, and coming back builds a
// new view with the new values.
ReviewStep::ReviewStep(RegisterController* c, QWidget* parent) : QWidget(parent)
{
    auto* col = column(this);
    col->addWidget(new TextLine(TextKey("reg.review_title"), AppTextStyles::font(TextRole::stepTitle), AppColors::ink));
    col->addSpacing(10);

    class Box : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(AppColors::border), 1));
            p.setBrush(QColor(AppColors::page));
            // A 1 px line is centred on its path, so the half-pixel inset puts it on whole pixels.
            // In a box 100 wide the edges run at 0.5 and 99.5 and cover 0 to 1 and 99 to 100.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        }
    };
    auto* box = new Box;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(14, 6, 14, 6);
    rows->setSpacing(0);

    // Captures by reference and is therefore used only inside this constructor; the edit action
    // outlives it and so takes c and step by value. The step numbers passed below, 0 and 1, are
    // kAccountStep and kStoreStep.
    auto row = [&](TvIcon glyph, const char* label, const QString& value, int step, bool ltr) {
        auto* line = new QWidget;
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 7, 0, 7);
        l->setSpacing(0);
        l->addWidget(new IconLabel(glyph, 18, AppColors::primary), 0, Qt::AlignVCenter);
        l->addSpacing(10);
        auto* name = new TextLine(TextKey(label), AppTextStyles::font(TextRole::note), AppColors::muted);
        name->setFixedWidth(92);
        l->addWidget(name, 0, Qt::AlignVCenter);
        auto* shown =
            new TextLine(ltr ? ltrIsolate(value) : value, AppTextStyles::font(TextRole::message), AppColors::ink);
        wrappingText(shown, ltr ? 1 : 4);
        values_.append(shown);
        l->addWidget(shown, 1, Qt::AlignVCenter);
        l->addWidget(auth_bits::textButton(TextKey("reg.edit"), [c, step] { c->goTo(step); }), 0, Qt::AlignVCenter);
        rows->addWidget(line);
    };
    row(AppIcons::user, "reg.name", c->name.get().trimmed(), 0, false);
    row(AppIcons::envelope, "auth.email", c->email.get().trimmed(), 0, true);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    // The Window colour is what autoFillBackground paints, which turns the 1 px high widget into a
    // line.
    pal.setColor(QPalette::Window, QColor(AppColors::border));
    divider->setPalette(pal);
    rows->addWidget(divider);
    row(AppIcons::storefront, "reg.store_name", c->storeName.get().trimmed(), 1, false);
    row(AppIcons::deviceMobile, "reg.store_type", c->storeTypeLabel(), 1, false);
    // Only the parts that exist are joined: country and city give "country · city", and a missing
    // city leaves no stray separator.
    QStringList place;
    if (c->country.get()) {
        const QString n = JsonRead::str(*c->country.get(), "name");
        if (!n.isEmpty())
            place.append(n);
    }
    if (!c->city.get().trimmed().isEmpty())
        place.append(c->city.get().trimmed());
    row(AppIcons::mapPin, "reg.country", place.join(QStringLiteral(" · ")), 1, false);
    row(AppIcons::coins, "reg.currency", c->currency.get().value_or(QString()), 1, false);
    // The same fullPhone() that submit() sends, so the user reviews the number in its final form.
    row(AppIcons::phone, "reg.phone", c->fullPhone(), 1, true);
    col->addWidget(box);
}

// In the order of the rows: name, e-mail, store name, store type, place, currency, phone.
QStringList ReviewStep::values() const
{
    QStringList out;
    for (const TextLine* v : values_)
        out.append(v->text());
    return out;
}
