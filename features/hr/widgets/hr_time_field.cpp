/*
 * Adds a clock button to a text field and writes the time chosen in a dialog back into the field's
 * text. Typed text is only read by startOf to give the dialog its first value and is not corrected
 * here. pick waits for the dialog in a detached coroutine, and HrTimeView closes it with the
 * editor's time.
 */
#include "features/hr/widgets/hr_time_field.h"

#include "core/utils/detached.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStringList>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr int kClockSize = 18;

int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

// The observable is held by reference, so it has to outlive the field.
TimeField::TimeField(Obs<QString>& text, const UiText& label, QWidget* parent) : AppTextField(text, parent), text_(text)
{
    setLabel(label);
    setIcon(AppIcons::clock);
    setLtr(true);
    auto* clock = new GlyphButton(AppIcons::clock, kClockSize, AppColors::primary);
    clock->setObjectName(QStringLiteral("timeFieldClock"));
    clock->setCursor(Qt::PointingHandCursor);
    connect(clock, &QAbstractButton::clicked, this, [this] { pick(); });
    clock_ = clock;
    setSuffix(clock);
}

QTime TimeField::startOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QTime(9, 0);
    // "7:x" gives 07:00, "x:30" gives 09:30, and "25:10" is no valid time and gives 09:00.
    const QTime t(numberOr(parts[0], 9), numberOr(parts[1], 0));
    return t.isValid() ? t : QTime(9, 0);
}

QString TimeField::written(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

void TimeField::pick()
{
    QPointer<TimeField> self(this);
    // Guard and start time are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would go with the lambda at the end of this statement,
    // before the dialog answers.
    detached([](QPointer<TimeField> field, QTime start) -> QCoro::Task<> {
        auto asked = showAppDialog<QTime>(new HrTimeView(start));
        const std::optional<QTime> chosen = co_await asked;
        // The field may have been deleted while the dialog was open, and a dismissal leaves
        // `chosen` empty.
        if (field && chosen && chosen->isValid())
            field->text_.set(written(*chosen));
    }(self, startOf(text_.get())));
}

HrTimeView::HrTimeView(QTime start, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hrTimeView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    edit_ = new QTimeEdit(start, this);
    // Hours then minutes in every language: the direction is set before the format, which a
    // right-to-left editor would otherwise store the other way round.
    edit_->setLayoutDirection(Qt::LeftToRight);
    edit_->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit_);
    column->addLayout(hrDialogActions(this, &ok_, [this] { AppOverlay::close(this, edit_->time()); }));
}
