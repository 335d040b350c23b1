/*
 * Builds the content of a yes-or-no dialog and awaits the answer. confirmDialog hands a new
 * ConfirmDialogView to the app's dialog and suspends; a click on either button closes the overlay
 * with false or true, and that value resumes the coroutine. The two accessors read back what the
 * confirm button shows.
 */
#include "core/widgets/confirm_dialog.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_fonts.h"
#include "app/theme/app_text_styles.h"
#include "core/state/translation.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/paint/text_line.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPadding = 24;

// A flat text button of a dialog's action row.
class DialogTextButton : public QAbstractButton
{
public:
    DialogTextButton(const QString& text, TvColor color, int weight, QWidget* parent)
        : QAbstractButton(parent), color_(color), weight_(weight)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse()
        // test in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
    }

    TvColor color() const { return color_; }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font_());
        // The width is rounded up so that a fraction of a pixel never cuts the text, and 24 more
        // leaves 12 on each side of it.
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 24, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Keyboard focus gets the same tint as hover, and a press a stronger one. The pill goes
        // down before the text so that it lies behind it; at the hinted height of 40 its radius is
        // 20.
        if (underMouse() || isDown() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(color_.withOpacity(isDown() ? 0.12 : 0.08));
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        p.setFont(font_());
        p.setPen(color_.color());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QFont font_() const
    {
        // Used for both measuring and painting, so the width from sizeHint fits the weight that is
        // drawn.
        QFont f = AppTextStyles::style(TextRole::labelLarge).font;
        f.setWeight(QFont::Weight(weight_));
        return f;
    }

    TvColor color_;
    int weight_;
};

} // namespace

ConfirmDialogView::ConfirmDialogView(const QString& title, const ConfirmOptions& options, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(0);
    auto* heading = new TextLine(title, AppTextStyles::style(TextRole::headlineSmall).font, AppColors::ink, this);
    heading->setMaxLines(3);
    column->addWidget(heading);
    // A missing or empty text adds neither the label nor the gap above it.
    if (options.text && !options.text->isEmpty()) {
        column->addSpacing(16);
        const TextStyle body = AppTextStyles::style(TextRole::bodyMedium);
        auto* text = new TextLine(*options.text, body.font, AppColors::muted, this);
        text->setMaxLines(12);
        text->setLineHeight(body.lineHeight);
        column->addWidget(text);
    }
    column->addSpacing(20);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    cancel_ = new DialogTextButton(tx(QStringLiteral("common.cancel")), AppColors::primary, QFont::Medium, this);
    // The caller's own label wins; without one, a dangerous action reads "common.delete" and
    // another "common.ok".
    const QString okText = options.ok ? *options.ok
                                      : tx(QLatin1String(options.danger ? "common.delete" : "common.ok"));
    confirm_ = new DialogTextButton(okText, options.danger ? AppColors::danger : AppColors::primary, QFont::Bold, this);
    actions->addWidget(cancel_);
    actions->addWidget(confirm_);
    column->addLayout(actions);
    connect(static_cast<QAbstractButton*>(cancel_), &QAbstractButton::clicked, this,
            [this] { AppOverlay::close(this, false); });
    connect(static_cast<QAbstractButton*>(confirm_), &QAbstractButton::clicked, this,
            [this] { AppOverlay::close(this, true); });
}

QString ConfirmDialogView::confirmText() const
{
    return static_cast<QAbstractButton*>(confirm_)->text();
}

QColor ConfirmDialogView::confirmColor() const
{
    // The cast holds because the constructor stores a DialogTextButton here; a button of another
    // class would break it.
    return static_cast<DialogTextButton*>(confirm_)->color().color();
}

QCoro::Task<bool> confirmDialog(QString title, ConfirmOptions options)
{
    QCoro::Task<std::optional<bool>> shown = showAppDialog<bool>(new ConfirmDialogView(title, options));
    const std::optional<bool> answer = co_await std::move(shown);
    // A dialog that ended without an answer counts as a refusal.
    co_return answer.value_or(false);
}
