// The row of one branch of the shop's branch group, shown by the branches page and by the
// branch switcher: the store's logo, its name, a mark on the store the session is in, and a
// swap sign on the stores a tap switches to.
#pragma once

#include "features/settings/branch.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QPointer>

#include <functional>

class BranchTile : public Pressable {
    Q_OBJECT
public:
    static constexpr int kLogoSize = 44;
    static constexpr int kLogoRadius = 12;
    static constexpr int kRadius = 14;
    static constexpr TvIcon kStoreIcon = AppIcons::storefront;
    static constexpr TvIcon kSwapIcon = AppIcons::arrowsLeftRight;

    // `trailing` (taken over) stands at the end of the row; without `onTap` the row is inert.
    explicit BranchTile(Branch branch, std::function<void()> onTap = {}, QWidget* trailing = nullptr,
                        QWidget* parent = nullptr);

    const Branch& branch() const { return branch_; }
    bool isCurrent() const { return branch_.current; }
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Branch branch_;
    QPointer<QWidget> trailing_;
};
