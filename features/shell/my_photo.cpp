/*
 * Stacks a round avatar, a badge and the badge's spinner, and turns a tap into a photo change run
 * by the controller. The controller's busy value is the only busy state: tap_ and the badge's
 * painting read it, and a listener passes changes to the spinner and the busyChanged signal. A new
 * user replaces just the avatar, so a running change keeps its spinner.
 */
#include "features/shell/my_photo.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QPainter>

namespace {

// The camera badge, or the spinner while the photo is being changed.
class Badge : public QWidget {
public:
    Badge(const MyPhoto* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        // Presses fall through to MyPhoto, which handles the tap; the avatar is set up the same
        // way.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2 pixel pen is centred on the disc's edge, so one pixel of room on each side keeps
        // the ring from being clipped.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(AppColors::card.color(), 2));
        p.setBrush(AppColors::primary.color());
        p.drawEllipse(r);
        // While busy the spinner lies over the middle of the disc.
        if (!owner_->busy())
            AppIcons::camera.paint(p, r.adjusted(4, 4, -4, -4).toRect(), 11, Qt::white, layoutDirection());
    }

private:
    const MyPhoto* owner_;
};

} // namespace

MyPhoto::MyPhoto(const QString& name, const QString& url, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myPhoto"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tx(QStringLiteral("staff_photo.mine")));
    onLanguageChange(this, [this] { setToolTip(tx(QStringLiteral("staff_photo.mine"))); });
    auto* activation = new Activation(this);
    activation->setOnTap([this] { tap_(); });
    setUser(name, url);
    badge_ = new Badge(this, this);
    // Inside the badge's white ring: 4 pixels in from its 1 pixel edge.
    spinner_ = new BusySpinner(kBadge - 10, 1.6, AppColors::white, badge_);
    spinner_->setSpinning(false);
    spinner_->setGeometry(0, 0, kBadge, kBadge);
    place_();
    // Connected last, since showBusy_ uses the badge and the spinner without checking them.
    busySub_ = controller_->busy.listen([this](bool busy) { showBusy_(busy); });
}

MyPhoto::~MyPhoto()
{
    busySub_.cancel();
}

void MyPhoto::setUser(const QString& name, const QString& url)
{
    // The same user keeps the present avatar; the first call always goes on, as there is none yet.
    if (avatar_ && name == name_ && url == url_)
        return;
    name_ = name;
    url_ = url;
    delete avatar_;
    avatar_ = new UserAvatar(name, url, kSize, AppColors::primary, std::nullopt, this);
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar_->setGeometry(0, 0, kSize, kSize);
    avatar_->show();
    // A new child lies on top of its siblings and would cover the badge. The constructor's first
    // call comes before the badge exists.
    if (badge_)
        badge_->raise();
}

void MyPhoto::place_()
{
    // With 52 and 20 pixels the badge sits at x 32, y 32, or at x 0, y 32 in right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At the bottom end, just inside the circle's box.
    badge_->setGeometry(rtl ? 0 : kSize - kBadge, kSize - kBadge, kBadge, kBadge);
    badge_->raise();
}

void MyPhoto::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_();
}

void MyPhoto::tap_()
{
    if (!busy())
        detached(controller_->change());
}

void MyPhoto::showBusy_(bool busy)
{
    spinner_->setSpinning(busy);
    badge_->update();
    Q_EMIT busyChanged(busy);
}
