/*
 * Builds the e-mail form and the confirmation together and keeps both in one stack inside the
 * shared frame. Pressing the button or submitting the field starts the controller's send; the page
 * then follows the controller's two flags, one for the button's loading state and one for which
 * half of the stack shows. Both halves offer a way back that closes this route.
 */
#include "features/auth/forgot_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/auth/auth_bits.h"
#include "features/auth/auth_layout.h"
#include "features/auth/forgot_controller.h"
#include "features/auth/success_column.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 440;

class SentMark : public QWidget {
public:
    SentMark() { setFixedSize(78, 78); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::success.withOpacity(0.10));
        p.drawEllipse(QRectF(rect()));
        AppIcons::envelope.paint(p, QRectF(rect()), 36, QColor(AppColors::success), layoutDirection());
    }
};

// Back to the page beneath; nothing when there is none.
void backToSignIn()
{
    AppNav::close();
}

} // namespace

ForgotPage::ForgotPage(QWidget* parent) : QWidget(parent)
{
    // A plain pointer for the callbacks below; `controller_` remains the owner.
    ForgotController* c = controller_.get();

    form_ = new QWidget;
    auto* col = new QVBoxLayout(form_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(auth_bits::headline(TextKey("forgot.title")));
    col->addSpacing(6);
    col->addWidget(auth_bits::subtitle(TextKey("forgot.text")));
    col->addSpacing(22);
    email_ = auth_bits::emailField(controller_->email);
    // Submitting the field takes the same path as the button. The coroutine runs detached because
    // a signal handler cannot await it.
    connect(email_, &AppTextField::submitted, this, [c] { detached(c->send()); });
    col->addWidget(email_);
    col->addSpacing(18);
    send_ = new AppButton(TextKey("forgot.send"), [c] { detached(c->send()); });
    send_->setKind(BtnKind::primary);
    send_->setExpand(true);
    send_->setIcon(AppIcons::envelope);
    col->addWidget(send_);
    col->addSpacing(10);
    backLink_ = auth_bits::textButton(TextKey("forgot.back_login"), &backToSignIn);
    col->addWidget(backLink_, 0, Qt::AlignHCenter);
    // Bound once the field sits under `form_`, so that the key `send()` validates belongs to this
    // form.
    AppTextField::bind(controller_->formKey, form_);

    mark_ = new SentMark;
    done_ = new AppButton(TextKey("forgot.back_login"), &backToSignIn);
    done_->setKind(BtnKind::primary);
    SuccessColumn::Look sentLook;
    sentLook.titleRole = TextRole::titleLarge;
    sentLook.centred = true;
    confirmation_ =
        new SuccessColumn(mark_, TextKey("forgot.sent_title"), TextKey("forgot.sent_text"), done_, sentLook);

    auto* states = new QWidget;
    states_ = new QStackedLayout(states);
    // The first widget added to a stacked layout becomes the current one, so the page opens on the
    // form.
    states_->addWidget(form_);
    states_->addWidget(confirmation_);

    frame_ = new AuthLayout(states, true, kMaxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    // The button follows the flag rather than the click, so it also leaves its loading state when
    // the request fails.
    sendingSub_ = controller_->sending.listen([this](bool busy) { send_->setLoading(busy); });
    sentSub_ = controller_->sent.listen([this](bool sent) { showState_(sent); });
}

ForgotPage::~ForgotPage()
{
    // Both listeners capture this page, so they end before its members are destroyed.
    sendingSub_.cancel();
    sentSub_.cancel();
}

bool ForgotPage::showsConfirmation() const
{
    // The stack itself is the record of the state; no separate flag can drift from it.
    return states_->currentWidget() == confirmation_;
}

// Swaps first and animates after, so the effect plays on the widget that is now current. The
// incoming half grows from 0.96 of its size over 400 ms, and the confirmation's mark springs from
// 0.4 with an elastic overshoot over 550 ms.
void ForgotPage::showState_(bool sent)
{
    QWidget* incoming = sent ? confirmation_ : form_;
    states_->setCurrentWidget(incoming);
    StaggerEffect::play(incoming->parentWidget(), {StaggerItem{incoming, 0, 400, 0, 0.96}});
    if (sent && mark_)
        StaggerEffect::play(confirmation_,
                            {StaggerItem{mark_, 0, 550, 0, 0.4, QEasingCurve(QEasingCurve::OutElastic)}});
}
