/*
 * Builds a card from its own copy of one account, nesting the avatar, the texts and the buttons in
 * a single row. Which optional parts exist depends on the account and on the actions passed in;
 * the pointers of parts left out stay null, and retranslate_() relies on that. Taps leave through
 * the callbacks in Actions, so the card sends no request itself.
 */
#include "features/team/list/account_card.h"

#include "core/state/translation.h"
#include "features/team/model/team_roles.h"
#include "features/team/widgets/role_look.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kButtonIcon = 20;

// The status dot: its colour inside a ring of white, on the avatar's bottom end corner.
class StatusDot : public QWidget {
public:
    StatusDot(TvColor color, QWidget* parent) : QWidget(parent), color_(color)
    {
        setFixedSize(AccountCard::kDot, AccountCard::kDot);
        // Lets a press on the dot reach the avatar below it, so that corner still belongs to the
        // avatar's tap area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::white.color());
        // The white disc fills the widget and the coloured one is inset by 2 on each side: with
        // kDot = 13 the coloured disc is 9 wide.
        p.drawEllipse(rect());
        p.setBrush(color_.color());
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }

private:
    TvColor color_;
};

// The avatar with its dot, which sits on the end corner in either direction.
class AvatarWithDot : public QWidget {
public:
    AvatarWithDot(UserAvatar* avatar, QWidget* dot) : QWidget(nullptr), avatar_(avatar), dot_(dot)
    {
        // Both become children of this widget, which then deletes them. The dot is added last so
        // that it is stacked above the avatar.
        avatar_->setParent(this);
        dot_->setParent(this);
        setFixedSize(AccountCard::kAvatar, AccountCard::kAvatar);
        place_();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The direction can change after construction, and this geometry is set by hand, so no
        // layout would move the dot to the other corner.
        if (event->type() == QEvent::LayoutDirectionChange)
            place_();
    }

private:
    void place_()
    {
        avatar_->setGeometry(rect());
        // 46 - 13 = 33: the dot sits at x = 33 when reading left to right and at x = 0 right to
        // left, with y = 33 in both.
        const int at = AccountCard::kAvatar - AccountCard::kDot;
        dot_->move(layoutDirection() == Qt::RightToLeft ? 0 : at, at);
    }

    UserAvatar* avatar_;
    QWidget* dot_;
};

GlyphButton* button(TvIcon icon, TvColor color, const char* name, const std::function<void()>& onTap)
{
    auto* b = new GlyphButton(icon, kButtonIcon, color);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::StrongFocus);
    // The lambda keeps its own copy of the callback, since the click comes long after the caller's
    // reference may have ended. The button is also the context object, so the connection ends with
    // it. An empty callback leaves a button that does nothing.
    QObject::connect(b, &QAbstractButton::clicked, b, [onTap] {
        if (onTap)
            onTap();
    });
    return b;
}

} // namespace

AccountCard::AccountCard(const StaffAccount& account, Actions actions, QWidget* parent)
    : AppCard(nullptr, parent), account_(account)
{
    setObjectName(QStringLiteral("accountCard"));
    setRadius(kRadius);
    setPadding(QMargins(14, 12, 8, 12));
    // Without an edit action the card gets no tap handler at all.
    if (actions.edit)
        setOnTap(actions.edit);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(buildAvatar_(actions.photo), 0, Qt::AlignVCenter);
    // Only the texts have a stretch factor, so they take the width that the avatar and the buttons
    // leave.
    row->addWidget(buildTexts_(), 1, Qt::AlignVCenter);
    buildButtons_(row, actions);
    setChild(content);
    onLanguageChange(this, [this] { retranslate_(); });
    // Must come after buildButtons_(), because it fills the tooltips of the buttons made there.
    retranslate_();
}

QWidget* AccountCard::buildAvatar_(const std::function<void()>& photo)
{
    avatar_ = new UserAvatar(account_.name, account_.photoUrl, kAvatar, roleColor(account_.role));
    dot_ = new StatusDot(account_.isActive() ? AppColors::success : AppColors::danger, nullptr);
    dot_->setObjectName(QStringLiteral("statusDot"));
    auto* press = new Pressable(new AvatarWithDot(avatar_, dot_));
    press->setObjectName(QStringLiteral("avatarButton"));
    press->setOnTap(photo);
    avatarButton_ = press;
    return press;
}

QWidget* AccountCard::buildTexts_()
{
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    name_ = new TextLine(account_.name, AppTextStyles::font(TextRole::tileTitle), AppColors::ink);
    name_->setObjectName(QStringLiteral("accountName"));
    nameRow->addWidget(name_, 0);
    if (account_.isMe) {
        you_ = new TextLine(TextKey("team.you"), AppTextStyles::font(TextRole::detail, QFont::DemiBold),
                            AppColors::primary);
        you_->setObjectName(QStringLiteral("accountYou"));
        nameRow->addWidget(you_, 0);
    }
    // The stretch takes the spare width, so the mark for one's own account stays beside the name
    // instead of drifting to the far end.
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    auto* email = new TextLine(account_.email, AppTextStyles::font(TextRole::detail), AppColors::muted);
    email->setObjectName(QStringLiteral("accountEmail"));
    column->addWidget(email);

    const TvColor color = roleColor(account_.role);
    auto* pillRow = new QHBoxLayout;
    pillRow->setContentsMargins(0, 3, 0, 0);
    pillRow->setSpacing(8);
    auto* pill = new TintedBox(color, 0.10, 10);
    pill->setObjectName(QStringLiteral("rolePill"));
    auto* pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(8, 3, 8, 3);
    pillLayout->setSpacing(4);
    pillLayout->addWidget(new IconLabel(roleIcon(account_.role), 12, color), 0, Qt::AlignVCenter);
    // The key is made from the role as it came: "cashier" gives "role.cashier", and a role outside
    // the known three gets a key in the same way.
    role_ = new TextLine(TextKey(TeamRoles::labelKey(account_.role)),
                         AppTextStyles::font(TextRole::caption, QFont::Bold), color);
    role_->setObjectName(QStringLiteral("accountRole"));
    pillLayout->addWidget(role_, 0, Qt::AlignVCenter);
    pillRow->addWidget(pill, 0);
    // blocked_ stays null for an active account, so blockedLine() also tells whether the mark is
    // there.
    if (!account_.isActive()) {
        blocked_ = new TextLine(TextKey("team.blocked"), AppTextStyles::font(TextRole::caption, QFont::Bold),
                                AppColors::danger);
        blocked_->setObjectName(QStringLiteral("accountBlocked"));
        pillRow->addWidget(blocked_, 0, Qt::AlignVCenter);
    }
    pillRow->addStretch(1);
    column->addLayout(pillRow);
    return texts;
}

void AccountCard::buildButtons_(QLayout* row, const Actions& actions)
{
    // The caller decides about this button by passing or leaving out the action. The other two
    // depend on the account alone, whether or not their callbacks are set.
    if (actions.enter) {
        enter_ = button(AppIcons::userSwitch, AppColors::primary, "enterAccount", actions.enter);
        row->addWidget(enter_);
    }
    if (!account_.phone.isEmpty()) {
        call_ = button(AppIcons::phone, AppColors::primary, "callAccount", actions.call);
        // The tooltip is the number itself, not a translated text, so retranslate_() leaves it
        // alone.
        call_->setToolTip(account_.phone);
        row->addWidget(call_);
    }
    // One's own account gets no toggle, so the card offers no way to block oneself.
    if (!account_.isMe) {
        const bool active = account_.isActive();
        // Icon and colour show what a click will do, not the present state: an active account gets
        // the lock in the danger colour.
        toggle_ = button(active ? AppIcons::lock : AppIcons::checkCircle,
                         active ? AppColors::danger : AppColors::success, "toggleAccount", actions.toggle);
        row->addWidget(toggle_);
    }
}

void AccountCard::retranslate_()
{
    // Only tooltips are handled here, because they hold finished strings, while the translated
    // lines were given a TextKey. Either button may be null.
    if (enter_)
        enter_->setToolTip(tx(QStringLiteral("staff_switch.enter")));
    if (toggle_)
        toggle_->setToolTip(tx(QString::fromLatin1(account_.isActive() ? "team.block" : "team.unblock")));
}
