/*
 * Builds the registration page and keeps its widgets in line with the controller. Button presses
 * go to the controller, and the page reacts only when a value there changes: step replaces the
 * step view and may start a slide, submitting and optionsLoading refresh the buttons, and done
 * swaps the form for the success view. The constructor creates the widgets, then subscribes, then
 * applies the current state once by hand. A slide runs on two still pictures laid over the real
 * view, which stays invisible until the slide ends.
 */
#include "features/auth/register_page.h"

#include "core/state/translation.h"
#include "features/auth/auth_bits.h"
#include "features/auth/auth_layout.h"
#include "features/auth/auth_routes.h"
#include "features/auth/register_controller.h"
#include "features/auth/register_steps.h"
#include "features/auth/register_widgets.h"
#include "features/shell/shell.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/kit/views/legal_consent.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/back_interceptor.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Paints the leaving step and the arriving one while they slide past each other.
class Slide : public QWidget {
public:
    Slide(QPixmap out, QPixmap in, bool towardStart, QWidget* parent)
        : QWidget(parent), out_(std::move(out)), in_(std::move(in)), towardStart_(towardStart)
    {
        // The overlay lets clicks through to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setT(qreal t)
    {
        t_ = t;
        update();
    }

protected:
    // Each picture travels 12% of the width while it fades. At width 480, left to right and toward
    // the start, t = 0.5 gives outT 0.125 and inT 0.875: the old step is 7.2 px left of its place
    // at opacity 0.875, the new one 7.2 px right of its place at the same opacity. At t = 1 only
    // the new one is left, at x = 0.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const qreal w = width();
        // Leaving toward the start side means moving left in a left-to-right layout.
        const qreal dir = (towardStart_ ? -1 : 1) * (layoutDirection() == Qt::RightToLeft ? -1 : 1);
        const qreal outT = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t_);
        const qreal inT = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t_);
        p.setOpacity(1 - outT);
        p.drawPixmap(QPointF(dir * 0.12 * w * outT, 0), out_);
        p.setOpacity(inT);
        p.drawPixmap(QPointF(-dir * 0.12 * w * (1 - inT), 0), in_);
    }

private:
    QPixmap out_;
    QPixmap in_;
    bool towardStart_;
    qreal t_ = 0;
};

} // namespace

void RegisterPage::toSignIn()
{
    // Back to the sign-in page this page was pushed on, rather than a second one above it.
    AppNav::backTo(QString::fromLatin1(AuthRoutes::kLogin));
}

void RegisterPage::toShell()
{
    AppNav::replace(QString::fromLatin1(ShellRoutes::kApp));
}

RegisterPage::RegisterPage(const Json& arguments, QWidget* parent)
    : QWidget(parent), controller_(RegisterController::refFromRoute(arguments))
{
    RegisterController* c = controller_.get();
    auto* content = new QWidget;
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);

    main_ = new QWidget;
    auto* col = new QVBoxLayout(main_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(auth_bits::headline(TextKey("reg.title")));
    col->addSpacing(6);
    auto* subRow = new QHBoxLayout;
    subRow->setSpacing(6);
    subRow->addWidget(new IconLabel(AppIcons::sparkle, 16, AppColors::success));
    subRow->addWidget(
        new TextLine(TextKey("reg.sub_store"), AppTextStyles::font(TextRole::message), AppColors::success), 1);
    col->addLayout(subRow);
    col->addSpacing(20);
    steps_ = new StepsIndicator(c->step.get());
    col->addWidget(steps_);
    col->addSpacing(22);
    stepHost_ = new QWidget;
    stepLayout_ = new QVBoxLayout(stepHost_);
    stepLayout_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(stepHost_);
    general_ = new TextLine({}, AppTextStyles::font(TextRole::message), AppColors::danger);
    general_->setAlignment(Qt::AlignHCenter);
    wrappingText(general_, 3);
    general_->setContentsMargins(0, 12, 0, 0);
    col->addWidget(general_);
    col->addSpacing(22);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    previous_ = new AppButton(TextKey("common.previous"), [c] { c->back(); });
    previous_->setKind(BtnKind::ghost);
    previous_->setIcon(AppIcons::arrowLeft);
    buttons->addWidget(previous_);
    // Created without label or action; showButtons_() supplies both, first through the showStep_()
    // call at the end of this constructor.
    next_ = new AppButton;
    next_->setExpand(true);
    buttons->addWidget(next_, 1);
    col->addLayout(buttons);
    col->addSpacing(12);
    auto* consent = new LegalConsent;
    consent->setContentsMargins(8, 0, 8, 0);
    col->addWidget(consent);
    col->addSpacing(8);
    signIn_ =
        auth_bits::textButton(TextKey("auth.have_account") + QStringLiteral("  ") + TextKey("auth.login"), &toSignIn);
    col->addWidget(signIn_, 0, Qt::AlignHCenter);
    content_->addWidget(main_);

    frame_ = new AuthLayout(content, true, kMaxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    // Back steps through the registration before it leaves the page; after success it goes
    // on into the shell, where the new owner is signed in.
    BackInterceptor::install(this, [c] {
        // Tested first, because after success back() returns false and the page would be left for
        // the one beneath it.
        if (c->done.get()) {
            toShell();
            return true;
        }
        return c->back();
    });

    // Subscribed only now, since the handlers use the widgets created above.
    subs_.push_back(c->step.listen([this](int) { showStep_(); }));
    subs_.push_back(c->submitting.listen([this](bool) { showButtons_(); }));
    subs_.push_back(c->optionsLoading.listen([this](bool) { showButtons_(); }));
    // Shows just the "_" message here; the step views show those that belong to a field.
    subs_.push_back(c->errors.listen([this](const auto& map) {
        const auto it = map.find(QStringLiteral("_"));
        general_->setText(it == map.end() ? QString() : it.value());
        general_->setVisible(it != map.end());
    }));
    subs_.push_back(c->done.listen([this](bool) { showDone_(); }));
    general_->setVisible(false);
    // shownStep_ starts at -1, so this first call passes the guard in showStep_() and builds the
    // view and the buttons.
    showStep_();
    showDone_();
}

RegisterPage::~RegisterPage()
{
    // The callbacks capture this, so they are cancelled before the members they use are destroyed.
    for (Subscription& s : subs_)
        s.cancel();
}

void RegisterPage::showStep_()
{
    RegisterController* c = controller_.get();
    const int step = c->step.get();
    // Setting the same step again keeps the existing view, along with its focus and scroll state.
    if (step == shownStep_)
        return;
    QPixmap outgoing;
    // There is no slide for the first view, with motion switched off, or while the host is not on
    // screen.
    const bool animate = stepView_ && Motion::on() && stepHost_->isVisible();
    // The picture has to be taken before the old view is deleted below.
    if (animate)
        outgoing = stepView_->grab();
    // Deleting the widget also takes it out of stepLayout_ and resets the QPointer, so the layout
    // holds one step view at a time.
    if (stepView_)
        delete stepView_.data();
    QWidget* view = nullptr;
    if (step == RegisterController::kAccountStep)
        view = new AccountStep(c);
    else if (step == RegisterController::kStoreStep)
        view = new StoreStep(c);
    else
        view = new ReviewStep(c);
    stepView_ = view;
    stepLayout_->addWidget(view);
    shownStep_ = step;
    steps_->setStep(step);
    showButtons_();
    if (animate)
        slide_(view, outgoing, c->forward.get());
}

void RegisterPage::slide_(QWidget* incoming, const QPixmap& outgoing, bool forward)
{
    // A quick second step change ends the running slide; its animation is a child of the slide and
    // goes with it.
    if (slider_)
        delete slider_.data();
    // Runs the pending layout now. The new view was added a moment ago, and its size is needed for
    // the picture at once.
    stepHost_->layout()->activate();
    // heightForWidth() is not positive for a view whose height does not depend on its width; the
    // size hint serves instead.
    incoming->resize(stepHost_->width(), incoming->heightForWidth(stepHost_->width()) > 0
                                             ? incoming->heightForWidth(stepHost_->width())
                                             : incoming->sizeHint().height());
    // Taken before the opacity effect is set, or the picture would come out blank.
    const QPixmap in = incoming->grab();
    auto* slide = new Slide(outgoing, in, forward, stepHost_);
    slide->setGeometry(0, 0, stepHost_->width(), std::max(outgoing.height(), in.height()) + 4);
    slide->raise();
    slide->show();
    incoming->setGraphicsEffect(nullptr);
    auto* cover = new QGraphicsOpacityEffect(incoming);
    // Opacity 0 hides the view but keeps its place in the layout; hide() would let the host
    // collapse under the slide.
    cover->setOpacity(0);
    incoming->setGraphicsEffect(cover);
    slider_ = slide;
    auto* anim = new QVariantAnimation(slide);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(kSlideMs);
    connect(anim, &QVariantAnimation::valueChanged, slide, [slide](const QVariant& v) { slide->setT(v.toReal()); });
    // The step may change again and delete this view before the animation finishes, hence the
    // guarded pointer.
    QPointer<QWidget> target(incoming);
    connect(anim, &QVariantAnimation::finished, slide, [slide, target] {
        if (target)
            target->setGraphicsEffect(nullptr);
        // Deferred, because this runs inside a signal of the animation, which is a child of the
        // slide.
        slide->deleteLater();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void RegisterPage::showButtons_()
{
    RegisterController* c = controller_.get();
    const int step = c->step.get();
    previous_->setVisible(step >= RegisterController::kStoreStep);
    const bool review = step >= RegisterController::kReviewStep;
    if (review) {
        next_->setLabel(TextKey(c->submitting.get() ? "reg.creating" : "reg.create"));
        next_->setKind(BtnKind::lime);
        next_->setIcon(AppIcons::rocketLaunch);
        next_->setIconAfter(false);
    } else {
        next_->setLabel(TextKey("common.next"));
        next_->setKind(BtnKind::primary);
        next_->setIcon(AppIcons::arrowRight);
        next_->setIconAfter(true);
    }
    next_->setLoading(c->submitting.get());
    // The store and review steps depend on the options, so Next does nothing there while they
    // load. The account step does not need them and stays usable. The listener on optionsLoading
    // puts the action back.
    const bool blocked = c->optionsLoading.get() && step != RegisterController::kAccountStep;
    if (blocked)
        next_->setOnPressed({});
    else
        next_->setOnPressed([c] { c->next(); });
}

void RegisterPage::showDone_()
{
    // success_ doubles as the mark that the view exists, so a repeated notification does not add a
    // second one.
    if (!controller_->done.get() || success_)
        return;
    // Hidden rather than deleted: the subscriptions still reach the widgets inside it.
    main_->hide();
    success_ = new RegisterSuccess(&toShell);
    content_->addWidget(success_);
}
