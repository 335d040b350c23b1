/*
 * Draws the notification settings as a scrolling column of sections above a save bar that fades in
 * while there are unsaved edits. Switches and chips keep no state of their own that matters: a tap
 * goes to the controller, its observable fields change, and a queued rebuild makes the sections
 * again from them. The save bar stands outside that cycle and follows the dirty and saving flags
 * directly. The push service may be absent, so each use of it is checked.
 */
#include "features/notifications/settings/notification_settings_page.h"

#include "core/data/scoped.h"
#include "core/push/push_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/notifications/model/notif_icon.h"
#include "features/notifications/settings/notification_settings_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kCardRadius = 22;

QWidget* section(TvIcon icon, const UiText& title, const UiText& subtitle)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 18, 0, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(icon, 20, AppColors::primary), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold), AppColors::ink));
    // An empty subtitle adds no line, so a device without a label leaves no gap under its heading.
    if (!subtitle.text().isEmpty())
        texts->addWidget(
            wrappingText(new TextLine(subtitle, AppTextStyles::font(TextRole::note), AppColors::muted), 2));
    row->addLayout(texts, 1);
    return box;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // The colour is written with its alpha, since a plain #RRGGBB name would turn a translucent
    // border opaque.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.color().name(QColor::HexArgb)));
    return line;
}

QWidget* statusRow(bool ok, bool warn, const UiText& text)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    // ok wins over warn. With both false the row is muted, a plain statement rather than a
    // warning, though it shares the warning's icon.
    const TvColor color = ok ? AppColors::success : warn ? AppColors::warning : AppColors::muted;
    row->addWidget(new IconLabel(ok ? AppIcons::checkCircle : AppIcons::warningCircle, 18, color), 0, Qt::AlignTop);
    row->addWidget(
        wrappingText(new TextLine(text, AppTextStyles::font(TextRole::note), ok ? AppColors::ink : AppColors::muted),
                     3),
        1);
    return box;
}

// A title (and a hint under it) at the start, a switch at the end.
QWidget* switchRow(QWidget* lead, const UiText& title, const QFont& titleFont, const UiText& hint, bool on,
                   bool enabled, std::function<void(bool)> changed, QWidget** switchOut = nullptr)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    if (lead)
        row->addWidget(lead, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrappingText(new TextLine(title, titleFont, AppColors::ink), 2));
    if (!hint.text().isEmpty())
        texts->addWidget(wrappingText(new TextLine(hint, AppTextStyles::font(TextRole::note), AppColors::muted), 3));
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(on);
    toggle->setEnabled(enabled);
    // Connected after the switch has its starting state, so building a row never reports a change.
    // The row is the context, which ends the connection with it.
    QObject::connect(toggle, &ToggleSwitch::toggled, box, std::move(changed));
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    // Hands the switch out so that the caller can name it; the row stays its owner.
    if (switchOut)
        *switchOut = toggle;
    return box;
}

AppCard* card(QWidget* content, const QMargins& padding = QMargins(16, 12, 16, 12))
{
    auto* c = new AppCard(content);
    c->setRadius(kCardRadius);
    c->setPadding(padding);
    return c;
}

} // namespace

// The controller comes first because the listeners, the save bar and the first rebuild below all
// read it.
NotificationSettingsPage::NotificationSettingsPage(QWidget* parent)
    : QWidget(parent), controller_(Scoped::put<NotificationSettingsController>([] {
          return std::make_unique<NotificationSettingsController>();
      }))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    scaffold_ = new PageScaffold(TextKey("notif.settings"), nullptr, this);
    outer->addWidget(scaffold_, 1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("notifSettingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 20);
    content_ = new QWidget;
    content_->setMaximumWidth(kMaxWidth);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // At most kMaxWidth wide, centred: the stretches share what is left over.
    centre->addStretch(1);
    // Against the two stretches of 1, the factor of 1000 gives the content nearly the whole width
    // until its maximum stops it: of 1002 pixels it would get about 1000, with 1 on each side.
    centre->addWidget(content_, 1000, Qt::AlignTop);
    centre->addStretch(1);
    scroll->setWidget(holder);
    scaffold_->setBody(scroll);
    // Placed below the scroll area, not in it, so the bar stays in view however long the sections
    // are. It must be built before the listeners, which use its button and its fade.
    outer->addWidget(buildSaveBar_());

    // Gathers several changes into one rebuild: an answer sets types, store and mute in a row, and
    // the flag lets only the first start a timer. The wait also matters for taps, since rebuilding
    // at once would remove a switch while its own signal is still being handled. The page is the
    // timer's context, so nothing runs after it is gone.
    const auto queue = [this] {
        if (rebuildQueued_)
            return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            // Lowered before rebuilding, so a change made during the rebuild can queue another
            // one.
            rebuildQueued_ = false;
            rebuild_();
        });
    };
    NotificationSettingsController& c = *controller_;
    subs_.push_back(c.loading.listen([queue](const bool&) { queue(); }));
    subs_.push_back(c.error.listen([queue](const std::optional<ApiException>&) { queue(); }));
    subs_.push_back(c.types.listen([queue](const QList<NotificationType>&) { queue(); }));
    subs_.push_back(c.store.listen([queue](const Json&) { queue(); }));
    subs_.push_back(c.mute.listen([queue](const QStringList&) { queue(); }));
    subs_.push_back(c.canEditStore.listen([queue](const bool&) { queue(); }));
    subs_.push_back(c.deviceLabel.listen([queue](const QString&) { queue(); }));
    subs_.push_back(c.testing.listen([queue](const bool&) { queue(); }));
    // These two touch only the bar and need no rebuild, so the sections keep still while a save
    // runs.
    subs_.push_back(c.dirty.listen([this](const bool& d) { showSaveBar_(d); }));
    subs_.push_back(c.saving.listen([this](const bool& s) { save_->setLoading(s); }));
    if (PushService* push = PushService::I()) {
        subs_.push_back(push->enabled.listen([queue](const bool&) { queue(); }));
        subs_.push_back(push->pushServer.listen([queue](const bool&) { queue(); }));
    }
    // Texts made from data and keys are set again; the edits live in the controller.
    onLanguageChange(this, [this] { rebuild_(); });
    // Called directly rather than queued, so the page has its content from the start.
    rebuild_();
    showSaveBar_(c.dirty.get());
    // The call above may have started a fade. It is stopped and the opacity set to its end value,
    // so a page opened with edits pending shows the bar at once, and one without them keeps it
    // hidden.
    fadeAnim_->stop();
    fade_->setOpacity(c.dirty.get() ? 1.0 : 0.0);
}

NotificationSettingsPage::~NotificationSettingsPage() = default;

QWidget* NotificationSettingsPage::buildSaveBar_()
{
    saveBar_ = new QWidget;
    saveBar_->setObjectName(QStringLiteral("notifSaveBar"));
    auto* row = new QHBoxLayout(saveBar_);
    row->setContentsMargins(18, 8, 18, 14);
    save_ = new AppButton(TextKey("common.save"), [this] { detached(controller_->save()); });
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    row->addWidget(save_);
    // A widget's opacity can't be set directly unless it is a window, so the fade goes through an
    // effect, which the bar owns.
    fade_ = new QGraphicsOpacityEffect(saveBar_);
    saveBar_->setGraphicsEffect(fade_);
    fadeAnim_ = new QVariantAnimation(this);
    fadeAnim_->setDuration(kFadeMs);
    connect(fadeAnim_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { fade_->setOpacity(v.toReal()); });
    // Runs at the end of a fade in as well as a fade out, so the dirty flag decides. Hiding waits
    // for this moment because a hidden bar gives up its space at once and the fade would not be
    // seen.
    connect(fadeAnim_, &QVariantAnimation::finished, this, [this] {
        if (!controller_->dirty.get())
            saveBar_->hide();
    });
    saveBar_->hide();
    return saveBar_;
}

// Shows the bar before fading it in; on the way out it stays visible until the animation's
// finished handler hides it.
void NotificationSettingsPage::showSaveBar_(bool shown)
{
    if (shown)
        saveBar_->show();
    // Without motion the finished handler has no part in this, so the visibility is set here.
    if (!Motion::on()) {
        fade_->setOpacity(shown ? 1.0 : 0.0);
        saveBar_->setVisible(shown);
        return;
    }
    fadeAnim_->stop();
    // Starts from the present opacity, so a change halfway does not jump: a fade out stopped at
    // 0.4 climbs from 0.4 back to 1.
    fadeAnim_->setStartValue(fade_->opacity());
    fadeAnim_->setEndValue(shown ? 1.0 : 0.0);
    fadeAnim_->start();
}

void NotificationSettingsPage::rebuild_()
{
    // The old sections go later; hidden now, they neither paint nor answer.
    for (int i = 0; i < column_->count(); ++i) {
        // The column also holds stretches and spacings, whose items have no widget.
        if (QWidget* w = column_->itemAt(i)->widget())
            w->hide();
    }
    clearLayout(column_);
    const NotificationSettingsController& c = *controller_;
    // The states are tried in order: loading shows the skeleton alone, a failure with nothing to
    // show gives the error view, and anything else draws the sections.
    if (c.loading.get()) {
        column_->addWidget(new SkeletonList(5, 76));
        return;
    }
    // A failed reload with types already held falls through, so the user keeps the settings and
    // the edits instead of losing them to an error page.
    if (c.error.get() && c.types.get().isEmpty()) {
        column_->addWidget(new ErrorView(*c.error.get(), [this] { detached(controller_->load()); }));
        return;
    }
    addDeviceSection_(column_);
    addMineSection_(column_);
    if (c.canEditStore.get())
        addStoreSection_(column_);
    column_->addStretch(1);
}

// Builds the part about this device: the push switch, what delivery works now and the test button.
// The switch acts at once through the push service and is no part of what the save bar sends.
void NotificationSettingsPage::addDeviceSection_(QVBoxLayout* column)
{
    PushService* push = PushService::I();
    column->addWidget(section(AppIcons::deviceMobile, TextKey("notif.this_device"), controller_->deviceLabel.get()));
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(6);
    QWidget* toggle = nullptr;
    // Without a push service the switch is drawn off and disabled.
    inner->addWidget(switchRow(
        nullptr, TextKey("notif.device_on"), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
        TextKey("notif.device_on_hint"), push && push->enabled.get(), push != nullptr,
        [](bool on) {
            // Looked up again at the tap instead of captured, so the row holds no pointer to the
            // service.
            if (PushService* p = PushService::I())
                detached(p->setEnabled(on));
        },
        &toggle));
    toggle->setObjectName(QStringLiteral("notifDeviceSwitch"));
    inner->addWidget(divider());
    const bool cloud = push && push->fcmActive.get();
    inner->addWidget(statusRow(cloud, false, cloud ? TextKey("notif.st_push") : TextKey("notif.st_desktop")));
    // A missing service counts like a server without push, and both add the warning row. It can
    // stand beside the row above, which tells about this device and not the server.
    if (!push || !push->pushServer.get())
        inner->addWidget(statusRow(false, true, TextKey("notif.st_server")));
    auto* test = new AppButton(TextKey("notif.test"), [this] { detached(controller_->test()); });
    test->setObjectName(QStringLiteral("notifTest"));
    test->setKind(BtnKind::ghost);
    test->setSmall(true);
    test->setIcon(AppIcons::bellRinging);
    // Each rebuild makes a new button, so its loading state is read back from the controller;
    // otherwise a rebuild during a test would show it idle.
    test->setLoading(controller_->testing.get());
    inner->addWidget(test, 0, Qt::AlignLeading);
    column->addWidget(card(box));
}

// Builds one switch for each type, in the service's order, whether or not the type has a shop-wide
// rule.
void NotificationSettingsPage::addMineSection_(QVBoxLayout* column)
{
    const NotificationSettingsController& c = *controller_;
    column->addWidget(section(AppIcons::userGear, TextKey("notif.mine"), TextKey("notif.mine_hint")));
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    for (const NotificationType& t : c.types.get()) {
        // A locked type shows on even if its key is among the muted. For the others the switch is
        // the reverse of the list: with a muted, a is off and b is on.
        const bool on = t.locked || !c.mute.get().contains(t.type);
        QWidget* toggle = nullptr;
        // The handler captures the type key by value, because the loop's reference into the list
        // does not last until the tap.
        inner->addWidget(switchRow(
            new IconLabel(notifIcon(t.type), 22, AppColors::primary), t.label,
            AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), UiText(), on, !t.locked,
            [this, type = t.type](bool value) { controller_->toggleMine(type, value); }, &toggle));
        // The type key makes the name distinct, so a single switch can be found among the rows.
        toggle->setObjectName(QStringLiteral("mine_") + t.type);
    }
    column->addWidget(card(box));
}

// Lists the shop-wide rules under their group headings, in the order of the groups. A type appears
// here only if it has such a rule and its group is among those the service named.
void NotificationSettingsPage::addStoreSection_(QVBoxLayout* column)
{
    const NotificationSettingsController& c = *controller_;
    column->addWidget(section(AppIcons::buildings, TextKey("notif.store"), TextKey("notif.store_hint")));
    for (const NamedKey& group : c.groups.get()) {
        QList<NotificationType> members;
        for (const NotificationType& t : c.types.get()) {
            if (t.group == group.key && t.store)
                members.append(t);
        }
        // Skipped before the heading is made, so a group without such types leaves no bare title.
        if (members.isEmpty())
            continue;
        auto* heading = new TextLine(group.label, AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted);
        heading->setContentsMargins(4, 8, 4, 6);
        column->addWidget(heading);
        for (const NotificationType& t : members) {
            // A type without a stored rule gives an empty object, which reads as off and with no
            // roles chosen.
            const Json rule = c.rule(t.type);
            const bool on = JsonRead::boolv(rule, "on");
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("store_") + t.type);
            auto* inner = new QVBoxLayout(box);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(8);
            auto* lead = new IconLabel(notifIcon(t.type), 20, on ? AppColors::success : AppColors::faint);
            lead->setFixedSize(38, 38);
            QWidget* toggle = nullptr;
            const QString title =
                t.locked ? t.label + QStringLiteral(" · ") + tx(QStringLiteral("notif.locked")) : t.label;
            inner->addWidget(switchRow(
                lead, title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), t.desc, on || t.locked, !t.locked,
                [this, type = t.type](bool value) { controller_->setStore(type, "on", value); }, &toggle));
            toggle->setObjectName(QStringLiteral("storeSwitch_") + t.type);
            // The receivers matter only for a rule in force. Turning the switch on changes the
            // store, and the rebuild that follows brings the chips; turning it off removes them
            // but leaves the chosen roles in the rule.
            if (t.hasRoles && (on || t.locked)) {
                auto* chips = new QWidget;
                auto* flow = new FlowLayout(6, 6, chips);
                flow->setContentsMargins(0, 0, 0, 0);
                flow->addWidget(new TextLine(tx(QStringLiteral("notif.receivers")) + QLatin1Char(':'),
                                             AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted));
                // The roles are read as texts, as toggleRole reads them, so the chips and the
                // edits agree on what is chosen. A rule without a role list selects none.
                const QStringList chosen = rule.contains("roles") && rule["roles"].is_array() ? [&] {
                    QStringList out;
                    for (const Json& r : rule["roles"])
                        out.append(JsonRead::text(r));
                    return out;
                }()
                                                                                              : QStringList();
                // Chips come from the service's roles, not from the rule. A chosen key without a
                // matching role gets no chip, yet it stays in the rule, since a tap adds or
                // removes just its own key.
                for (const NamedKey& role : c.roles.get()) {
                    auto* chip = new ChoiceChip(role.label, ChoiceChip::Kind::filter);
                    chip->setObjectName(QStringLiteral("role_") + t.type + QLatin1Char('_') + role.key);
                    chip->setSelected(chosen.contains(role.key));
                    connect(chip, &ChoiceChip::tapped, this,
                            [this, type = t.type, key = role.key] { controller_->toggleRole(type, key); });
                    flow->addWidget(chip);
                }
                // Sits inside the receivers' block, so it is offered only where the role chips
                // are. It is a flag of its own in the rule and not one more role key.
                if (t.hasTech) {
                    auto* chip = new ChoiceChip(TextKey("notif.also_tech"), ChoiceChip::Kind::filter);
                    chip->setObjectName(QStringLiteral("tech_") + t.type);
                    chip->setIcon(AppIcons::userGear);
                    const bool tech = JsonRead::boolv(rule, "tech");
                    chip->setSelected(tech);
                    // Captures the state it was drawn with and sends the opposite: drawn selected,
                    // a tap stores false. The rebuild after the change makes a new chip with the
                    // new state.
                    connect(chip, &ChoiceChip::tapped, this,
                            [this, type = t.type, tech] { controller_->setStore(type, "tech", !tech); });
                    flow->addWidget(chip);
                }
                inner->addWidget(chips);
            }
            auto* c2 = card(box, QMargins(14, 10, 10, 12));
            column->addWidget(c2);
            column->addSpacing(10);
        }
    }
}
