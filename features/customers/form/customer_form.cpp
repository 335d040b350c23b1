/*
 * Builds the sheet around a controller the form owns. The three fields are made on the
 * controller's name, phone and address, while its errors and busy state come back through two
 * listeners. Submitting a field moves on from name to phone to address, and from there to submit,
 * which Save calls too. A save that returns an id closes the sheet with it; otherwise the form
 * stays open with what was typed.
 */
#include "features/customers/form/customer_form.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 20;
constexpr int kSaveHeight = 52;
constexpr qreal kMaxHeight = 0.92;

QString callingCode()
{
    const SessionService* session = SessionService::I();
    return session ? JsonRead::str(session->store(), "calling_code") : QString();
}

} // namespace

CustomerForm::CustomerForm(std::optional<Json> initial, QWidget* parent)
    : QWidget(parent), controller_(std::move(initial))
{
    setObjectName(QStringLiteral("customerForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the view, which matters as sideways scrolling is switched
    // off.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget;
    body_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kSide, 4, kSide, 12);
    column->setSpacing(14);
    column->addWidget(buildTitle_());
    column->addWidget(buildFields_());
    column->addStretch(1);
    scroll_->setWidget(body_);
    // Only the scroll area stretches, so when the sheet is short of height the fields scroll and
    // Save keeps its full height.
    outer->addWidget(scroll_, 1);
    outer->addWidget(buildSave_());

    CustomerFormController& c = controller();
    // The listeners write to the fields and to Save, so they are added after all of these have
    // been built.
    subs_.push_back(c.errors.listen([this](const QMap<QString, QString>&) { refreshErrors_(); }));
    subs_.push_back(c.busy.listen([this](const bool& busy) { save_->setLoading(busy); }));
    // Brings the fields in line with the errors held at the start, without waiting for a change.
    refreshErrors_();
}

CustomerForm::~CustomerForm() = default;

QWidget* CustomerForm::buildTitle_()
{
    auto* title = new TextLine(TextKey(controller().editing() ? "customers.edit" : "customers.add"),
                               AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    return title;
}

QWidget* CustomerForm::buildFields_()
{
    CustomerFormController& c = controller();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    name_ = new AppTextField(c.name);
    name_->setObjectName(QStringLiteral("customerName"));
    name_->setLabel(TextKey("customers.name"));
    name_->setIcon(AppIcons::user);
    // Only a new customer starts with the cursor in the name; an existing one opens without a
    // field chosen.
    name_->setAutofocus(!c.editing());
    // phone_ is still null here. The handler captures `this` and reads the member when the signal
    // comes, by which time the field exists.
    connect(name_, &AppTextField::submitted, this, [this] { phone_->setFocus(); });
    column->addWidget(name_);

    phone_ = new AppTextField(c.phone);
    phone_->setObjectName(QStringLiteral("customerPhone"));
    phone_->setLabel(TextKey("customers.phone"));
    // With the calling code 90 the hint reads "90 5xx xxx xx xx".
    phone_->setHint(UiText(callingCode() + QStringLiteral(" 5xx xxx xx xx")));
    phone_->setIcon(AppIcons::phone);
    phone_->setKeyboardType(KeyboardType::phone);
    phone_->setLtr(true);
    connect(phone_, &AppTextField::submitted, this, [this] { address_->setFocus(); });
    column->addWidget(phone_);

    address_ = new AppTextField(c.address);
    address_->setObjectName(QStringLiteral("customerAddress"));
    address_->setLabel(TextKey("customers.address"));
    address_->setIcon(AppIcons::mapPin);
    address_->setOptional(true);
    connect(address_, &AppTextField::submitted, this, [this] { submit(); });
    column->addWidget(address_);
    return fields;
}

QWidget* CustomerForm::buildSave_()
{
    saveBar_ = new QWidget;
    auto* bar = new QVBoxLayout(saveBar_);
    bar->setContentsMargins(kSide, 8, kSide, kSide);
    save_ = new AppButton(TextKey("common.save"), [this] { submit(); });
    save_->setObjectName(QStringLiteral("customerSave"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    save_->setFixedHeight(kSaveHeight);
    bar->addWidget(save_);
    return saveBar_;
}

void CustomerForm::refreshErrors_()
{
    const QMap<QString, QString>& errors = controller().errors.get();
    // The controller's errors map a field to a text key, not to a finished message. A field
    // without an entry gives an empty key and so no error, which also clears a message shown
    // earlier.
    const auto messageOf = [&errors](const char* field) -> std::optional<UiText> {
        const QString key = errors.value(QLatin1String(field));
        if (key.isEmpty())
            return std::nullopt;
        return UiText(TextKey(key));
    };
    name_->setErrorText(messageOf("name"));
    phone_->setErrorText(messageOf("phone"));
}

void CustomerForm::submit()
{
    // Save and the address field both lead here, so a second press during a save must not start
    // another.
    if (controller().busy.get())
        return;
    // The lambda captures nothing and takes the pointer as a parameter. The lambda object is gone
    // at the end of this statement, while the coroutine may still be waiting; parameters are
    // copied into its frame, captures are not.
    detached([](QPointer<CustomerForm> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        const std::optional<qint64> id = co_await self->controller().save();
        // The form may have been closed during the save, so it is tested again before it is used.
        if (id && self)
            AppOverlay::close(self.data(), *id);
    }(QPointer<CustomerForm>(this)));
}

int CustomerForm::heightForWidth(int width) const
{
    // Adds the two parts of the outer layout, which has no margins or spacing of its own. The body
    // is measured directly, because a scroll area's own hint does not give the full height of its
    // content.
    return body_->layout()->totalHeightForWidth(width) + saveBar_->layout()->totalHeightForWidth(width);
}

QSize CustomerForm::sizeHint() const
{
    // The height is the one needed at the body's preferred width, so both numbers belong together.
    return QSize(body_->sizeHint().width(), heightForWidth(body_->sizeHint().width()));
}

QCoro::Task<std::optional<qint64>> showCustomerForm(std::optional<Json> initial)
{
    co_return co_await showAppSheet<qint64>(new CustomerForm(std::move(initial)), SheetOptions::fit(kMaxHeight));
}
