/*
 * Shows the shop's record as a form of three cards: logo and name, contact, and location with
 * currency. The page listens to its controller: while there is no data, show_() keeps the stack
 * waiting, with the error and a retry; the first data builds the form and the save bar once, and
 * later data only refreshes them. Text fields are built directly on the controller's values, while
 * the pickers, the header and the save button are refilled by the sync methods. The picker
 * coroutines write a choice into the controller, whose listeners then update the display.
 */
#include "features/settings/store/store_settings_page.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/ui_text.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/answer_stack.h"
#include "ui/kit/layout/save_bar.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/picker_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/lists/search_picker.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

// The logo square: the picked file filling it, else the stored picture fitted inside, else the
// shop icon; a pencil badge at the bottom corner on the end side says that a tap changes it.
class LogoSquare : public Pressable {
public:
    static constexpr int kSide = 84;
    static constexpr int kBadge = 26;

    LogoSquare()
    {
        setObjectName(QStringLiteral("logoSquare"));
        // The badge reaches past the square by a third of its size: 26 / 3 gives 8, so the widget
        // is 92 by 92 around a square of 84.
        setFixedSize(kSide + kBadge / 3, kSide + kBadge / 3);
        setCursor(Qt::PointingHandCursor);
        setScale(0.97);
    }

    void setPicked(const std::optional<QString>& path)
    {
        // Without a path, or with a file that can't be read as a picture, picked_ is a null image,
        // and painting falls back to the stored picture or the icon.
        picked_ = path ? QImage(*path) : QImage();
        update();
    }

    void setUrl(const QString& url)
    {
        // The header is synced after each load, so the same address comes in often; stopping here
        // avoids a new download and a flicker.
        if (url == url_)
            return;
        url_ = url;
        // Cleared before the load starts, so that the old picture does not stand for the new
        // address and an answer that comes at once is not wiped.
        stored_ = QImage();
        if (!url.isEmpty()) {
            QPointer<LogoSquare> self(this);
            NetworkImage::instance().load(QUrl(url), this, [self, url](const QImage& image) {
                // The answer may come after the square is gone or has moved on to another address;
                // a late picture for the old address is dropped.
                if (self && self->url_ == url) {
                    self->stored_ = image;
                    self->update();
                }
            });
        }
        update();
    }

    bool showsPicked() const { return !picked_.isNull(); }
    bool showsStored() const { return picked_.isNull() && !stored_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, kSide, kSide);
        QPainterPath clip;
        clip.addRoundedRect(box, 20, 20);
        p.fillPath(clip, AppColors::surface.color());
        p.save();
        p.setClipPath(clip);
        if (!picked_.isNull()) {
            // Fills the square and lets the clip cut the rest: a picture of 400 by 200 becomes 168
            // by 84, centred, so 42 are lost on the left and on the right.
            const QSizeF size = QSizeF(picked_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), picked_);
        } else if (!stored_.isNull()) {
            // A stored logo is shown whole, with a margin of 6: within the inner 72 by 72, a
            // picture of 400 by 200 becomes 72 by 36.
            const QRectF inner = box.adjusted(6, 6, -6, -6);
            const QSizeF size = QSizeF(stored_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size), stored_);
        } else {
            AppIcons::storefront.paint(p, box, 36, AppColors::muted.color(), layoutDirection());
        }
        // Lifts the clip, which would otherwise cut off the outer half of the border line and the
        // part of the badge outside the square.
        p.restore();
        p.setPen(QPen(AppColors::border.color(), 1));
        p.drawPath(clip);
        // The badge sits on the end side: the right in left to right, the left in right to left.
        const qreal x = layoutDirection() == Qt::RightToLeft ? 0 : width() - kBadge;
        const QRectF badge(x, height() - kBadge, kBadge, kBadge);
        p.setPen(QPen(AppColors::card.color(), 2));
        p.setBrush(AppColors::primary.color());
        p.drawEllipse(badge);
        AppIcons::pencilSimple.paint(p, badge, 14, AppColors::white.color(), layoutDirection());
    }

private:
    QImage picked_;
    QImage stored_;
    QString url_;
};

namespace {

constexpr int kSkeletons = 6;
constexpr int kSkeletonHeight = 64;
constexpr int kCardGap = 14;

AppCard* formCard(QWidget* inner)
{
    auto* card = new AppCard(inner);
    card->setPadding(18);
    card->setRadius(22);
    return card;
}

// The constructor installs the layout on w, so a caller that needs no more than that can ignore
// the result and reach it later through w->layout().
QVBoxLayout* vbox(QWidget* w, int spacing)
{
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

} // namespace

StoreSettingsPage::StoreSettingsPage(QWidget* parent) : PageScaffold(TextKey("set.store"), nullptr, parent)
{
    setObjectName(QStringLiteral("storeSettingsPage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    content_ = new QWidget;
    vbox(content_, 0);
    stack_ = new AnswerStack(kSkeletons, kSkeletonHeight, content_);
    setBody(stack_);

    StoreSettingsController* c = controller_.get();
    // stack_ has to exist by now, as show_() works on it. Data and error choose between waiting
    // and form; the other listeners only touch parts of a built form and check that those parts
    // exist.
    dataSub_ = c->data.listen([this](const std::optional<StoreRecord>&) { show_(); });
    errorSub_ = c->error.listen([this](const std::exception_ptr&) { show_(); });
    savingSub_ = c->saving.listen([this](const bool&) { syncSaving_(); });
    countrySub_ = c->country.listen([this](const int&) { syncPickers_(); });
    currencySub_ = c->currency.listen([this](const QString&) { syncPickers_(); });
    logoSub_ = c->logo.listen([this](const std::optional<QString>& path) {
        if (logo_)
            logo_->setPicked(path);
    });
    nameErrorSub_ = c->nameError.listen([this](const std::optional<QString>& error) {
        // The controller's text serves only as a sign that there is an error: the field gets the
        // translation key instead. An empty error clears the field's message.
        if (AppTextField* name = fields_.value(QStringLiteral("name")))
            name->setErrorText(error ? std::optional<UiText>(TextKey("val.required")) : std::nullopt);
    });
    // Puts the present state on the page without waiting for a first change.
    show_();
}

StoreSettingsPage::~StoreSettingsPage()
{
    // The listeners hold this, so they are cancelled before the members they use are destroyed. A
    // new subscription has to be added to this list.
    for (Subscription* s : {&dataSub_, &errorSub_, &savingSub_, &countrySub_, &currencySub_, &logoSub_, &nameErrorSub_})
        s->cancel();
}

void StoreSettingsPage::show_()
{
    StoreSettingsController* c = controller_.get();
    // Only missing data leads back to waiting. If a reload fails once the form is up, data is
    // still there, so the form and what was typed in it stay.
    if (!c->data.get()) {
        stack_->showWaiting(c->error.get(), [c] { detached(c->load()); });
        return;
    }
    // The form is built once; a reload refills its inputs through their controllers.
    if (!built_) {
        built_ = true;
        content_->layout()->addWidget(form_());
        auto* bar = new SaveBar(kMaxWidth);
        save_ = bar->button();
        setBottom(bar);
        stack_->showContent();
        // Comes after the form has been added, so that the fields are already under content_ when
        // they are bound to the key. From then on the controller's save() validates them.
        AppTextField::bind(c->formKey, content_);
    }
    syncHeader_();
    syncPickers_();
    syncSaving_();
}

QWidget* StoreSettingsPage::form_()
{
    auto* w = new QWidget;
    QVBoxLayout* col = vbox(w, kCardGap);
    // The second argument numbers the cards in the order in which they stand.
    col->addWidget(Enter::enter(header_(), 0));
    col->addWidget(Enter::enter(contact_(), 1));
    col->addWidget(Enter::enter(location_(), 2));
    col->addStretch(1);
    return w;
}

QWidget* StoreSettingsPage::header_()
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    logo_ = new LogoSquare;
    StoreSettingsController* c = controller_.get();
    logo_->setOnTap([c] { detached(c->pickLogo()); });
    // The logo listener does nothing while logo_ is null, so a file picked before the header
    // existed is handed over here.
    logo_->setPicked(c->logo.get());
    row->addWidget(logo_, 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    QVBoxLayout* col = vbox(texts, 6);
    headerName_ = new TextLine(QString(), AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    headerName_->setObjectName(QStringLiteral("headerName"));
    headerName_->setMaxLines(2);
    col->addWidget(headerName_);
    publicPage_ = new TextButton(TextKey("set.public_page"), AppColors::primary);
    publicPage_->setObjectName(QStringLiteral("publicPage"));
    publicPage_->setGlyph(AppIcons::globe);
    connect(publicPage_, &TextButton::clicked, this, [] {
        // Both the session and the address are looked up at the click, so the button follows the
        // store the session holds at that moment. Without a session the click does nothing.
        if (SessionService* s = SessionService::I())
            detached(Launch::url(JsonRead::str(s->store(), "public_page")));
    });
    col->addWidget(publicPage_, 0, Qt::AlignLeading);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    return formCard(inner);
}

QWidget* StoreSettingsPage::contact_()
{
    StoreSettingsController* c = controller_.get();
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 12);
    auto* name = new AppTextField(c->name);
    name->setObjectName(QStringLiteral("store.name"));
    name->setLabel(TextKey("set.store_name"));
    name->setIcon(AppIcons::storefront);
    // The key, not the object name, is what field() and the listener for the name's error look up,
    // so it must stay "name".
    fields_.insert(QStringLiteral("name"), name);
    col->addWidget(name);
    auto* phone = new AppTextField(c->phone);
    phone->setObjectName(QStringLiteral("store.phone"));
    phone->setLabel(TextKey("set.store_phone"));
    phone->setIcon(AppIcons::phone);
    phone->setKeyboardType(KeyboardType::phone);
    // Phone numbers, and the e-mail address below, are written left to right even when the page
    // runs right to left.
    phone->setLtr(true);
    fields_.insert(QStringLiteral("phone"), phone);
    col->addWidget(phone);
    auto* email = new AppTextField(c->email);
    email->setObjectName(QStringLiteral("store.email"));
    email->setLabel(TextKey("set.store_email"));
    email->setIcon(AppIcons::envelope);
    email->setKeyboardType(KeyboardType::email);
    email->setLtr(true);
    email->setOptional(true);
    fields_.insert(QStringLiteral("email"), email);
    col->addWidget(email);
    return formCard(inner);
}

QWidget* StoreSettingsPage::location_()
{
    StoreSettingsController* c = controller_.get();
    auto* inner = new QWidget;
    QVBoxLayout* col = vbox(inner, 12);
    country_ = new PickerField(TextKey("reg.country"));
    country_->setObjectName(QStringLiteral("country"));
    country_->setIcon(AppIcons::globe);
    country_->setPlaceholder(TextKey("val.choose"));
    // A picker field holds no choice of its own: the tap starts the coroutine, which sets the
    // controller's country, and the listener brings the new value back through syncPickers_().
    country_->setOnTap([this] { detached(pickCountry_()); });
    col->addWidget(country_);
    auto* city = new AppTextField(c->city);
    city->setObjectName(QStringLiteral("store.city"));
    city->setLabel(TextKey("set.city"));
    city->setIcon(AppIcons::buildings);
    fields_.insert(QStringLiteral("city"), city);
    col->addWidget(city);
    auto* address = new AppTextField(c->address);
    address->setObjectName(QStringLiteral("store.address"));
    address->setLabel(TextKey("set.address"));
    address->setIcon(AppIcons::mapPin);
    address->setMaxLines(2);
    fields_.insert(QStringLiteral("address"), address);
    col->addWidget(address);
    currency_ = new PickerField(TextKey("set.currency"));
    currency_->setObjectName(QStringLiteral("currency"));
    currency_->setIcon(AppIcons::coins);
    currency_->setOnTap([this] { detached(pickCurrency_()); });
    col->addWidget(currency_);
    auto* hint = new TextLine(TextKey("set.currency_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint->setMaxLines(3);
    col->addWidget(hint);
    return formCard(inner);
}

// Shows the record as loaded, not the form's values, so the name in the header stays the same
// while the user types and changes with the next load. The link to the public page is hidden for a
// shop without a slug.
void StoreSettingsPage::syncHeader_()
{
    const std::optional<StoreRecord>& record = controller_->data.get();
    if (!record || !headerName_)
        return;
    headerName_->setText(record->name);
    publicPage_->setVisible(!record->slug.isEmpty());
    logo_->setUrl(record->logoUrl);
}

void StoreSettingsPage::syncPickers_()
{
    // Country and currency fields are both made in location_(), so this one test covers the two.
    if (!country_)
        return;
    StoreSettingsController* c = controller_.get();
    if (const std::optional<StoreCountry> chosen = c->chosenCountry())
        country_->setValue(chosen->flag + QStringLiteral("  ") + chosen->name);
    else
        country_->setValue(std::nullopt);
    // An empty code becomes no value, so the field does not show an empty text as if it were a
    // choice.
    const QString code = c->currency.get();
    currency_->setValue(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
}

void StoreSettingsPage::syncSaving_()
{
    // The button belongs to the save bar, which is made together with the form; saving can be
    // reported before that.
    if (!save_)
        return;
    StoreSettingsController* c = controller_.get();
    save_->setLoading(c->saving.get());
    save_->setOnPressed([c] { detached(c->save()); });
}

// Offers the countries loaded so far and waits for a choice. The page may be closed while the
// picker is open, so self is tested before the controller is used again; a cancelled picker yields
// no value and changes nothing.
QCoro::Task<> StoreSettingsPage::pickCountry_()
{
    QPointer<StoreSettingsPage> self(this);
    QList<PickerItem<int>> items;
    for (const StoreCountry& c : controller_->countries.get())
        items.append(PickerItem<int>{c.id, c.name, c.callingCode, PickerLeading::text(c.flag), c.code});
    const int current = controller_->country.get();
    // The controller's 0 means no choice, and the picker expects that as an empty optional rather
    // than as an id.
    auto picking =
        showSearchPicker<int>(items, TextKey("reg.country"), current != 0 ? std::optional<int>(current) : std::nullopt);
    const std::optional<int> picked = co_await picking;
    if (self && picked)
        self->controller_->country.set(*picked);
}

// Works like pickCountry_(), with the code as both value and label. The codes come from
// currencyCodes(), so the shop's current currency is in the list even if the service no longer
// offers it.
QCoro::Task<> StoreSettingsPage::pickCurrency_()
{
    QPointer<StoreSettingsPage> self(this);
    QList<PickerItem<QString>> items;
    for (const QString& code : controller_->currencyCodes())
        items.append(PickerItem<QString>{code, code});
    const QString current = controller_->currency.get();
    auto picking = showSearchPicker<QString>(items, TextKey("set.currency"),
                                             current.isEmpty() ? std::nullopt : std::optional<QString>(current));
    const std::optional<QString> picked = co_await picking;
    if (self && picked)
        self->controller_->currency.set(*picked);
}

AppTextField* StoreSettingsPage::field(const QString& name) const
{
    // Null for an unknown name, and for each name until the form is built.
    return fields_.value(name);
}

// LogoSquare is defined in this source file, so callers get it as a plain widget; null until the
// form is built.
QWidget* StoreSettingsPage::logoSquare() const
{
    return logo_;
}

bool StoreSettingsPage::skeletonShown() const
{
    return stack_->skeletonShown();
}

bool StoreSettingsPage::errorShown() const
{
    return stack_->errorShown();
}
