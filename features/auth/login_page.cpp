/*
 * Lays the sign-in form out as one column described by a table of widgets and gaps, and derives
 * the entrance animation from the same table. User input goes to the controller, whose `loading`
 * and `error` values come back through two subscriptions to the button and the error box. The
 * links to the other sign-in pages push full routes without involving the controller.
 */
#include "features/auth/login_page.h"

#include "core/format/validators.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/auth/auth_bits.h"
#include "features/auth/auth_layout.h"
#include "features/auth/auth_routes.h"
#include "features/auth/error_box.h"
#include "features/auth/login_controller.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 440;

class Badge : public QWidget {
public:
    Badge() { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::tint));
        p.drawRoundedRect(QRectF(rect()), 18, 18);
        AppIcons::lock.paint(p, QRectF(rect()), 26, QColor(AppColors::primary), layoutDirection());
    }
};

// Both lines stretch equally, which keeps the text between them centred at any width.
QWidget* orRow()
{
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(new Hairline, 1, Qt::AlignVCenter);
    l->addWidget(new TextLine(TextKey("auth.no_account"), AppTextStyles::font(TextRole::note), AppColors::muted));
    l->addWidget(new Hairline, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

LoginPage::LoginPage(QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QList<QPair<QWidget*, int>> entries; // an item and the gap after it
    auto* badge = new Badge;
    auto* title = auth_bits::headline(TextKey("auth.login_title"));
    auto* sub = auth_bits::subtitle(TextKey("auth.login_sub"));
    error_ = new ErrorBox;

    email_ = auth_bits::emailField(controller_->email);
    email_->setHint(TextKey("reg.email_hint"));

    password_ = new AppTextField(controller_->password);
    password_->setLabel(TextKey("auth.password"));
    password_->setIcon(AppIcons::lock);
    password_->setValidator(&V::password);
    password_->setObscure(true);

    LoginController* c = controller_.get();
    // Submitting the e-mail moves on to the password, and submitting the password signs in. The
    // editor is checked because the field may have none to give.
    connect(email_, &AppTextField::submitted, this, [this] {
        if (QWidget* editor = password_->editor())
            editor->setFocus();
    });
    connect(password_, &AppTextField::submitted, this, [c] { detached(c->submit()); });

    forgot_ = auth_bits::textButton(TextKey("auth.forgot"),
                                    [] { detached(AppNav::full(QString::fromLatin1(AuthRoutes::kForgot))); });
    auto* forgotRow = new QWidget;
    auto* forgotLayout = new QHBoxLayout(forgotRow);
    forgotLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the link to the trailing edge.
    forgotLayout->addStretch(1);
    forgotLayout->addWidget(forgot_);

    signIn_ = new AppButton(TextKey("auth.login"), [c] { detached(c->submit()); });
    signIn_->setKind(BtnKind::primary);
    signIn_->setExpand(true);
    signIn_->setIcon(AppIcons::arrowRight);
    signIn_->setIconAfter(true);

    create_ = new AppButton(TextKey("auth.create_account"),
                            [] { detached(AppNav::full(QString::fromLatin1(AuthRoutes::kRegister))); });
    create_->setKind(BtnKind::outline);
    create_->setExpand(true);
    create_->setIcon(AppIcons::storefront);

    // The order here is both the order on screen and the order of the entrance. The error box has
    // a gap of 0 because it carries its own space below, so while collapsed it leaves no hole
    // between the subtitle and the e-mail field.
    entries = {{badge, 18},    {title, 6},      {sub, 22},     {error_, 0},   {email_, 14},
               {password_, 4}, {forgotRow, 14}, {signIn_, 22}, {orRow(), 18}, {create_, 0}};
    QList<StaggerItem> items;
    int index = 0;
    for (const auto& [widget, gap] : entries) {
        // The badge has a fixed size and is held at the leading edge; the other widgets take the
        // full column width.
        col->addWidget(widget, 0, widget == badge ? Qt::AlignLeading : Qt::Alignment());
        if (gap > 0)
            col->addSpacing(gap);
        // Each item starts 50 ms later per index step and is offset by a tenth of its preferred
        // height, so a widget 48 pixels high gets 4.8. The badge is the exception in style: it
        // takes longer and grows from half size with a slight overshoot.
        StaggerItem item{widget, 50 * index, 350, widget->sizeHint().height() / 10.0, 1.0};
        if (widget == badge) {
            item.durationMs = 500;
            item.scaleFrom = 0.5;
            item.curve = QEasingCurve(QEasingCurve::OutBack);
        }
        items.append(item);
        // Gaps count as entries of the column.
        index += gap > 0 ? 2 : 1;
    }

    // No back button here, unlike the forgot page.
    frame_ = new AuthLayout(content, false, kMaxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    // The listeners only reflect the controller's state; a cleared error arrives as an empty
    // optional and collapses the box.
    loadingSub_ = controller_->loading.listen([this](bool busy) { signIn_->setLoading(busy); });
    errorSub_ = controller_->error.listen([this](const std::optional<QString>& e) { error_->setMessage(e); });
    // Bound after the loop has placed both fields under `content`, the tree whose fields
    // `submit()` validates.
    AppTextField::bind(controller_->formKey, content);

    // Waits for the event loop, so the entrance does not start while the page is still being
    // constructed. With `content` as the context the call is dropped if that widget is destroyed
    // first, and the items are captured by value because the local list is gone by then.
    QTimer::singleShot(0, content, [content, items] { StaggerEffect::play(content, items); });
}

LoginPage::~LoginPage()
{
    // The listeners use this page's widgets, so they must not fire once it is being torn down.
    loadingSub_.cancel();
    errorSub_.cancel();
}
