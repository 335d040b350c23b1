/*
 * Builds the part sheet out of text fields, chips and pickers bound to the observables of a
 * PartFormController, and turns taps on its two buttons into a save. The three money texts live in
 * the form itself and are parsed by amounts_() at the moment of saving; the other inputs write to
 * the controller directly. State flows back through the subscriptions in subs_: busy flags, error
 * keys, the quantity and the photo address each refresh their own widgets. The constructor builds
 * the header, toggle and block before it subscribes and calls setMoreOpen() and showBuy_(),
 * because those work on the widgets made there. A successful save closes the sheet with the saved
 * part and may then open the label sheet.
 */
#include "features/parts/form/part_form.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/model/buy_mode.h"
#include "features/parts/parts.h"
#include "features/parts/widgets/buy_fields.h"
#include "features/repairs/repairs.h"
#include "features/store_card/store_card.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kPadding = 20;

// Gives an empty string while there is no session service, so a money field can be built without
// one and simply has no prefix text.
QString currency()
{
    return SessionService::I() ? SessionService::I()->currency() : QString();
}

// The text is held by the caller's observable, passed by reference, so whoever owns `value` (the
// form or its controller) is also where the text is read on saving. `label` and `hint` are
// translation keys; a null hint leaves the field without one.
AppTextField* field(Obs<QString>& value, const char* name, const char* label, const char* hint = nullptr)
{
    auto* f = new AppTextField(value);
    f->setObjectName(QString::fromLatin1(name));
    f->setLabel(TextKey(label));
    if (hint)
        f->setHint(TextKey(hint));
    return f;
}

// Laid out left to right even in a right-to-left language. The currency is read once, when the
// field is built.
AppTextField* moneyField(Obs<QString>& value, const char* name, const char* label)
{
    AppTextField* f = field(value, name, label);
    f->setLtr(true);
    f->setKeyboardType(KeyboardType::decimal);
    f->setInputFormatters(moneyFormatters());
    f->setPrefixText(currency());
    return f;
}

// The pattern lists just 0 to 9, which leaves out signs and decimal points, since the controller
// reads these texts with toInt().
AppTextField* digitsField(Obs<QString>& value, const char* name, const char* label)
{
    AppTextField* f = field(value, name, label);
    f->setLtr(true);
    f->setKeyboardType(KeyboardType::number);
    f->setInputFormatters({latinDigitsInput(), allowCharacters(QRegularExpression(QStringLiteral("[0-9]")))});
    return f;
}

TextLine* heading(const char* key)
{
    return new TextLine(TextKey(key), AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted);
}

// The part's photo as a 64 px square, the package icon while there is none or it cannot be loaded.
class PhotoPreview : public QWidget {
public:
    static constexpr int kSide = 64;

    PhotoPreview()
    {
        setObjectName(QStringLiteral("partPhotoPreview"));
        setFixedSize(kSide, kSide);
    }
    // The stored photo at `url`; a photo picked here stays shown instead.
    void show(const QString& url)
    {
        // A picked photo wins over the stored one. After a successful upload the controller's new
        // imageUrl arrives here too, and this return keeps the picked image on screen without a
        // reload.
        if (!local_.isNull())
            return;
        // Cleared before the load, so that an empty url, or a load still under way, leaves the
        // null image for which paintEvent() draws the icon.
        image_ = QImage();
        update();
        if (url.isEmpty())
            return;
        // Decoded at twice the side: sharp on a high-density screen, small in memory.
        NetworkImage::instance().load(QUrl(url), 2 * kSide, this, [this](const QImage& image) {
            // Checked again on arrival: a photo may have been picked while the stored one was
            // loading, and the late result must not replace it.
            if (!local_.isNull())
                return;
            image_ = image;
            update();
        });
    }
    // The picked file, shown while it uploads; read now, as the file goes once it is sent.
    void showLocal(const QString& path)
    {
        QImage picked(path);
        // An unreadable file gives a null image, and so the icon. Otherwise the picture is scaled
        // to cover 128 x 128 with its proportions kept: 400 x 200 becomes 256 x 128. The overhang
        // is cut off when painting.
        local_ = picked.isNull()
                     ? QImage()
                     : picked.scaled(2 * kSide, 2 * kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        image_ = local_;
        update();
    }
    // The upload failed: the stored photo again.
    void dropLocal(const QString& url)
    {
        // The local image has to be cleared first, as show() does nothing while one is set.
        local_ = QImage();
        show(url);
    }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 14, 14);
        // Set before the background is filled, so that the tint, too, gets the rounded corners.
        p.setClipPath(clip);
        p.fillRect(rect(), AppColors::tint.color());
        if (image_.isNull()) {
            AppIcons::package.paint(p, QRectF(rect()), 26, AppColors::muted.color(), layoutDirection());
            return;
        }
        // Scaled in device pixels rather than logical ones, to stay sharp: at a ratio of 2 the 64
        // px square needs 128 x 128.
        const QImage cover =
            image_.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The centred part of the scaled picture, in its own pixels. A 256 x 128 cover at ratio 2
        // gives x = (256 - 128) / 2 = 64 and a width of 128, so 64 pixels are cut from each side.
        const QRectF from((cover.width() - width() * devicePixelRatioF()) / 2,
                          (cover.height() - height() * devicePixelRatioF()) / 2, width() * devicePixelRatioF(),
                          height() * devicePixelRatioF());
        p.drawImage(QRectF(rect()), cover, from);
    }

private:
    QImage image_;
    QImage local_;
};

// The chevron of "More details": down while the block is closed, turned to point up while it is open.
class MoreChevron : public QWidget {
public:
    // Runs for the same kMoreMs and with the same OutCubic curve as the block's height in
    // setMoreOpen(), so that arrow and block move together. Each change of the tween repaints the
    // widget.
    explicit MoreChevron(QWidget* parent = nullptr)
        : QWidget(parent), turn_(PartForm::kMoreMs, QEasingCurve(QEasingCurve::OutCubic), this)
    {
        setObjectName(QStringLiteral("partMoreChevron"));
        setFixedSize(24, 24);
        connect(&turn_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    }
    // Without `animate` the turn jumps to its end value, as when the form is built and not yet on
    // screen.
    void setOpen(bool open, bool animate)
    {
        if (animate)
            turn_.animateTo(open ? 1 : 0);
        else
            turn_.jumpTo(open ? 1 : 0);
    }
    qreal turn() const { return turn_.value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin is moved to the centre for the rotation and back again; rotating about the
        // top left corner would swing the icon out of the widget. A turn of 0.5 gives 90 degrees,
        // 1 gives 180.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180 * turn_.value());
        p.translate(-width() / 2.0, -height() / 2.0);
        AppIcons::caretDown.paint(p, QRectF(rect()), 18, AppColors::primary.color(), layoutDirection());
    }

private:
    KitTween turn_;
};

} // namespace

// The controller gets copies of `initial` and `barcode`, so `initial` can still be read below for
// the money texts. Label settings that are not a JSON object are replaced by an empty object.
PartForm::PartForm(std::optional<Json> initial, std::optional<QString> barcode, Json labelSettings, QWidget* parent)
    : QWidget(parent),
      controller_(initial, barcode),
      labelSettings_(labelSettings.is_object() ? labelSettings : Json::object())
{
    setObjectName(QStringLiteral("partForm"));
    // Filled before header_() and moreBlock_() build the money fields on these texts. For a new
    // part they stay empty.
    if (initial) {
        priceText_.set(moneyInput(JsonRead::dbl(*initial, "unit_price")));
        costText_.set(moneyInput(JsonRead::dbl(*initial, "unit_cost")));
        originalText_.set(moneyInput(JsonRead::dbl(*initial, "part_original_price")));
    }
    PartFormController* c = controller_.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(12);
    column->addWidget(new TextLine(TextKey(c->edit() ? "parts.edit" : "parts.add"),
                                   AppTextStyles::font(TextRole::titleLarge, QFont::Bold), AppColors::ink));
    column->addWidget(header_());
    column->addWidget(moreToggle_());
    column->addWidget(moreBlock_());
    // The index of the first button: title, header, toggle and block take 0 to 3, so this is 4. It
    // has to be taken before the buttons are added, and a row added above them moves it along.
    const int actions = column->count();
    save_ = new AppButton(TextKey("common.save"), [this] { save(false); });
    save_->setObjectName(QStringLiteral("partSave"));
    save_->setExpand(true);
    column->addWidget(save_);
    saveLabel_ = new AppButton(TextKey("parts.save_label"), [this] { save(true); });
    saveLabel_->setObjectName(QStringLiteral("partSaveLabel"));
    saveLabel_->setKind(BtnKind::ghost);
    saveLabel_->setExpand(true);
    column->addWidget(saveLabel_);
    scrollAboveActions(column, actions);

    // While a save runs, one button shows the loading state and the other loses its handler, then
    // gets it back. The controller also refuses a second save by itself.
    subs_.push_back(c->saving.listen([this](bool busy) {
        save_->setLoading(busy);
        saveLabel_->setOnPressed(busy ? std::function<void()>() : std::function<void()>([this] { save(true); }));
    }));
    subs_.push_back(c->nameError.listen([this](const std::optional<QString>&) { showErrors_(); }));
    subs_.push_back(c->barcodeError.listen([this](const std::optional<QString>&) { showErrors_(); }));
    subs_.push_back(c->quantity.listen([this](const QString&) { showBuy_(); }));
    // An edited part starts with its details open, a new one with them closed. The form is not
    // visible yet, so this takes the path without animation.
    setMoreOpen(c->edit());
    showBuy_();
    // Started last, when the widgets already listen, since its results arrive through the
    // observables.
    detached(c->start());
    // A new part whose barcode is already filled in needs its name next, so the cursor goes there.
    if (!c->edit() && !c->barcode.get().isEmpty())
        name_->setAutofocus(true);
}

// Members are destroyed in reverse order, so subs_, declared last, drops its subscriptions before
// the texts and the controller they listen to. The child widgets follow later, in the base class
// destructor.
PartForm::~PartForm() = default;

// Builds what is visible without opening the details, and sets barcode_, name_ and price_.
// showErrors_() uses the first two, so this has to run before an error can be shown.
QWidget* PartForm::header_()
{
    PartFormController* c = controller_.get();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* codeRow = new QHBoxLayout;
    barcode_ = field(c->barcode, "partBarcode", "parts.barcode", "parts.barcode_hint");
    barcode_->setLtr(true);
    barcode_->setOptional(true);
    codeRow->addWidget(barcode_, 1);
    auto* scan = new CircleBtn(AppIcons::barcode, [c] { detached(c->scanBarcode()); });
    scan->setObjectName(QStringLiteral("partScan"));
    scan->setTooltip(TextKey("parts.scan"));
    codeRow->addWidget(scan, 0, Qt::AlignBottom);
    column->addLayout(codeRow);
    name_ = field(c->name, "partName", "parts.name", "parts.name_hint");
    column->addWidget(name_);
    price_ = moneyField(priceText_, "partPrice", "parts.price");
    column->addWidget(price_);
    return host;
}

// Texts and chevron sit together inside one Pressable, so the whole row takes the tap. The handler
// reads open_ when tapped, not when built. setMoreOpen() needs the chevron_ created here.
QWidget* PartForm::moreToggle_()
{
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(new TextLine(TextKey("parts.more"), AppTextStyles::font(TextRole::titleSmall, QFont::Bold),
                                   AppColors::primary));
    layout->addWidget(new TextLine(TextKey("parts.more_hint"), AppTextStyles::font(TextRole::note), AppColors::muted));
    auto* line = new QWidget;
    auto* lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->addWidget(inner, 1);
    chevron_ = new MoreChevron;
    lineRow->addWidget(chevron_, 0, Qt::AlignVCenter);
    auto* row = new Pressable(line);
    row->setObjectName(QStringLiteral("partMore"));
    row->setOnTap([this] { setMoreOpen(!open_); });
    return row;
}

// Makes one chip per value and keeps them in step with `value`. A tap just sets the observable;
// the subscription then updates the chips, so a change from elsewhere shows the same way. `value`
// is captured by reference and must outlive the taps.
QWidget* PartForm::chips_(const char* title, const QStringList& values, const QString& keyPrefix, Obs<QString>& value)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(title));
    auto* flowHost = new QWidget;
    auto* flow = new FlowLayout(8, 8, flowHost);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<ChoiceChip*> chips;
    for (const QString& v : values) {
        auto* chip = new ChoiceChip(TextKey(keyPrefix + v), ChoiceChip::Kind::choice);
        // The name doubles as the text key and as the mark for the selection: "parts.kind_" with
        // the value "part" gives "parts.kind_part", which is compared with the prefix plus the
        // chosen value below.
        chip->setObjectName(keyPrefix + v);
        connect(chip, &ChoiceChip::tapped, this, [&value, v] { value.set(v); });
        flow->addWidget(chip);
        chips << chip;
    }
    const auto show = [chips, keyPrefix](const QString& chosen) {
        for (ChoiceChip* chip : chips)
            chip->setSelected(chip->objectName() == keyPrefix + chosen);
    };
    show(value.get());
    subs_.push_back(value.listen(show));
    column->addWidget(flowHost);
    return host;
}

// Builds the collapsible part. With an edited part quantity_ and buy_ stay null, so users of
// quantityField() and buyFields() must allow for that.
QWidget* PartForm::moreBlock_()
{
    PartFormController* c = controller_.get();
    more_ = new QWidget;
    more_->setObjectName(QStringLiteral("partMoreBlock"));
    auto* column = new QVBoxLayout(more_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(10);
    // Opening stock belongs to adding; the controller sends no quantity when it edits.
    if (!c->edit()) {
        quantity_ = digitsField(c->quantity, "partQuantity", "parts.qty");
        amounts->addWidget(quantity_, 1);
    }
    cost_ = moneyField(costText_, "partCost", "parts.cost");
    amounts->addWidget(cost_, 1);
    column->addLayout(amounts);
    // The host exists in every case, even with nothing in it, so that showBuy_() can set its
    // visibility without a null check.
    buyHost_ = new QWidget;
    auto* buyColumn = new QVBoxLayout(buyHost_);
    buyColumn->setContentsMargins(0, 0, 0, 0);
    // The same two conditions stand in the controller's buying(), so the choice is offered just
    // where it can be sent. Keep them in step.
    if (!c->edit() && BuyMode::allowed()) {
        buy_ = new BuyFields(
            c->buyMode.get(), c->buySupplier, [c](const QString& mode) { c->buyMode.set(mode); },
            [c](std::optional<qint64> supplier) { c->buySupplier = supplier; });
        buyColumn->addWidget(buy_);
    }
    column->addWidget(buyHost_);
    auto* category = field(c->category, "partCategory", "parts.category", "parts.category_hint");
    category->setOptional(true);
    column->addWidget(category);
    column->addWidget(chips_("parts.kind", {QStringLiteral("both"), QStringLiteral("product"), QStringLiteral("part")},
                             QStringLiteral("parts.kind_"), c->kind));
    column->addWidget(conditionPicker(c->condition));
    column->addWidget(specs_());
    // The original price text belongs to the form, like the other two amounts, so its address is
    // handed over beside the controller's observables.
    column->addWidget(storeCardFields(c->showPublic, c->section, &originalText_));
    auto* sku = field(c->sku, "partSku", "parts.sku");
    sku->setOptional(true);
    sku->setLtr(true);
    column->addWidget(sku);
    threshold_ = digitsField(c->threshold, "partThreshold", "parts.threshold");
    column->addWidget(threshold_);
    auto* hint = new TextLine(TextKey("parts.threshold_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint->setMaxLines(3);
    column->addWidget(hint);
    column->addWidget(photoRow_());
    return more_;
}

QWidget* PartForm::specs_()
{
    PartFormController* c = controller_.get();
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("partSpecs"));
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading("prod.sec_specs"));
    column->addWidget(specPicker(c->specs));
    // Shown only while the store has spec categories, which come with its metadata.
    const auto show = [host] { host->setVisible(!ProductsMeta::I()->specs().isEmpty()); };
    show();
    // The metadata may come after the form is built, as start() loads it at the end of the
    // constructor. With `host` as context the connection ends together with the widget.
    connect(ProductsMeta::I(), &ProductsMeta::changed, host, show);
    return host;
}

QWidget* PartForm::photoRow_()
{
    PartFormController* c = controller_.get();
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* preview = new PhotoPreview;
    row->addWidget(preview);
    auto* pick = new AppButton(TextKey("parts.photo"), [this, c, preview] {
        // The upload can outlast the form's widgets, so the coroutine holds the preview through a
        // QPointer and checks it before each use.
        QPointer<PhotoPreview> shown(preview);
        detached(pickAndSendPhoto(
            this, c->uploading,
            [c, shown](QString path) -> QCoro::Task<bool> {
                if (shown)
                    shown->showLocal(path);
                const bool sent = co_await c->uploadPhoto(std::move(path));
                // A failed upload leaves the controller's imageUrl as it was, so it still names
                // the photo to go back to.
                if (!sent && shown)
                    shown->dropLocal(c->imageUrl.get());
                co_return sent;
            },
            PhotoSize{PartFormController::kPhotoSide, PartFormController::kPhotoQuality}));
    });
    pick->setObjectName(QStringLiteral("partPhoto"));
    pick->setKind(BtnKind::outline);
    pick->setSmall(true);
    pick->setIcon(AppIcons::camera);
    row->addWidget(pick);
    row->addStretch(1);
    subs_.push_back(c->uploading.listen([pick](bool busy) { pick->setLoading(busy); }));
    const auto showPhoto = [preview](const QString& url) { preview->show(url); };
    // Shown once by hand for the photo the part already has; the subscription covers later
    // changes.
    showPhoto(c->imageUrl.get());
    subs_.push_back(c->imageUrl.listen(showPhoto));
    return host;
}

qreal PartForm::moreTurn() const
{
    // The cast holds because chevron_ is set in one place, moreToggle_(), to a MoreChevron. That
    // class is local to this source, so the member has the type QWidget.
    return static_cast<MoreChevron*>(chevron_)->turn();
}

bool PartForm::moreOpen() const
{
    return open_;
}

// Sets the state at once and lets the block and chevron follow. It can be called again during a
// running animation: the next one starts from the height reached so far.
void PartForm::setMoreOpen(bool open)
{
    // Compared before open_ is overwritten. Nothing moves when motion is off, the form is not on
    // screen or the state stays the same.
    const bool animate = Motion::on() && isVisible() && open != open_;
    open_ = open;
    static_cast<MoreChevron*>(chevron_)->setOpen(open, animate);
    // Stopping before the end does not emit finished(), so the handler below does not run for a
    // cut-off animation.
    if (moreAnim_)
        moreAnim_->stop();
    if (!animate) {
        // A stopped animation may have left its height limit on the block, so the limit is lifted
        // here as well.
        more_->setMaximumHeight(QWIDGETSIZE_MAX);
        more_->setVisible(open);
        return;
    }
    // The block grows from nothing to its height, or shrinks away, and then leaves the layout.
    const int from = more_->isVisible() ? more_->height() : 0;
    more_->setVisible(true);
    const int full = more_->sizeHint().height();
    // Created on first use and kept, so the handlers are connected once; later runs just get new
    // start and end values.
    if (!moreAnim_) {
        moreAnim_ = new QVariantAnimation(this);
        moreAnim_->setDuration(kMoreMs);
        moreAnim_->setEasingCurve(QEasingCurve::OutCubic);
        connect(moreAnim_, &QVariantAnimation::valueChanged, more_,
                [this](const QVariant& v) { more_->setMaximumHeight(v.toInt()); });
        connect(moreAnim_, &QVariantAnimation::finished, this, [this] {
            // Without lifting the limit, the block could not grow later, for example when the
            // purchase fields appear. Visibility follows open_, so after closing the block is
            // hidden and takes no room.
            more_->setMaximumHeight(QWIDGETSIZE_MAX);
            more_->setVisible(open_);
        });
    }
    moreAnim_->setStartValue(from);
    moreAnim_->setEndValue(open ? full : 0);
    moreAnim_->start();
}

// Purchase fields make sense once there is stock to buy: an empty quantity or 0 hides them, 3
// shows them. Hiding keeps the chosen mode and supplier, and buying() in the controller leaves
// them out of the request.
void PartForm::showBuy_()
{
    buyHost_->setVisible(controller_->quantityValue() > 0 && buy_ != nullptr);
}

// Either error changing refreshes both fields. The controller holds translation keys, and an empty
// optional clears the field's error.
void PartForm::showErrors_()
{
    const auto errorOf = [](const std::optional<QString>& key) {
        return key ? std::optional<UiText>(UiText(TextKey(*key))) : std::nullopt;
    };
    name_->setErrorText(errorOf(controller_->nameError.get()));
    barcode_->setErrorText(errorOf(controller_->barcodeError.get()));
}

PartFormController::Amounts PartForm::amounts_() const
{
    PartFormController::Amounts a;
    a.price = parseMoney(priceText_.get());
    a.cost = parseMoney(costText_.get());
    // A blank original price stays unset, which is different from 0: the controller then sends an
    // empty string for it.
    if (!originalText_.get().trimmed().isEmpty())
        a.originalPrice = parseMoney(originalText_.get());
    return a;
}

void PartForm::save(bool thenLabel)
{
    // The lambda captures nothing and takes its values as parameters, because parameters are kept
    // in the coroutine's own frame while captures would be gone with the temporary lambda after
    // the first suspension.
    detached([](QPointer<PartForm> self, bool thenLabel) -> QCoro::Task<> {
        // Copied before the wait, as the form may no longer exist when the label sheet needs it.
        const Json label = self->labelSettings_;
        const std::optional<Json> saved = co_await self->controller_->save(self->amounts_());
        // Without a saved part the form stays open, with its input and errors in place. If the
        // form itself is gone, there is nothing to close and no label sheet opens.
        if (!saved || !self)
            co_return;
        AppOverlay::close(self, *saved);
        // The timer hangs on the application object, not on the form, so it still fires after the
        // form is deleted. The part and the settings are captured by value for the same reason.
        if (thenLabel) {
            // After the form's own close, so that the label sheet opens over the list.
            QTimer::singleShot(kLabelDelayMs, QCoreApplication::instance(),
                               [part = *saved, label] { detached(showLabelSheet({part}, label)); });
        }
    }(QPointer<PartForm>(this), thenLabel));
}

// The order of the first two arguments differs from the constructor's: here the barcode comes
// first, there the part.
QCoro::Task<std::optional<Json>> showPartForm(std::optional<QString> barcode, std::optional<Json> initial,
                                              Json labelSettings)
{
    co_return co_await showAppSheet<Json>(
        new PartForm(std::move(initial), std::move(barcode), std::move(labelSettings)), SheetOptions::fit());
}
