/*
 * Puts the repair form on screen and keeps it in step with its controller, which holds the form's
 * state. Until the controller has loaded, the page shows a skeleton or an error with retry; after
 * that it builds the frame once and swaps step views inside a sliding host. Taps go to the
 * controller, and its observables come back through listeners that redraw the frame, the step, the
 * bottom bar or the draft bar. Leaving by the back action or by Cancel on the first step runs
 * through one path, which asks first or keeps a draft when there are unsaved changes.
 */
#include "features/repairs/form/repair_form_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/form/client_step.h"
#include "features/repairs/form/device_step.h"
#include "features/repairs/form/form_bars.h"
#include "features/repairs/form/form_stepper.h"
#include "features/repairs/form/money_step.h"
#include "features/repairs/form/problem_step.h"
#include "features/repairs/form/quick_name_dialog.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/back_interceptor.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

// Holds the shown step and slides the next one in: it fades in from 12 % of its width to the
// side it comes from while a picture of the old one fades out.
class StepHost : public QWidget {
public:
    // On a 600 px wide host the new step starts 72 px off its place.
    static constexpr double kSlideShare = 0.12;

    explicit StepHost(QWidget* parent) : QWidget(parent)
    {
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on the width, so a layout has to ask heightForWidth again whenever
        // the width changes.
        p.setHeightForWidth(true);
        setSizePolicy(p);
        anim_ = new QVariantAnimation(this);
        anim_->setDuration(RepairFormPage::kStepMs);
        anim_->setStartValue(0.0);
        anim_->setEndValue(1.0);
        connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step_(v.toDouble()); });
        // Repeats the end state in case the last value tick did not reach exactly 1; a second pass
        // finds no fade left and merely places the step again.
        connect(anim_, &QVariantAnimation::finished, this, [this] { step_(1.0); });
    }

    QWidget* current() const { return current_; }

    // Shows `next` in place of the current step; `fromEnd` slides it in from the end side.
    void show(QWidget* next, bool fromEnd, bool animate)
    {
        // Stopping early does not emit finished, so what a running slide left behind is reset by
        // hand here.
        anim_->stop();
        old_ = QPixmap();
        // The picture has to be taken before the old step is deleted below. Without one, because
        // motion is off, the host is hidden or there is no old step, the new step appears at once.
        if (current_ && animate && Motion::on() && isVisible())
            old_ = current_->grab();
        delete current_;
        current_ = next;
        next->setParent(this);
        fade_ = new QGraphicsOpacityEffect(next);
        next->setGraphicsEffect(fade_);
        // The new step comes from the right going forward; a right-to-left page mirrors that.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Forward in a left-to-right page gives 1, a start on the right; forward in a
        // right-to-left page gives -1, and going back flips both.
        sign_ = (fromEnd != rtl) ? 1 : -1;
        next->show();
        updateGeometry();
        if (old_.isNull()) {
            step_(1.0);
            return;
        }
        // Sets the transparent, shifted start state before the timer's first tick, so the step
        // does not flash at its final place.
        step_(0.0);
        anim_->start();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        if (!current_)
            return 0;
        return current_->hasHeightForWidth() ? current_->heightForWidth(w) : current_->sizeHint().height();
    }
    QSize sizeHint() const override
    {
        // Before the first layout there is no width yet, so 600 stands in for it.
        const int w = width() > 0 ? width() : 600;
        return QSize(w, heightForWidth(w));
    }
    // Width may shrink freely, but the minimum height is the step's full height, so a layout does
    // not squeeze it.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width() > 0 ? width() : 600)); }

protected:
    bool event(QEvent* e) override
    {
        // The step sits in no layout of this host, so a change of its size hint arrives here as an
        // event and has to be passed up by hand.
        if (e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent*) override { place_(); }
    void paintEvent(QPaintEvent*) override
    {
        if (old_.isNull() || t_ >= 1.0)
            return;
        QPainter p(this);
        // The old step leaves with an ease-in.
        const double out = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t_);
        p.setOpacity(1.0 - out);
        p.drawPixmap(0, 0, old_);
    }

private:
    void step_(double t)
    {
        t_ = t;
        const double in = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        if (fade_)
            fade_->setOpacity(in);
        if (t >= 1.0) {
            old_ = QPixmap();
            // The step stands: drawn directly again, not through the fade's picture, inside which
            // the effects of its own pieces (an entrance, a pressed tile) cannot paint.
            if (fade_ && current_)
                current_->setGraphicsEffect(nullptr);
            fade_ = nullptr;
        }
        // The offset shrinks as the ease-out runs: at 600 px and t = 0.5 the curve gives 0.875,
        // leaving 72 * 0.125 = 9 px.
        offset_ = int(std::lround(sign_ * kSlideShare * width() * (1.0 - in)));
        place_();
        update();
    }
    void place_()
    {
        if (current_)
            current_->setGeometry(offset_, 0, width(), heightForWidth(width()));
    }

    QPointer<QWidget> current_;
    QPointer<QGraphicsOpacityEffect> fade_;
    QVariantAnimation* anim_;
    QPixmap old_;
    double t_ = 1.0;
    int offset_ = 0;
    int sign_ = 1;
};

RepairFormPage::RepairFormPage(const Json& arguments, QWidget* parent)
    : PageScaffold(TextKey("repair_form.add_title"), nullptr, parent), c_(RepairFormController::Args::from(arguments))
{
    setTitle(TextKey(c_->isEdit() ? "repair_form.edit_title" : "repair_form.add_title"));
    c_->ask.name = [](TextKey title, QString sub) { return askQuickName(UiText(std::move(title)), std::move(sub)); };
    c_->ask.yesNo = [](TextKey text) -> QCoro::Task<bool> {
        ConfirmOptions o;
        o.ok = UiText(TextKey("common.yes"));
        o.cancel = UiText(TextKey("common.no"));
        co_return co_await confirmDialog(UiText(std::move(text)), o);
    };

    BackInterceptor::install(this, [this] {
        requestBack();
        return true;
    });

    subs_.push_back(c_->loaded.listen([this](bool) { showFrame_(); }));
    subs_.push_back(c_->loadError.listen([this](const std::optional<ApiException>&) { showFrame_(); }));
    subs_.push_back(c_->step.listen([this](int) { showStep_(); }));
    subs_.push_back(c_->saving.listen([this](bool) { showBottom_(); }));
    // The flag can change before the frame exists; showFrame_ then reads its current value when it
    // builds the bar.
    subs_.push_back(c_->restored.listen([this](bool on) {
        if (draftBar_) {
            draftBar_->setVisible(on);
            draftGap_->setVisible(on);
        }
    }));
    showFrame_();
}

RepairFormPage::~RepairFormPage()
{
    // Listeners end before the controller goes.
    subs_.clear();
}

FormStepper* RepairFormPage::stepper() const
{
    return stepper_;
}

AppButton* RepairFormPage::backButton() const
{
    return left_;
}

AppButton* RepairFormPage::nextButton() const
{
    return right_;
}

QWidget* RepairFormPage::stepView() const
{
    return host_ ? host_->current() : nullptr;
}

// Runs on changes of both the loaded flag and the load error. Once the form stands, frameShown_
// turns further calls into no-ops, so the step views are not rebuilt; falling back to not loaded
// clears it and allows a new build.
void RepairFormPage::showFrame_()
{
    if (!c_->loaded.get()) {
        frameShown_ = false;
        setScroll(false);
        setSubtitle(UiText());
        setBottom(nullptr);
        if (const std::optional<ApiException>& error = c_->loadError.get())
            setBody(new ErrorView(*error, [this] { detached(c_->load()); }));
        else
            setBody(new SkeletonList(kSkeletons, kSkeletonHeight));
        return;
    }
    if (frameShown_)
        return;
    frameShown_ = true;
    setScroll(true);
    setMaxWidth(kMaxBodyWidth);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    draftBar_ = new DraftBar([this] { c_->discardDraft(); }, body);
    draftBar_->setVisible(c_->restored.get());
    column->addWidget(draftBar_);
    draftGap_ = new QWidget(body);
    draftGap_->setFixedHeight(12);
    draftGap_->setVisible(c_->restored.get());
    column->addWidget(draftGap_);
    stepper_ = new FormStepper(c_->step.get(), body);
    connect(stepper_, &FormStepper::stepTapped, this, [this](int s) { c_->goTo(s); });
    column->addWidget(stepper_);
    column->addSpacing(18);
    host_ = new StepHost(body);
    column->addWidget(host_);
    column->addStretch(1);
    setBody(body);

    auto* bar = new FormBottomBar(body);
    left_ = bar->left();
    right_ = bar->right();
    setBottom(bar);
    // -1 matches no step, so showStep_ builds the current one even if it is step 0, and shows it
    // without a slide.
    shownStep_ = -1;
    showStep_();
}

QWidget* RepairFormPage::makeStep_(int step)
{
    switch (step) {
    case 0:
        return new ClientStep(*c_.get());
    case 1:
        return new DeviceStep(*c_.get());
    case 2:
        return new ProblemStep(*c_.get());
    default:
        return new MoneyStep(*c_.get());
    }
}

// Does nothing until the frame is built or when the step is already shown. The direction is read
// here, so the controller has to set forward before it changes step.
void RepairFormPage::showStep_()
{
    if (!frameShown_ || !host_)
        return;
    const int step = c_->step.get();
    if (step == shownStep_)
        return;
    const bool animate = shownStep_ >= 0;
    shownStep_ = step;
    setSubtitle(TextKey("repair_form.step_of", {{QStringLiteral("n"), QString::number(step + 1)},
                                                {QStringLiteral("t"), QStringLiteral("4")}}));
    stepper_->setCurrent(step);
    host_->show(makeStep_(step), c_->forward.get(), animate);
    // A step opens at its top, wherever the reader left the step before.
    if (QScrollArea* area = scrollArea())
        area->verticalScrollBar()->setValue(0);
    showBottom_();
}

// Called for step changes and for changes of the saving flag, so it sets everything on both
// buttons anew each time.
void RepairFormPage::showBottom_()
{
    if (!left_ || !right_)
        return;
    const int step = c_->step.get();
    if (step == 0) {
        left_->setLabel(TextKey("common.cancel"));
        left_->setIcon(AppIcons::x);
    } else {
        left_->setLabel(TextKey("common.previous"));
        left_->setIcon(AppIcons::arrowLeft);
    }
    left_->setOnPressed([this] {
        // back() gives false at the first step, which turns the same button into Cancel.
        if (!c_->back())
            detached(leave_());
    });
    if (step < RepairFormController::kLastStep) {
        right_->setLabel(TextKey("common.next"));
        right_->setIcon(AppIcons::arrowRight);
        right_->setIconAfter(true);
    } else {
        right_->setLabel(TextKey(c_->isEdit() ? "repair_form.save_changes" : "repair_form.save"));
        right_->setIcon(AppIcons::checkBold);
        right_->setIconAfter(false);
    }
    right_->setLoading(c_->saving.get());
    right_->setOnPressed([this] {
        // Presses during a running save are dropped, so it is not started twice.
        if (!c_->saving.get())
            c_->next();
    });
}

// Goes back one step while there is one, so from step 2 it takes three calls to reach the leave
// path. Before loading there are no steps to walk, and it leaves directly.
void RepairFormPage::requestBack()
{
    if (c_->loaded.get() && c_->back())
        return;
    detached(leave_());
}

QCoro::Task<> RepairFormPage::leave_()
{
    // A second back press while the question is still open must not open another one.
    if (leaving_)
        co_return;
    leaving_ = true;
    QPointer<RepairFormPage> self(this);
    const bool go = co_await confirmLeave();
    // The page can be deleted while the dialog is awaited, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    leaving_ = false;
    if (go)
        AppNav::close();
}

// Gives true when the page may close. An unloaded or unchanged form closes without a question, a
// changed edit asks because its changes would be lost, and a changed new repair is kept as a draft
// instead.
QCoro::Task<bool> RepairFormPage::confirmLeave()
{
    if (!c_->loaded.get() || !c_->dirty())
        co_return true;
    if (c_->isEdit()) {
        ConfirmOptions o;
        o.text = UiText(TextKey("repair_form.leave_text"));
        o.ok = UiText(TextKey("repair_form.leave"));
        o.cancel = UiText(TextKey("repair_form.stay"));
        o.danger = true;
        co_return co_await confirmDialog(UiText(TextKey("repair_form.leave_title")), o);
    }
    // Written at once, since the delayed write waits for a pause in typing and the page is about
    // to close.
    c_->saveDraftNow();
    Toast::info(tx(QStringLiteral("repair_form.draft_kept")));
    co_return true;
}
