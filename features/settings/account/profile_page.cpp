/*
 * Builds the profile page from three cards: who is signed in, the password change and a list of
 * account actions. The password card is tied to a PasswordChangeController: its fields and switch
 * feed the controller's Obs values, while errors and the busy state come back through the
 * subscriptions in subs_. The actions hold no state here; they open the language sheet, the logout
 * question or the account deletion page. The header reads the session once, when the page is
 * built.
 */
#include "features/settings/account/profile_page.h"

#include "core/session/session_service.h"
#include "core/state/ui_text.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/common/common.h"
#include "features/settings/settings.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QVBoxLayout>

namespace {

AppCard* card(QWidget* inner, const QMargins& padding = QMargins(18, 18, 18, 18))
{
    auto* c = new AppCard(inner);
    c->setPadding(padding);
    c->setRadius(22);
    return c;
}

// A plain lime circle: the avatar's initial is then drawn in the fixed dark colour.
QLinearGradient limeFill()
{
    // In ObjectMode the coordinates run from 0 to 1 across the painted shape, so the fill fits any
    // size. Both stops have the same colour, which makes the gradient look plain while still being
    // the type that is passed to the avatar.
    QLinearGradient fill(0, 0, 1, 1);
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0, AppColors::lime.color());
    fill.setColorAt(1, AppColors::lime.color());
    return fill;
}

} // namespace

ProfilePage::ProfilePage(QWidget* parent) : PageScaffold(TextKey("set.profile"), nullptr, parent)
{
    setObjectName(QStringLiteral("profilePage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The indexes 0 to 2 follow the order of the cards from top to bottom.
    col->addWidget(Enter::enter(header_(), 0));
    col->addWidget(Enter::enter(passwordCard_(), 1));
    col->addWidget(Enter::enter(actions_(), 2));
    col->addStretch(1);
    setBody(body);
    // The language's own name is the one text not read from a key.
    onLanguageChange(this, [this] {
        // Set by hand, because this label was given a finished string and not a text key.
        if (languageName_)
            languageName_->setText(languageName(currentLanguage()));
    });
}

ProfilePage::~ProfilePage()
{
    // The listeners hold pointers to the page or its fields, so they are cut off before the
    // controller and the widgets go.
    for (Subscription& s : subs_)
        s.cancel();
}

QWidget* ProfilePage::header_()
{
    const SessionService* s = SessionService::I();
    // Without a session the user is an empty object, so the reads below need no null check of
    // their own.
    const Json user = s ? s->user() : Json::object();
    const QString name = JsonRead::str(user, "name");
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    avatar_ = new UserAvatar(name, QString(), kAvatarSize, AppColors::lime, limeFill());
    avatar_->setObjectName(QStringLiteral("avatar"));
    row->addWidget(avatar_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    name_ = new TextLine(name, AppTextStyles::font(TextRole::heading, QFont::ExtraBold), AppColors::ink);
    name_->setObjectName(QStringLiteral("userName"));
    texts->addWidget(name_);
    email_ = new TextLine(JsonRead::str(user, "email"), AppTextStyles::font(TextRole::detail), AppColors::muted);
    email_->setObjectName(QStringLiteral("userEmail"));
    texts->addWidget(email_);
    // The role is part of the text key: "admin" gives "role.admin". Joining it as a UiText keeps
    // the key in the line, while the store's name is added as plain text, isolated because its
    // writing direction may differ.
    const UiText role = TextKey(QStringLiteral("role.") + (s ? s->role() : QString()));
    role_ = new TextLine(role + QStringLiteral(" · ") + isolated(s ? s->storeName() : QString()),
                         AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::primary);
    role_->setObjectName(QStringLiteral("roleLine"));
    texts->addWidget(role_);
    row->addLayout(texts, 1);
    auto* c = card(inner);
    c->setObjectName(QStringLiteral("profileHeader"));
    return c;
}

// Builds one password field and ties it to its text and error values in the controller. The field
// is also stored under its short key, so "cur" names both the entry in fields_ and the object
// "field.cur".
AppTextField* ProfilePage::passwordField_(const char* key, const char* label, TvIcon icon, Obs<QString>& text,
                                          Obs<std::optional<QString>>& error)
{
    auto* field = new AppTextField(text);
    field->setObjectName(QStringLiteral("field.") + QLatin1String(key));
    field->setLabel(TextKey(label));
    field->setIcon(icon);
    field->setObscure(true);
    field->setLtr(true);
    const auto show = [field](const std::optional<QString>& k) {
        field->setErrorText(k ? std::optional<UiText>(TextKey(*k)) : std::nullopt);
    };
    // Shows the present error at once, then follows later changes with the same function. The
    // subscription goes into subs_ so that the destructor can end it.
    show(error.get());
    subs_.push_back(error.listen(show));
    fields_.insert(QLatin1String(key), field);
    return field;
}

QWidget* ProfilePage::passwordCard_()
{
    PasswordChangeController* c = controller_.get();
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new SectionTitle(TextKey("prof.password"), AppIcons::lock));
    col->addWidget(passwordField_("cur", "prof.current", AppIcons::lock, c->current, c->currentError));
    col->addWidget(passwordField_("next", "prof.new", AppIcons::key, c->next, c->nextError));
    col->addWidget(passwordField_("confirm", "prof.confirm", AppIcons::key, c->confirm, c->confirmError));

    auto* others = new SettingsRow(QStringLiteral("logoutOthers"), TvIcon(), TextKey("prof.logout_others"));
    others->layout()->setContentsMargins(0, 4, 0, 4);
    // The switch starts from the controller's value and afterwards only writes to it; a later
    // change made in the controller would not move the switch.
    logoutOthers_ = new ToggleSwitch(c->logoutOthers.get());
    logoutOthers_->setObjectName(QStringLiteral("logoutOthersSwitch"));
    connect(logoutOthers_, &ToggleSwitch::toggled, this, [c](bool on) { c->logoutOthers.set(on); });
    others->setTrailing(logoutOthers_);
    col->addWidget(others);

    change_ = new AppButton(TextKey("prof.change"));
    change_->setObjectName(QStringLiteral("change"));
    change_->setIcon(AppIcons::checkBold);
    change_->setExpand(true);
    // Runs detached, so the press returns at once. change() itself ignores a press while a request
    // is running and copes with the controller being destroyed.
    change_->setOnPressed([c] { detached(c->change()); });
    subs_.push_back(c->busy.listen([this](const bool& busy) { change_->setLoading(busy); }));
    col->addWidget(change_);
    auto* result = card(inner);
    result->setObjectName(QStringLiteral("passwordCard"));
    return result;
}

QWidget* ProfilePage::actions_()
{
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Puts a divider before each row except the first, so three rows get two dividers and none at
    // the ends. It returns the row so that the caller can go on setting it up.
    const auto add = [col](SettingsRow* row) {
        if (col->count() > 0)
            col->addWidget(new Hairline(56));
        col->addWidget(row);
        return row;
    };
    SettingsRow* language = add(new SettingsRow(QStringLiteral("language"), AppIcons::globe, TextKey("common.language"),
                                                false, [] { detached(showLanguageSheet()); }));
    // The label is kept because the language listener in the constructor rewrites it.
    languageName_ = language->setTrailingText(languageName(currentLanguage()));
    add(new SettingsRow(QStringLiteral("logout"), AppIcons::signOut, TextKey("auth.logout"), true,
                        [] { detached(confirmLogout()); }));
    add(new SettingsRow(QStringLiteral("delete"), AppIcons::trash, TextKey("del.title"), true, [] {
        detached(AppNav::to(QString::fromLatin1(SettingsRoutes::kDeleteAccount)));
    }))->setSubtitle(TextKey("del.sub"));
    // No padding at the sides lets the rows span the full width of the card.
    actions_card_ = card(inner, QMargins(0, 6, 0, 6));
    actions_card_->setObjectName(QStringLiteral("actions"));
    return actions_card_;
}

SettingsRow* ProfilePage::row(const QString& name) const
{
    // Finds a row by its object name, so "logout" is searched as "row.logout". The search covers
    // the actions card only: the switch row of the password card is not found, and an unknown name
    // gives null.
    return actions_card_ ? actions_card_->findChild<SettingsRow*>(QStringLiteral("row.") + name) : nullptr;
}
