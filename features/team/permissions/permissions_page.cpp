/*
 * Builds the permission screen on a stack of three faces: placeholders, an error view and the
 * content. show_() picks the face from the controller's state and builds the matrix, the scope
 * card and the save bar at the first loaded answer. From then on a switch or tile calls the
 * controller, and its scope, dirty and busy fields call back into refreshScope_() and
 * refreshSave_(). The switches get no such call and hold their own position once built. Until the
 * content exists the refresh methods find null widgets and return.
 */
#include "features/team/permissions/permissions_page.h"

#include "core/utils/detached.h"
#include "features/team/model/team_roles.h"
#include "features/team/permissions/scope_tile.h"
#include "features/team/widgets/role_look.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/save_bar.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The icon of a permission key; a key the screen does not know shows the lock.
TvIcon permIcon(const QString& key)
{
    static const QHash<QString, TvIcon> icons{
        {QStringLiteral("repairs_add"), AppIcons::plusCircle},
        {QStringLiteral("repairs_edit"), AppIcons::pencilSimple},
        {QStringLiteral("customers"), AppIcons::users},
        {QStringLiteral("trading"), AppIcons::arrowsLeftRight},
        {QStringLiteral("inventory"), AppIcons::stack},
        {QStringLiteral("sales"), AppIcons::shoppingCart},
        {QStringLiteral("debts"), AppIcons::handCoins},
        {QStringLiteral("purchases"), AppIcons::truck},
        {QStringLiteral("categories"), AppIcons::deviceMobile},
        {QStringLiteral("fault_presets"), AppIcons::lightning},
        {QStringLiteral("reports"), AppIcons::chartLineUp},
        {QStringLiteral("expenses"), AppIcons::receipt},
    };
    return icons.value(key, AppIcons::lock);
}

TvIcon scopeIcon(const QString& value)
{
    if (value == QLatin1String("own"))
        return AppIcons::user;
    if (value == QLatin1String("view"))
        return AppIcons::eye;
    // Reached by "all", and by a value added to scopes() without an icon of its own.
    return AppIcons::users;
}

QString toggleKey(const QString& role, const QString& key)
{
    // Used both to store and to find a switch, so the two agree: role "a" and key "sales" give
    // "a/sales".
    return role + QLatin1Char('/') + key;
}

} // namespace

PermissionsPage::PermissionsPage(QWidget* parent) : PageScaffold(TextKey("set.permissions"), nullptr, parent)
{
    setObjectName(QStringLiteral("permissionsPage"));
    setSubtitle(TextKey("set.permissions_sub"));
    setScroll(true);
    setMaxWidth(kMaxWidth);

    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);
    skeleton_ = new SkeletonList(kSkeletonCount, kSkeletonHeight);
    skeleton_->setObjectName(QStringLiteral("permissionsSkeleton"));
    stack_->addWidget(skeleton_);
    // The error view itself is not kept: this host stays in the stack and show_() fills it anew at
    // each failure.
    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHost_);
    setBody(body);

    // keys and matrix have no listener, because the rows read them only while they are built; a
    // later change to either from elsewhere would not move a switch. subs_ is the last member
    // declared, so it is destroyed before controller_, whose fields it listens to.
    PermissionsController* c = controller_.get();
    subs_.push_back(c->loaded.listen([this](const bool&) { show_(); }));
    subs_.push_back(c->error.listen([this](const std::exception_ptr&) { show_(); }));
    subs_.push_back(c->scope.listen([this](const std::optional<QString>&) { refreshScope_(); }));
    subs_.push_back(c->dirty.listen([this](const bool&) { refreshSave_(); }));
    subs_.push_back(c->busy.listen([this](const bool&) { refreshSave_(); }));
    show_();
}

PermissionsPage::~PermissionsPage() = default;

void PermissionsPage::show_()
{
    PermissionsController* c = controller_.get();
    // Tested before the error because load() leaves the last error in place: after a failed try
    // and a good retry both are set, and the content must win.
    if (c->loaded.get()) {
        // The answer is applied once; later there is nothing to load again.
        if (!content_) {
            content_ = buildContent_();
            stack_->addWidget(content_);
            setBottom(buildSaveBar_());
        }
        stack_->setCurrentWidget(content_);
        // load() sets scope before loaded, so the scope listener may have run while there was no
        // card; these calls bring the new card and button up to date.
        refreshScope_();
        refreshSave_();
        return;
    }
    if (c->error.get()) {
        // Takes out the view of an earlier failure, so that a second failed try does not stack two
        // of them.
        clearLayout(errorLayout_);
        auto* error = new ErrorView(c->error.get(), [c] { detached(c->load()); });
        error->setObjectName(QStringLiteral("permissionsError"));
        errorLayout_->addWidget(error);
        stack_->setCurrentWidget(errorHost_);
        return;
    }
    stack_->setCurrentWidget(skeleton_);
}

QWidget* PermissionsPage::buildContent_()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildMatrix_());
    column->addWidget(buildScope_());
    column->addStretch(1);
    return w;
}

QWidget* PermissionsPage::buildMatrix_()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 4, 0, 10);
    header->setSpacing(0);
    header->addStretch(1);
    for (const QString& role : PermissionsController::columns()) {
        auto* cell = new QWidget;
        cell->setFixedWidth(kRoleCell);
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(3);
        const TvColor color = roleColor(role);
        cellColumn->addWidget(new IconLabel(roleIcon(role), 18, color), 0, Qt::AlignHCenter);
        auto* name = new TextLine(TextKey(TeamRoles::labelKey(role)),
                                  AppTextStyles::font(TextRole::caption, QFont::ExtraBold), color);
        name->setObjectName(QStringLiteral("column_") + role);
        name->setAlignment(Qt::AlignHCenter);
        cellColumn->addWidget(name, 0, Qt::AlignHCenter);
        header->addWidget(cell);
    }
    column->addLayout(header);
    column->addWidget(new Hairline);

    // The rows are exactly these keys, in this order. A permission that a role has in the matrix
    // but that is not listed here gets no row, yet it stays in the matrix and goes back with the
    // next save.
    const QStringList& keys = controller_->keys.get();
    for (int i = 0; i < keys.size(); ++i)
        column->addWidget(Enter::enter(buildRow_(keys.at(i)), i));

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("matrixCard"));
    card->setPadding(QMargins(16, 12, 8, 8));
    return card;
}

QWidget* PermissionsPage::buildRow_(const QString& key)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("perm_") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    line->addWidget(new IconLabel(permIcon(key), 20, AppColors::primary), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Both texts are found by the key: "sales" reads "perm.sales" and "perm.sales_sub". A key new
    // to the service therefore needs both texts, and an entry in permIcon() if it is not to show
    // the lock.
    auto* title = new TextLine(TextKey(QStringLiteral("perm.") + key),
                               AppTextStyles::font(TextRole::message, QFont::Bold), AppColors::ink);
    title->setObjectName(QStringLiteral("permTitle"));
    texts->addWidget(title);
    auto* sub = new TextLine(TextKey(QStringLiteral("perm.") + key + QStringLiteral("_sub")),
                             AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(2);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    for (const QString& role : PermissionsController::columns()) {
        auto* cell = new QWidget;
        cell->setFixedWidth(kRoleCell);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        // The position is read from the matrix once, and the signal is connected afterwards, so
        // building a row never counts as an edit.
        auto* toggle = new ToggleSwitch(controller_->value(role, key));
        toggle->setObjectName(QStringLiteral("toggle_") + role);
        toggle->setActiveColor(roleColor(role));
        // role and key are captured by value, since the references they come from end before a
        // switch is pressed.
        connect(toggle, &ToggleSwitch::toggled, this,
                [this, role, key](bool on) { controller_->setValue(role, key, on); });
        cellLayout->addWidget(toggle, 0, Qt::AlignCenter);
        line->addWidget(cell, 0, Qt::AlignVCenter);
        toggles_.insert(toggleKey(role, key), toggle);
    }
    return row;
}

QWidget* PermissionsPage::buildScope_()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconLabel(AppIcons::pencilSimple, 20, AppColors::primary), 0, Qt::AlignVCenter);
    titleRow->addWidget(
        new TextLine(TextKey("perm.scope_title"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink), 1,
        Qt::AlignVCenter);
    column->addLayout(titleRow);
    auto* hint = new TextLine(TextKey("perm.scope_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint->setMaxLines(3);
    column->addWidget(hint);
    // A click does not mark the tile. It sets the controller's scope, whose listener runs
    // refreshScope_(), and that marks one tile and clears the others.
    for (const QString& value : PermissionsController::scopes()) {
        auto* tile = new ScopeTile(scopeIcon(value), TextKey(QStringLiteral("perm.scope_") + value),
                                   TextKey(QStringLiteral("perm.scope_") + value + QStringLiteral("_sub")));
        tile->setObjectName(QStringLiteral("scope_") + value);
        connect(tile, &QAbstractButton::clicked, this, [this, value] { controller_->setScope(value); });
        column->addWidget(tile);
        tiles_.insert(value, tile);
    }
    auto* note = new QHBoxLayout;
    note->setSpacing(8);
    note->addWidget(new IconLabel(AppIcons::info, 16, AppColors::muted), 0, Qt::AlignTop);
    auto* noteText = new TextLine(TextKey("perm.scope_note"), AppTextStyles::font(TextRole::note), AppColors::muted);
    noteText->setMaxLines(4);
    note->addWidget(noteText, 1);
    column->addLayout(note);

    auto* card = new AppCard(inner);
    card->setRadius(AppCard::kRadius);
    // Set after the tiles are made, as refreshScope_() takes a card that is there to mean a full
    // tiles_.
    scopeCard_ = card;
    scopeCard_->setObjectName(QStringLiteral("scopeCard"));
    return card;
}

QWidget* PermissionsPage::buildSaveBar_()
{
    auto* bar = new SaveBar(kMaxWidth);
    bar->setObjectName(QStringLiteral("permissionsSaveBar"));
    save_ = bar->button();
    save_->setObjectName(QStringLiteral("savePermissions"));
    return bar;
}

void PermissionsPage::refreshScope_()
{
    if (!scopeCard_)
        return;
    const std::optional<QString>& scope = controller_->scope.get();
    // Without a scope the card is hidden and no tile is chosen. With "view" its tile gets true,
    // "own" and "all" get false. A text outside scopes() leaves the card visible with no tile
    // chosen, and body() sends that text back until a tile is pressed.
    scopeCard_->setVisible(scope.has_value());
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it)
        it.value()->setChosen(scope && *scope == it.key());
}

void PermissionsPage::refreshSave_()
{
    if (!save_)
        return;
    PermissionsController* c = controller_.get();
    save_->setLoading(c->busy.get());
    // The handler follows dirty: an edit puts it in place and a good save takes it away. A press
    // that comes while busy reaches save(), which returns at once.
    if (c->dirty.get())
        save_->setOnPressed([c] { detached(c->save()); });
    else
        save_->setOnPressed({});
}

bool PermissionsPage::skeletonShown() const
{
    return stack_->currentWidget() == skeleton_;
}

bool PermissionsPage::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}

bool PermissionsPage::matrixShown() const
{
    // content_ is null until the first loaded answer, hence the test before the comparison.
    return content_ && stack_->currentWidget() == content_;
}

ToggleSwitch* PermissionsPage::toggle(const QString& role, const QString& key) const
{
    return toggles_.value(toggleKey(role, key));
}
