/*
 * Builds the settings hub once, in its constructor: the permitted tiles in groups, then the
 * preferences, the legal rows and the version line. The helpers keep pointers to the parts that
 * change, and three listeners (motion, language, theme) update those parts in place instead of
 * rebuilding the page. The settings themselves live elsewhere, in storage and in the motion and
 * theme services; the rows only show them and pass taps on. The lookups at the end find tiles and
 * rows by object name, so those names are part of how the page works.
 */
#include "features/settings/hub/settings_hub_page.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/obs.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/version.h"
#include "features/common/common.h"
#include "features/hr/hr.h"
#include "features/settings/settings_routes.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/layout/tinted_box.h"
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

#include <QHBoxLayout>
#include <QHash>
#include <QVBoxLayout>

namespace {

constexpr int kIconBox = 46;
constexpr int kTileIcon = 23;
constexpr qreal kTint = 0.12;
constexpr TvColor kFieldsAccent{0xFF4F46E5, 0xFF8C86F0};
constexpr TvColor kListsAccent{0xFFE8590C, 0xFFF08A4B};
constexpr TvColor kTemplatesAccent{0xFF1FAF5A, 0xFF34C46E};

struct TileLook {
    TvIcon icon;
    TvColor accent;
};

TileLook lookOf(const QString& route)
{
    // Built on the first call and kept for the later ones.
    static const QHash<QString, TileLook> looks{
        {SettingsRoutes::kStore, {AppIcons::storefront, AppColors::primary}},
        {SettingsRoutes::kBranches, {AppIcons::storefront, AppColors::success}},
        {SettingsRoutes::kPrint, {AppIcons::printer, AppColors::info}},
        {SettingsRoutes::kSales, {AppIcons::shoppingCart, AppColors::success}},
        {SettingsRoutes::kFields, {AppIcons::slidersHorizontal, kFieldsAccent}},
        {SettingsRoutes::kLists, {AppIcons::tag, kListsAccent}},
        {SettingsRoutes::kTemplates, {AppIcons::whatsappLogo, kTemplatesAccent}},
        {SettingsRoutes::kPresets, {AppIcons::lightning, AppColors::warning}},
        {SettingsRoutes::kCatalog, {AppIcons::deviceMobile, AppColors::success}},
        {HrRoutes::kTeam, {AppIcons::userGear, AppColors::primary}},
        {SettingsRoutes::kPermissions, {AppIcons::lock, AppColors::danger}},
        {SettingsRoutes::kProfile, {AppIcons::user, AppColors::primary}},
        {SettingsRoutes::kNotificationSettings, {AppIcons::bellRinging, AppColors::warning}},
        {SettingsRoutes::kReferral, {AppIcons::handCoins, AppColors::lime}},
    };
    // A route without an entry gets the gear, so a tile added to hubGroups() shows even before it
    // has a look here.
    return looks.value(route, TileLook{AppIcons::gear, AppColors::primary});
}

// The icon tells what a tap will do, not the present state: pause while animations are on, play
// while they are off.
TvIcon motionIconFor(bool on)
{
    return on ? AppIcons::pause : AppIcons::play;
}

TvIcon legalIcon(const QString& key)
{
    static const QHash<QString, TvIcon> icons{{QStringLiteral("support"), AppIcons::headset},
                                              {QStringLiteral("about"), AppIcons::storefront},
                                              {QStringLiteral("privacy"), AppIcons::shieldWarning},
                                              {QStringLiteral("terms"), AppIcons::notepad},
                                              {QStringLiteral("refund"), AppIcons::receipt}};
    // A legal key without an icon of its own gets the arrow that also ends each legal row.
    return icons.value(key, AppIcons::arrowUpRight);
}

TextLine* heading(const char* key)
{
    auto* line = new TextLine(TextKey(key), AppTextStyles::font(TextRole::labelLarge, QFont::Bold), AppColors::muted);
    line->setObjectName(QStringLiteral("hubHeading"));
    return line;
}

QWidget* spacer(int px)
{
    auto* w = new QWidget;
    w->setFixedHeight(px);
    return w;
}

// There is no padding at the sides, so the rows and the lines between them reach the card's edges.
AppCard* rowsCard(QWidget* inner, const QString& name)
{
    auto* card = new AppCard(inner);
    card->setObjectName(name);
    card->setPadding(QMargins(0, 6, 0, 6));
    card->setRadius(22);
    return card;
}

} // namespace

TileGrid* SettingsHubPage::makeGrid()
{
    // Each bound is its constant plus one, so a width equal to the constant still falls below it.
    return new TileGrid(TileGrid::Shape{{{kTwoAbove + 1, 2}, {kThreeAbove + 1, 3}}, 1, kGap, TileGrid::Rows::Tallest});
}

SettingsHubPage::SettingsHubPage(QWidget* parent) : PageScaffold(TextKey("nav.settings"), nullptr, parent)
{
    setObjectName(QStringLiteral("settingsHubPage"));
    setCanBack(false);
    setScroll(true);
    setMaxWidth(kMaxWidth);

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // One running entrance index for the whole build: only the first items are staggered.
    int index = 0;
    // Without a session service the groups are left out, and the rest of the page is built all the
    // same.
    if (SessionService* s = SessionService::I()) {
        // The index goes by reference and keeps counting across groups: with groups of 3 and 2
        // tiles, the tiles take 0 to 4, the preferences 5 and the legal card 6.
        for (const HubGroup& group : hubGroups(HubAccess::of(*s)))
            col->addWidget(group_(group, index));
    }
    col->addWidget(spacer(18));
    col->addWidget(new WebDashboardNote);
    col->addWidget(spacer(18));
    col->addWidget(heading("set.g_app"));
    col->addWidget(spacer(8));
    col->addWidget(Enter::enter(preferences_(), index++));
    col->addWidget(spacer(18));
    col->addWidget(heading("legal.group"));
    col->addWidget(spacer(8));
    col->addWidget(Enter::enter(legal_(), index++));
    col->addWidget(spacer(16));
    // The version macro must be a string literal, since the compiler joins it to the text before
    // it.
    footer_ = new TextLine(QStringLiteral("Tolvaren v" TOLVAREN_VERSION_TEXT), AppTextStyles::font(TextRole::footnote),
                           AppColors::muted);
    footer_->setObjectName(QStringLiteral("versionLine"));
    footer_->setAlignment(Qt::AlignHCenter);
    col->addWidget(footer_);
    col->addStretch(1);
    setBody(body);

    // The page holds the subscription because the callback uses the page itself.
    motionSub_ = std::make_unique<Subscription>(Motion::enabled().listen([this](const bool&) { syncMotion_(); }));
    // The row holds the name worked out when it was built, so a change of language has to ask for
    // it again.
    onLanguageChange(this, [this] {
        if (languageName_)
            languageName_->setText(languageName(currentLanguage()));
    });
    // With the page as the context object, Qt drops the connection when the page is destroyed.
    connect(&ThemeService::I(), &ThemeService::modeChanged, this, [this] { syncTheme_(); });
}

SettingsHubPage::~SettingsHubPage() = default;

QWidget* SettingsHubPage::group_(const HubGroup& group, int& index)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("hubGroup"));
    auto* col = new QVBoxLayout(w);
    // The 18 below belongs to the group, so a group that is left out leaves no gap behind.
    col->setContentsMargins(0, 0, 0, 18);
    col->setSpacing(8);
    col->addWidget(heading(group.headingKey.toLatin1().constData()));
    TileGrid* grid = makeGrid();
    grid->setObjectName(QStringLiteral("hubGrid"));
    QStringList routes;
    for (const HubEntry& entry : group.entries) {
        // What goes into the grid is the result of the entrance helper, which need not be the card
        // itself; tile() allows for both.
        grid->addTile(Enter::enter(tile_(entry), index++));
        routes << entry.route;
    }
    col->addWidget(grid);
    // The grid and its routes are appended together, so the same group number fits both grid() and
    // groupRoutes().
    grids_ << grid;
    routes_ << routes;
    return w;
}

QWidget* SettingsHubPage::tile_(const HubEntry& entry)
{
    const TileLook look = lookOf(entry.route);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* box = new TintedBox(look.accent, kTint, 14);
    box->setFixedSize(kIconBox, kIconBox);
    auto* boxLay = new QHBoxLayout(box);
    boxLay->setContentsMargins(0, 0, 0, 0);
    // The icon takes the same accent as the tinted box behind it, so a tile's colour is set in one
    // place, lookOf().
    boxLay->addWidget(new IconLabel(look.icon, kTileIcon, look.accent), 0, Qt::AlignCenter);
    row->addWidget(box, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title =
        new TextLine(TextKey(entry.titleKey), AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("tileTitle"));
    texts->addWidget(title);
    auto* sub = new TextLine(TextKey(entry.subtitleKey), AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(2);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    row->addWidget(new IconLabel(AppIcons::caretRight, 16, AppColors::faint), 0, Qt::AlignVCenter);

    auto* card = new AppCard(inner);
    // The route doubles as the object name, by which tile() finds the card.
    card->setObjectName(entry.route);
    card->setPadding(14);
    card->setRadius(18);
    card->setScale(0.98);
    card->setCursor(Qt::PointingHandCursor);
    // The tap comes long after the build, when the entry, part of a temporary list in the
    // constructor, is gone; the callback therefore holds its own copy.
    const QString route = entry.route;
    card->setOnTap([route] { detached(AppNav::to(route)); });
    return card;
}

QWidget* SettingsHubPage::preferences_()
{
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The layout is empty only before the first row, so a line comes before every later one: four
    // rows get three lines. The row is returned so that a call can be chained to it.
    const auto add = [col](SettingsRow* row) {
        if (col->count() > 0)
            col->addWidget(new Hairline(56));
        col->addWidget(row);
        return row;
    };
    // What setTrailingText() returns is kept, so the language listener can change the text in
    // place.
    languageName_ =
        add(new SettingsRow(QStringLiteral("language"), AppIcons::globe, TextKey("common.language"), false, [] {
            detached(showLanguageSheet());
        }))->setTrailingText(languageName(currentLanguage()));
    const QString mode = AppStorage::themeMode();
    themeRow_ = add(new SettingsRow(QStringLiteral("appearance"), themeIcon(mode), TextKey("ui_theme.title"), false,
                                    [] { detached(showThemeSheet()); }));
    // The stored mode is the end of the text key, so each mode that can be stored needs its own
    // "ui_theme." text.
    themeName_ = themeRow_->setTrailingText(TextKey(QStringLiteral("ui_theme.") + mode));
    motionRow_ = add(new SettingsRow(QStringLiteral("animations"), motionIconFor(Motion::enabled().get()),
                                     TextKey("common.animations"), false, [] { Motion::toggle(); }));
    auto* toggle = new ToggleSwitch(Motion::enabled().get());
    toggle->setObjectName(QStringLiteral("animationsSwitch"));
    // The switch also changes when syncMotion_() sets it after a tap on the row. By then checked
    // equals the setting and nothing happens; without the comparison that update could turn the
    // setting back. A tap on the switch itself finds them different and toggles once.
    connect(toggle, &ToggleSwitch::toggled, this, [](bool checked) {
        if (checked != Motion::enabled().get())
            Motion::toggle();
    });
    motionRow_->setTrailing(toggle);
    motion_ = toggle;
    add(new SettingsRow(QStringLiteral("support"), AppIcons::headset, TextKey("support.title"), false, [] {
        detached(contactSupport());
    }))->setChevron();
    // The card is kept because row() searches inside it.
    prefs_ = rowsCard(inner, QStringLiteral("preferences"));
    return prefs_;
}

QWidget* SettingsHubPage::legal_()
{
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (const QString& key : legalPageKeys()) {
        if (col->count() > 0)
            col->addWidget(new Hairline(56));
        // The same "legal." text names the row and is its title key, so row() finds it by that
        // name. The key is captured by value, as the loop's list does not outlive this call.
        auto* row = new SettingsRow(QStringLiteral("legal.") + key, legalIcon(key),
                                    TextKey(QStringLiteral("legal.") + key), false, [key] {
                                        // The session is looked up at the tap rather than at the
                                        // build; without one the tap does nothing.
                                        if (SessionService* s = SessionService::I())
                                            detached(Launch::page(s->pageUrl(key)));
                                    });
        row->setTrailingIcon(AppIcons::arrowUpRight);
        col->addWidget(row);
    }
    // This line needs no count test, as the legal keys above have already filled the layout.
    col->addWidget(new Hairline(56));
    // This row leads to a page of the app, so it ends in a chevron, while the legal rows open
    // through Launch and end in an arrow.
    auto* del = new SettingsRow(QStringLiteral("delete"), AppIcons::trash, TextKey("del.title"), true,
                                [] { detached(AppNav::to(QString::fromLatin1(SettingsRoutes::kDeleteAccount))); });
    del->setChevron();
    col->addWidget(del);
    legal_card_ = rowsCard(inner, QStringLiteral("legal"));
    return legal_card_;
}

// The mode is read from storage, not from the signal, so storage must hold the new mode before
// modeChanged is emitted. The icon and the name are both derived from that one reading and cannot
// disagree.
void SettingsHubPage::syncTheme_()
{
    const QString mode = AppStorage::themeMode();
    if (themeRow_)
        themeRow_->setIcon(themeIcon(mode));
    if (themeName_)
        themeName_->setText(TextKey(QStringLiteral("ui_theme.") + mode));
}

// Brings the switch and the row's icon to the current setting, whichever control or other part of
// the program changed it.
void SettingsHubPage::syncMotion_()
{
    const bool on = Motion::enabled().get();
    if (motion_)
        motion_->setChecked(on);
    if (motionRow_)
        motionRow_->setIcon(motionIconFor(on));
}

ToggleSwitch* SettingsHubPage::animationsSwitch() const
{
    return motion_;
}

QList<QStringList> SettingsHubPage::groupRoutes() const
{
    return routes_;
}

TileGrid* SettingsHubPage::grid(int group) const
{
    // A number outside the list gives null rather than a failed assertion, so a caller can ask for
    // a group the user does not have.
    return grids_.value(group);
}

QWidget* SettingsHubPage::tile(const QString& route) const
{
    for (TileGrid* g : grids_) {
        for (int i = 0; i < g->count(); ++i) {
            QWidget* t = g->tile(i);
            if (!t)
                continue;
            // The grid's item may be the card or a wrapper around it, so its own name is compared
            // first and its children are searched next.
            if (t->objectName() == route)
                return t;
            if (auto* card = t->findChild<QWidget*>(route))
                return card;
        }
    }
    // Also the answer for a route whose tile the user was not offered.
    return nullptr;
}

SettingsRow* SettingsHubPage::row(const QString& name) const
{
    // The preferences are searched before the legal card, and a card that is null is skipped. The
    // name is given without its prefix: "legal.terms" looks for "row.legal.terms".
    for (QWidget* card : {prefs_.data(), legal_card_.data()})
        if (card)
            if (auto* r = card->findChild<SettingsRow*>(QStringLiteral("row.") + name))
                return r;
    return nullptr;
}

QString SettingsHubPage::trailingText(const QString& name) const
{
    SettingsRow* r = row(name);
    // A missing row and a row without a "trailing" line both end as an empty string.
    auto* line = r ? r->findChild<TextLine*>(QStringLiteral("trailing")) : nullptr;
    return line ? line->text() : QString();
}
