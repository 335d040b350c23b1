/*
 * Builds the page as one body widget, which rebuild_ makes anew and hands to the scaffold, moving
 * the site card and the photo over from the old one. Small changes are patched in place: a profile
 * update goes through syncProfile_, the motion setting through syncMotion_, and a new language
 * resets its own name. A new theme mode or a WhatsApp choice goes through requestRebuild_, which
 * queues a whole rebuild. Widgets that live in the body are held by QPointer, because they go away
 * with it.
 */
#include "features/shell/more_page.h"

#include "core/data/scoped.h"
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/version.h"
#include "features/common/common.h"
#include "features/notifications/notifications.h"
#include "features/settings/settings.h"
#include "features/shell/my_photo.h"
#include "features/shell/nav_items.h"
#include "features/shell/section_tiles.h"
#include "features/shell/shell_controller.h"
#include "features/shell/site_card.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/web_dashboard_note.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"
#include "ui/theme/tv_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shows what a tap would do, not the present state: pause while animations are on, play while they
// are off.
TvIcon motionIconFor(bool on)
{
    return on ? AppIcons::pause : AppIcons::play;
}

QWidget* spacer(int px)
{
    auto* w = new QWidget;
    w->setFixedHeight(px);
    return w;
}

} // namespace

MorePage::MorePage(QWidget* parent) : PageScaffold(TextKey("nav.more"), nullptr, parent)
{
    setObjectName(QStringLiteral("morePage"));
    setCanBack(false);
    setScroll(true);
    // One card per visit: rebuilding the page keeps it and its one request; the photo is kept
    // too, so that a rebuild during an upload keeps its busy flag.
    site_ = new SiteCard;
    if (SessionService* s = SessionService::I()) {
        // Filled before the photo and the first rebuild, as both read from it.
        card_ = ProfileCard::from(s->profile.get());
        profileSub_ = std::make_unique<Subscription>(s->profile.listen([this](const Json& profile) {
            card_ = ProfileCard::from(profile);
            syncProfile_();
        }));
    }
    photo_ = new MyPhoto(card_.name, card_.photoUrl);
    motionSub_ = std::make_unique<Subscription>(Motion::enabled().listen([this](const bool&) { syncMotion_(); }));
    // Texts from keys follow on their own; the language's own name is the one text to set again.
    onLanguageChange(this, [this] {
        if (languageName_)
            languageName_->setText(languageName(currentLanguage()));
    });
    // The appearance row takes its icon and text from the stored mode when it is built, so a new
    // mode needs new rows.
    connect(&ThemeService::I(), &ThemeService::modeChanged, this, [this] { requestRebuild_(); });
    rebuild_();
}

MorePage::~MorePage()
{
    // The kept views may sit in no body between rebuilds.
    if (site_ && !site_->parent())
        delete site_;
    if (photo_ && !photo_->parent())
        delete photo_;
}

void MorePage::requestRebuild_()
{
    // Queued: the request may come from inside a handler of a row that the rebuild deletes.
    if (rebuildQueued_)
        return;
    // Further requests before the queued call runs are dropped, so two changes in a row cost one
    // rebuild.
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a request made during it queues another one. The
            // call is tied to this page and is dropped if the page is deleted first.
            rebuildQueued_ = false;
            rebuild_();
        },
        Qt::QueuedConnection);
}

void MorePage::rebuild_()
{
    // Taken out before the old body is replaced; left inside, they would be deleted with it.
    for (QWidget* kept : {static_cast<QWidget*>(site_.data()), static_cast<QWidget*>(photo_.data())})
        if (kept)
            kept->setParent(nullptr);
    SessionService* s = SessionService::I();

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(Enter::enter(userCard_(), 0));
    col->addWidget(spacer(18));
    if (s && card_.role == QLatin1String("admin") && site_)
        col->addWidget(site_);

    auto* grid = new SectionTileGrid;
    tiles_ = grid;
    if (s) {
        // Routes already on the bottom bar get no tile. With A and B on the bar and A, B and C
        // visible, only C gets one.
        QStringList onBar;
        for (const NavItem& item : barSections(*s))
            onBar << item.route;
        int i = 0;
        for (const NavItem& item : visibleNav(*s)) {
            if (onBar.contains(item.route))
                continue;
            // A copy, since the tap comes long after the loop's item is gone. The shell controller
            // is looked up at the tap, and without one the tap does nothing.
            const QString route = item.route;
            QWidget* tile = sectionTile(route, item.icon(), TextKey(item.labelKey), [route] {
                if (ShellController* ctl = Scoped::find<ShellController>())
                    ctl->go(route);
            });
            // Counts on from the user card's 0: the first tile added gets 1. Items left out above
            // use up no number.
            grid->addTile(Enter::enter(tile, ++i));
        }
    }
    col->addWidget(grid);
    col->addWidget(spacer(18));
    col->addWidget(Enter::enter(preferences_(), 6));
    col->addWidget(spacer(14));
    col->addWidget(Enter::enter(new WebDashboardNote, 7));
    col->addWidget(spacer(14));
    // The version macro must expand to a string literal, because it is joined to the text before
    // it at compile time.
    auto* version = new TextLine(QStringLiteral("Tolvaren v" TOLVAREN_VERSION_TEXT),
                                 AppTextStyles::font(TextRole::footnote), AppColors::muted);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setAlignment(Qt::AlignHCenter);
    col->addWidget(version);
    col->addStretch(1);
    setBody(body);
    // userCard_ leaves the branch slot empty; this call puts the button in it when the profile has
    // branches.
    syncProfile_();
}

QWidget* MorePage::userCard_()
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    if (photo_)
        row->addWidget(photo_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = new TextLine(card_.name, AppTextStyles::font(TextRole::heading), AppColors::ink);
    name->setObjectName(QStringLiteral("userName"));
    texts->addWidget(name);
    // The role is part of the translation key: "admin" gives "role.admin". A role therefore needs
    // a text under its own key.
    const UiText role = TextKey(QStringLiteral("role.") + card_.role);
    auto* line = new TextLine(role + QStringLiteral(" · ") + card_.storeName, AppTextStyles::font(TextRole::detail),
                              AppColors::muted);
    line->setObjectName(QStringLiteral("roleLine"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* slot = new QWidget;
    auto* slotLay = new QHBoxLayout(slot);
    slotLay->setContentsMargins(0, 0, 0, 0);
    branchSlot_ = slot;
    // The old body, with its button, still exists at this point. Without the reset syncProfile_
    // would take that button for the current one and leave the new slot empty.
    branch_ = nullptr;
    row->addWidget(slot, 0, Qt::AlignVCenter);
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("userCard"));
    card->setPadding(18);
    card->setRadius(22);
    return card;
}

void MorePage::syncProfile_()
{
    if (!SessionService::I())
        return;
    if (photo_)
        photo_->setUser(card_.name, card_.photoUrl);
    if (!branchSlot_)
        return;
    // Acts only when the wish and the button differ, so repeated profile updates neither add a
    // second button nor replace the one in use.
    const bool wanted = card_.hasBranches;
    if (wanted && !branch_) {
        auto* button = new AppButton(TextKey("branches.title"), [] { detached(showBranchSwitcher()); });
        button->setObjectName(QStringLiteral("branchButton"));
        button->setKind(BtnKind::outline);
        button->setSmall(true);
        button->setIcon(AppIcons::arrowsLeftRight);
        branchSlot_->layout()->addWidget(button);
        branch_ = button;
    } else if (!wanted && branch_) {
        // Deleted later, as the update may arrive while the button's own handler is running. The
        // pointer is cleared at once, because it would stay set until the deletion and block a new
        // button.
        branch_->deleteLater();
        branch_ = nullptr;
    }
}

void MorePage::syncMotion_()
{
    const bool on = Motion::enabled().get();
    // Should this make the switch report a toggle, its handler finds the setting already equal and
    // stops there.
    if (motion_)
        motion_->setChecked(on);
    if (auto* icon = qobject_cast<IconLabel*>(motionIcon_.data()))
        icon->setIcon(motionIconFor(on));
}

QWidget* MorePage::preferences_()
{
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Puts a line before each row except the first, so the seven rows get six lines. Returns the
    // row so that its end can be set in the same statement.
    const auto add = [&](SettingsRow* row) {
        if (col->count() > 0)
            col->addWidget(new Hairline(56));
        col->addWidget(row);
        return row;
    };

    add(new SettingsRow(QStringLiteral("notifications"), AppIcons::bell, TextKey("notif.title"), false, [] {
        detached(AppNav::to(QString::fromLatin1(NotificationsRoutes::kNotifications)));
    }))->setChevron();
    languageName_ =
        add(new SettingsRow(QStringLiteral("language"), AppIcons::globe, TextKey("common.language"), false, [] {
            detached(showLanguageSheet());
        }))->setTrailingText(languageName(currentLanguage()));
    // Read once per build; it picks both the row's icon and the key of the text at its end.
    const QString mode = AppStorage::themeMode();
    add(new SettingsRow(QStringLiteral("appearance"), themeIcon(mode), TextKey("ui_theme.title"), false, [] {
        detached(showThemeSheet());
    }))->setTrailingText(TextKey(QStringLiteral("ui_theme.") + mode));
    SettingsRow* motion = add(new SettingsRow(QStringLiteral("animations"), motionIconFor(Motion::enabled().get()),
                                              TextKey("common.animations"), false, [] { Motion::toggle(); }));
    auto* toggle = new ToggleSwitch(Motion::enabled().get());
    toggle->setObjectName(QStringLiteral("animationsSwitch"));
    connect(toggle, &ToggleSwitch::toggled, this, [](bool checked) {
        // The switch also moves when the setting was changed elsewhere, such as by a tap on the
        // row. Only a real difference may call toggle, or the setting would flip straight back.
        if (checked != Motion::enabled().get())
            Motion::toggle();
    });
    motion->setTrailing(toggle);
    motion_ = toggle;
    motionIcon_ = motion->icon();
    // Empty until a choice is stored; the row then shows the "wa.ask" text.
    const std::optional<QString> wa = AppStorage::waMode();
    QPointer<MorePage> self(this);
    add(new SettingsRow(QStringLiteral("whatsapp"), AppIcons::whatsappLogo, TextKey("wa.setting"), false, [self] {
        // The page goes in as a parameter, not a capture, because this temporary lambda is gone
        // before the choice is made. The page may be gone by then too, hence the check; the
        // rebuild rereads the stored choice for the row's text.
        detached([](QPointer<MorePage> page) -> QCoro::Task<> {
            co_await Launch::chooseWhatsApp();
            if (page)
                page->requestRebuild_();
        }(self));
    }))->setTrailingText(wa ? TextKey(QStringLiteral("wa.") + *wa) : TextKey("wa.ask"));
    add(new SettingsRow(QStringLiteral("support"), AppIcons::whatsappLogo, TextKey("support.title"), false, [] {
        detached(contactSupport());
    }))->setChevron();
    add(new SettingsRow(QStringLiteral("logout"), AppIcons::signOut, TextKey("auth.logout"), true, [] {
        detached(confirmLogout());
    }))->setChevron();

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("preferences"));
    card->setPadding(QMargins(0, 6, 0, 6));
    card->setRadius(22);
    prefs_ = card;
    return card;
}

// This and the next three getters are defined here because the header only forward declares their
// classes, and QPointer needs the full type to convert.
MyPhoto* MorePage::photo() const
{
    return photo_;
}

SiteCard* MorePage::siteCard() const
{
    return site_;
}

TileGrid* MorePage::tiles() const
{
    return tiles_;
}

ToggleSwitch* MorePage::animationsSwitch() const
{
    return motion_;
}

QWidget* MorePage::row(const QString& name) const
{
    // Found by object name, so "language" looks for "row.language". Null for an unknown name or
    // before the card is built.
    return prefs_ ? prefs_->findChild<QWidget*>(QStringLiteral("row.") + name) : nullptr;
}

QString MorePage::trailingText(const QString& name) const
{
    QWidget* r = row(name);
    auto* line = r ? r->findChild<TextLine*>(QStringLiteral("trailing")) : nullptr;
    return line ? line->text() : QString();
}
