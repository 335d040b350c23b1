/*
 * Lays out the account form over a controller that holds the field values, the role, the errors
 * and the saving flag. Inputs write to the controller, and its listeners bring role, errors and
 * loading state back to the widgets. Save and the password field's submit both run submit_, which
 * awaits the controller's save and closes the sheet with true on success. showUserForm awaits that
 * result for its caller.
 */
#include "features/team/form/user_form.h"

#include "core/utils/detached.h"
#include "features/team/model/team_roles.h"
#include "features/team/widgets/role_look.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 20;
constexpr int kSaveHeight = 52;
constexpr qreal kMaxHeight = 0.92;

} // namespace

UserForm::UserForm(std::optional<StaffAccount> account, QWidget* parent)
    : QWidget(parent), controller_(std::move(account))
{
    setObjectName(QStringLiteral("userForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSide, 4, kSide, kSide);
    column->setSpacing(14);
    column->addWidget(buildTitle_());
    // When roles are not offered, roles_ and description_ stay null and chips_ stays empty;
    // refreshRole_ allows for that.
    if (controller().offersRoles())
        column->addWidget(buildRoles_());
    column->addWidget(buildFields_());
    // Taken before Save is added, so it is the index Save will get: 3 with the role chooser, 2
    // without it.
    const int actions = column->count();
    column->addWidget(buildSave_());
    // A short window scrolls the fields; Save stays in view.
    scrollAboveActions(column, actions);

    UserFormController& c = controller();
    subs_.push_back(c.role.listen([this](const QString&) { refreshRole_(); }));
    subs_.push_back(c.errors.listen([this](const QMap<QString, QString>&) { refreshErrors_(); }));
    subs_.push_back(c.saving.listen([this](const bool& saving) { save_->setLoading(saving); }));
    // Both run once by hand to show the starting state. They need the widgets built above:
    // refreshErrors_ uses the name, e-mail and password fields without a null check.
    refreshRole_();
    refreshErrors_();
}

UserForm::~UserForm() = default;

QWidget* UserForm::buildTitle_()
{
    title_ = new TextLine(TextKey(controller().isNew() ? "team.add" : "team.edit"),
                          AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title_->setObjectName(QStringLiteral("userFormTitle"));
    title_->setAlignment(Qt::AlignHCenter);
    return title_;
}

QWidget* UserForm::buildRoles_()
{
    roles_ = new QWidget;
    roles_->setObjectName(QStringLiteral("roleChooser"));
    auto* column = new QVBoxLayout(roles_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const QString& role : TeamRoles::all()) {
        auto* chip = new ChoiceChip(UiText(TextKey(TeamRoles::labelKey(role))));
        chip->setObjectName(QStringLiteral("role_") + role);
        chip->setIcon(roleIcon(role));
        chip->setColors(ChoiceChip::Colors::filled(roleColor(role)));
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only the controller's role changes here; its listener marks the chip and changes the
        // description.
        connect(chip, &ChoiceChip::tapped, this, [this, role] { controller().role = role; });
        // Equal stretch, with the expanding size policy, shares the row's width among the roles.
        row->addWidget(chip, 1);
        chips_.insert(role, chip);
    }
    column->addLayout(row);
    // Starts empty; refreshRole_ fills it at the end of the constructor.
    description_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    description_->setObjectName(QStringLiteral("roleDescription"));
    description_->setAlignment(Qt::AlignHCenter);
    description_->setMaxLines(3);
    column->addWidget(description_);
    return roles_;
}

QWidget* UserForm::buildFields_()
{
    UserFormController& c = controller();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    name_ = new AppTextField(c.name);
    name_->setObjectName(QStringLiteral("userName"));
    name_->setLabel(TextKey("team.name"));
    name_->setIcon(AppIcons::user);
    column->addWidget(name_);

    email_ = new AppTextField(c.email);
    email_->setObjectName(QStringLiteral("userEmail"));
    email_->setLabel(TextKey("auth.email"));
    email_->setIcon(AppIcons::envelope);
    email_->setKeyboardType(KeyboardType::email);
    email_->setLtr(true);
    column->addWidget(email_);

    phone_ = new AppTextField(c.phone);
    phone_->setObjectName(QStringLiteral("userPhone"));
    phone_->setLabel(TextKey("team.phone"));
    phone_->setIcon(AppIcons::phone);
    phone_->setKeyboardType(KeyboardType::phone);
    phone_->setLtr(true);
    phone_->setOptional(true);
    column->addWidget(phone_);

    password_ = new AppTextField(c.password);
    password_->setObjectName(QStringLiteral("userPassword"));
    // An existing account is asked for a new password, with a hint about keeping the present one;
    // a new account gets the plain label and no hint.
    password_->setLabel(TextKey(c.isNew() ? "auth.password" : "team.new_password"));
    if (!c.isNew())
        password_->setHint(TextKey("team.keep_password"));
    password_->setIcon(AppIcons::lock);
    password_->setObscure(true);
    connect(password_, &AppTextField::submitted, this, [this] { submit_(); });
    column->addWidget(password_);
    return fields;
}

QWidget* UserForm::buildSave_()
{
    save_ = new AppButton(TextKey("common.save"), [this] { submit_(); });
    save_->setObjectName(QStringLiteral("userSave"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    save_->setFixedHeight(kSaveHeight);
    return save_;
}

void UserForm::refreshRole_()
{
    const QString role = controller().role.get();
    // Each chip is set, not just the tapped one, so the one chosen before loses its mark. A role
    // without a chip leaves them all unselected.
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it)
        it.value()->setSelected(it.key() == role);
    // Null when the form has no role chooser.
    if (!description_)
        return;
    // A role without a description gives an empty key, and the line is hidden rather than left
    // blank.
    const QString key = TeamRoles::descriptionKey(role);
    description_->setVisible(!key.isEmpty());
    description_->setText(key.isEmpty() ? UiText() : UiText(TextKey(key)));
}

void UserForm::refreshErrors_()
{
    const QMap<QString, QString>& errors = controller().errors.get();
    // The map holds text keys by field name. A missing field and an empty key both give nullopt,
    // which takes the place of a message shown earlier.
    const auto messageOf = [&errors](const char* field) -> std::optional<UiText> {
        const QString key = errors.value(QLatin1String(field));
        if (key.isEmpty())
            return std::nullopt;
        return UiText(TextKey(key));
    };
    name_->setErrorText(messageOf("name"));
    email_->setErrorText(messageOf("email"));
    // The controller's key for the password is "pass". No message is passed on to the phone field.
    password_->setErrorText(messageOf("pass"));
}

void UserForm::submit_()
{
    // The form can be destroyed while the save is awaited; the guarded pointer then turns null.
    QPointer<UserForm> self(this);
    // The pointer is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, whereas captures live in the lambda object, which is gone once this statement
    // ends.
    detached([](QPointer<UserForm> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        const bool saved = co_await self->controller().save();
        // Checked again after the wait. A failed save leaves the sheet open with what was typed,
        // and a form that is already gone has nothing to close.
        if (saved && self)
            AppOverlay::close(self.data(), true);
    }(self));
}

QCoro::Task<bool> showUserForm(std::optional<StaffAccount> account)
{
    // The result is the true given to AppOverlay::close in submit_. A sheet that ends without a
    // result gives nullopt, which the caller receives as false.
    const std::optional<bool> saved =
        co_await showAppSheet<bool>(new UserForm(std::move(account)), SheetOptions::fit(kMaxHeight));
    co_return saved.value_or(false);
}
