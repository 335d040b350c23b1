/*
 * Lists what can be done with one link and reports the choice without carrying it out. Each row
 * closes the sheet with its action's name, and showLinkMenu passes that name to the caller, which
 * has to act on it.
 */
#include "features/links/link_menu.h"

#include "core/state/ui_text.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>

namespace {

constexpr int kSide = 16;

} // namespace

LinkMenu::LinkMenu(const LinkItem& link, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("linkMenu"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSide, 4, kSide, 16);
    column->setSpacing(2);
    title_ = new TextLine(link.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title_->setObjectName(QStringLiteral("linkMenuTitle"));
    title_->setContentsMargins(4, 0, 4, 8);
    column->addWidget(title_);

    // Records the name and adds the row together, so actions_ keeps the order on screen. The row's
    // callback holds its own copy of the name, since it runs long after this lambda has returned.
    const auto add = [this, column](const char* action, TvIcon icon, const char* key, bool danger = false) {
        const QString name = QString::fromLatin1(action);
        actions_ << name;
        column->addWidget(
            new SettingsRow(name, icon, TextKey(key), danger, [this, name] { AppOverlay::close(this, name); }));
    };
    add(kOpen, AppIcons::arrowUpRight, "links.open");
    add(kCopy, AppIcons::copy, "links.copy");
    if (link.canEdit) {
        // Both rows answer with kPin; just the icon and the text differ, so the result alone does
        // not tell pinning from unpinning.
        if (link.pin)
            add(kPin, AppIcons::starHalf, "links.unpin");
        else
            add(kPin, AppIcons::star, "links.pin");
        add(kEdit, AppIcons::pencilSimple, "links.edit");
        add(kDelete, AppIcons::trash, "links.delete", true);
    }
}

QCoro::Task<std::optional<QString>> showLinkMenu(LinkItem link)
{
    auto sheet = showAppSheet<QString>(new LinkMenu(link), SheetOptions::fit());
    co_return co_await sheet;
}
