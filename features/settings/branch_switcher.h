// Switching the signed-in session to another branch of the shop, and the bottom sheet that
// offers it in one tap from outside the settings (the More page opens it).
#pragma once

#include "features/settings/branch.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BranchTile;
class QAbstractButton;

// Opens the switcher over the session's branches; ends when the sheet closes.
QCoro::Task<> showBranchSwitcher();

// The switcher's content: the session's branches as they were when it opened, and the way
// to the branches page.
class BranchSwitcherSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr TvIcon kManageIcon = AppIcons::gear;

    explicit BranchSwitcherSheet(QWidget* parent = nullptr);

    const QList<BranchTile*>& tiles() const { return tiles_; }
    QAbstractButton* manageButton() const { return manage_; }

private:
    QList<BranchTile*> tiles_;
    QAbstractButton* manage_ = nullptr;
};
