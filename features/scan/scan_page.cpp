/*
 * Shows a dark page with a pulsing badge and one field for a code, typed or sent by a reader.
 * Enter and the arrow button both lead to submit, which empties the field and hands the code to
 * the controller. The controller's busy value swaps the arrow for a spinner, and the motion
 * setting starts or stops the pulse through followMotion_. The constructor builds the widgets
 * before it subscribes, since the callbacks use them.
 */
#include "features/scan/scan_page.h"

#include "core/utils/detached.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/kit/motion/scale_effect.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

// Runs at construction, when the motion setting changes and at each new loop, so it must bear
// repeating: a running pulse is left as it is.
void ScanPage::followMotion_()
{
    if (Motion::on()) {
        if (pulseAnim_->state() != QAbstractAnimation::Running)
            pulseAnim_->start();
        return;
    }
    // A stop can fall in mid-pulse and leave the badge enlarged, so the scale goes back to 1.
    pulseAnim_->stop();
    pulse_->setScale(1.0);
}

bool ScanPage::pulsing() const
{
    return pulseAnim_->state() == QAbstractAnimation::Running;
}

ScanPage::ScanPage(const Json& arguments, QWidget* parent) : QWidget(parent), controller_(arguments)
{
    setObjectName(QStringLiteral("scanPage"));
    const bool pick = controller_->pick();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(closeRow_());
    outer->addStretch(1);

    auto* middle = new QWidget;
    middle->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* badge = new CircleBtn(AppIcons::barcode);
    badge->setObjectName(QStringLiteral("scanBadge"));
    badge->setSize(88);
    badge->setGlass(true);
    // The badge is a button used as a picture, so it takes no clicks.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room around the badge for its pulse to grow into.
    auto* badgeHost = new QWidget;
    auto* badgeBox = new QVBoxLayout(badgeHost);
    // Half the growth falls on each side: at a scale of 1.1 the 88 px badge gains 8.8, so 4.4 a
    // side, rounded up to 5, and 1 more gives 6.
    const int room = qCeil(88 * (kPulseScale - 1) / 2) + 1;
    badgeBox->setContentsMargins(room, room, room, room);
    badgeBox->addWidget(badge);
    column->addWidget(badgeHost, 0, Qt::AlignHCenter);
    pulse_ = new ScaleEffect(badge);
    badge->setGraphicsEffect(pulse_);
    pulseAnim_ = new QPropertyAnimation(pulse_, "scale", this);
    // One loop is the way up and back, kPulseMs each; equal values at both ends let it repeat
    // without a jump.
    pulseAnim_->setDuration(2 * kPulseMs);
    pulseAnim_->setKeyValueAt(0, 1.0);
    pulseAnim_->setKeyValueAt(0.5, kPulseScale);
    pulseAnim_->setKeyValueAt(1, 1.0);
    pulseAnim_->setEasingCurve(QEasingCurve::InOutSine);
    pulseAnim_->setLoopCount(-1);
    // Each round asks again, so that reduced motion asked for meanwhile stops it.
    connect(pulseAnim_, &QPropertyAnimation::currentLoopChanged, this, [this] { followMotion_(); });
    motionSub_ = Motion::enabled().listen([this](bool) { followMotion_(); });
    // Starts the first pulse; the loop signal comes only from an animation already running.
    followMotion_();
    auto* title = new TextLine(TextKey(pick ? "scan.product_title" : "scan.title"),
                               AppTextStyles::font(TextRole::titleLarge, QFont::Bold), AppColors::white);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* hint = new TextLine(TextKey(pick ? "scan.product_desktop_hint" : "scan.desktop_hint"),
                              AppTextStyles::font(TextRole::note), AppColors::white);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setMaxLines(3);
    column->addWidget(hint);
    column->addSpacing(6);
    column->addWidget(entry_());

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(middle, 10);
    centre->addStretch(1);
    outer->addLayout(centre);
    // Two parts of the spare height below against one above set the column higher than the middle.
    outer->addStretch(2);

    const auto showBusy = [this](bool busy) {
        submitButton_->setVisible(!busy);
        spinner_->setVisible(busy);
    };
    // entry_ has made the arrow and the spinner by now; this call sets their first state, the
    // subscription the later ones.
    showBusy(controller_->busy.get());
    busySub_ = controller_->busy.listen(showBusy);
}

ScanPage::~ScanPage() = default;

QWidget* ScanPage::closeRow_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new CircleBtn(AppIcons::x, [] { AppNav::close(); });
    close->setObjectName(QStringLiteral("scanClose"));
    close->setGlass(true);
    row->addWidget(close);
    row->addStretch(1);
    return host;
}

QWidget* ScanPage::entry_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    field_ = new AppTextField(text_);
    field_->setObjectName(QStringLiteral("scanField"));
    field_->setLtr(true);
    field_->setIcon(AppIcons::barcode);
    // A code is data: its example reads the same in every language.
    field_->setHint(UiText(controller_->pick() ? QStringLiteral("8690000000000") : QStringLiteral("260921-57C1")));
    field_->setInputFormatters({latinDigitsInput()});
    connect(field_, &AppTextField::submitted, this, [this](const QString&) { submit(); });
    row->addWidget(field_, 1);
    submitButton_ = new CircleBtn(AppIcons::arrowRight, [this] { submit(); });
    submitButton_->setObjectName(QStringLiteral("scanSubmit"));
    row->addWidget(submitButton_);
    spinner_ = new BusySpinner(22, 2.5, AppColors::white);
    spinner_->setObjectName(QStringLiteral("scanSpinner"));
    row->addWidget(spinner_);
    return host;
}

// The field is emptied even when the controller then drops the code during a lookup, so the next
// code does not run on from the old one.
void ScanPage::submit()
{
    const QString code = field_->text().trimmed();
    if (code.isEmpty())
        return;
    text_.set(QString());
    detached(controller_->handle_(code));
    // In pick mode handle_ closes the page without waiting first, hence the test of the field.
    if (field_)
        field_->editor()->setFocus(Qt::OtherFocusReason);
}

void ScanPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::dark.color());
}

// The delayed focus has the page as its context, so it is dropped if the page is destroyed before
// it runs.
void ScanPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The reader types at once: the field has the focus as soon as the page shows.
    QTimer::singleShot(0, this, [this] { field_->editor()->setFocus(Qt::OtherFocusReason); });
}
