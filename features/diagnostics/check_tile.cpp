/*
 * Draws one row of the connection check from three parts: a painted state sign, a read-only box
 * for the detail, and a card that arranges them with title and hint. CheckTile::setRow() is the
 * entry: it stores the row, hands the state to the sign and the detail to the box, then fills the
 * texts through retranslate(). The sign keeps its former state so that it can fade from one to the
 * other. The box reports a height that follows from its width, so the card grows with the text
 * instead of scrolling.
 */
#include "features/diagnostics/check_tile.h"

#include "core/state/translation.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/spinner_painter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/tv_icon.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

constexpr int kDetailPadding = 10;
constexpr int kDetailRadius = 12;

} // namespace

// --- CheckStateSign --------------------------------------------------------------------------

CheckStateSign::CheckStateSign(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    fade_ = new KitTween(kFadeMs, QEasingCurve(QEasingCurve::Linear), this);
    // A fade that is already complete, so the first paint shows the current state alone.
    fade_->jumpTo(1);
    // QWidget::update has several overloads; this picks the one without arguments.
    connect(fade_, &KitTween::changed, this, qOverload<>(&QWidget::update));
}

CheckStateSign::~CheckStateSign() = default;

TvColor CheckStateSign::colorOf(CheckState state)
{
    switch (state) {
    case CheckState::Wait:
        return AppColors::faint;
    case CheckState::Run:
        return AppColors::primary;
    case CheckState::Ok:
        return AppColors::success;
    case CheckState::Warn:
        return AppColors::warning;
    case CheckState::Fail:
        return AppColors::danger;
    }
    return AppColors::faint;
}

void CheckStateSign::setState(CheckState state)
{
    // Setting the same state again must not restart the fade.
    if (state == state_)
        return;
    // Only one former state is kept. If a change comes in the middle of a fade, the sign fading in
    // becomes the one fading out, and the older one is dropped.
    previous_ = state_;
    state_ = state;
    // The value rests at 1 after the last fade, so without this jump there would be nothing to
    // animate.
    fade_->jumpTo(0);
    fade_->animateTo(1);
    // The spinner turns on the clock alone; it needs frames only while it can be seen.
    if (state_ == CheckState::Run || previous_ == CheckState::Run)
        spin_.start();
    else
        spin_.stop();
    update();
}

void CheckStateSign::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The two opacities add up to 1: at t = 0.25 the former sign is drawn at 0.75 and the new one
    // at 0.25.
    const qreal t = fade_->value();
    if (t < 1.0)
        paintState_(p, previous_, 1.0 - t);
    paintState_(p, state_, t);
    // setState() leaves the spinner running when the state changes from Run, as it is still fading
    // out. It ends here, with the first paint after the fade is complete.
    if (t >= 1.0 && state_ != CheckState::Run)
        spin_.stop();
}

void CheckStateSign::paintState_(QPainter& p, CheckState state, qreal opacity) const
{
    if (opacity <= 0.0)
        return;
    // The opacity set below must not carry over to the second sign painted with the same painter.
    p.save();
    p.setOpacity(opacity);
    const QRectF box(0, 0, kSize, kSize);
    switch (state) {
    case CheckState::Wait:
        p.setPen(QPen(colorOf(state).color(), 2));
        p.setBrush(Qt::NoBrush);
        // Inset by 4 on each side, the 24 pixel box leaves a ring 16 across, with room for its 2
        // pixel pen.
        p.drawEllipse(box.adjusted(4, 4, -4, -4));
        break;
    case CheckState::Run:
        SpinnerPainter::paint(p, box.adjusted(3, 3, -3, -3), 2.4, colorOf(state), spin_.elapsed());
        break;
    case CheckState::Ok:
        AppIcons::checkCircle.paint(p, box, kSize, colorOf(state), layoutDirection());
        break;
    case CheckState::Warn:
        AppIcons::warningCircle.paint(p, box, kSize, colorOf(state), layoutDirection());
        break;
    case CheckState::Fail:
        AppIcons::xCircle.paint(p, box, kSize, colorOf(state), layoutDirection());
        break;
    }
    p.restore();
}

// --- CheckDetailBox --------------------------------------------------------------------------

CheckDetailBox::CheckDetailBox(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    // No scroll bars are needed, because the box asks for the full height of its text.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Addresses, status lines and server output read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    // Without AlignAbsolute, Qt may mirror left to right in a right-to-left layout.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
    // The margin is part of the document, so heightForWidth() already counts it.
    document()->setDocumentMargin(kDetailPadding);
    // The system's fixed-pitch face at a footnote's size, so that it follows the user's text scale.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(AppTextStyles::font(TextRole::footnote).pixelSize());
    document()->setDefaultFont(mono);
    setFont(mono);
    // Not a text field: none of the field look of the application's style sheet.
    setStyleSheet(
        QStringLiteral("QTextEdit, QTextEdit:focus { background: transparent; border: none; padding: 0px; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    QPalette pal = palette();
    // A filled base would cover the rounded box that paintEvent() draws beneath the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CheckDetailBox::setDetail(const QString& text)
{
    // Setting the text again would lose the user's selection and cursor, so equal text is left
    // alone.
    if (text == toPlainText())
        return;
    setPlainText(text);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, AppColors::ink.color());
    setPalette(pal);
    // Another text may need another height, so the layout is told to ask again.
    updateGeometry();
}

int CheckDetailBox::heightForWidth(int width) const
{
    // Measured on a copy: the shown document keeps the width of the widget as it is now.
    std::unique_ptr<QTextDocument> probe(document()->clone());
    // QTextDocument takes a negative width as no wrapping at all, so a very narrow widget is
    // measured at 1 instead.
    probe->setTextWidth(std::max(1, width - 2 * frameWidth()));
    // Rounded up, so 47.2 becomes 48 and the last line is not cut.
    return int(std::ceil(probe->size().height())) + 2 * frameWidth();
}

QSize CheckDetailBox::sizeHint() const
{
    // 360 serves as the width as long as the widget has none of its own.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

QSize CheckDetailBox::minimumSizeHint() const
{
    // The minimum height is the full text height: with the scroll bars off, a lower box would hide
    // lines.
    return {80, heightForWidth(width() > 0 ? width() : 360)};
}

void CheckDetailBox::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QTextEdit opens its own on the viewport, as a
        // widget takes only one active painter at a time.
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards puts the 1 pixel border on whole pixels and keeps it inside the
        // viewport.
        const QRectF r = QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(AppColors::border.color(), 1));
        p.setBrush(AppColors::surface.color());
        p.drawRoundedRect(r, kDetailRadius, kDetailRadius);
    }
    QTextEdit::paintEvent(event);
}

// A new layout is requested only when the needed height differs from the present one; asking on
// every resize could keep the layout going round.
void CheckDetailBox::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width may wrap the text into another number of lines.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

// --- CheckTile -------------------------------------------------------------------------------

CheckTile::CheckTile(int number, QWidget* parent) : AppCard(nullptr, parent), number_(number)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    sign_ = new CheckStateSign;
    row->addWidget(sign_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    // Hidden parts take no room: the gaps are the layout's own spacing.
    column->setSpacing(9);
    title_ = new TextLine({}, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::muted);
    wrappingText(title_, 2);
    // Even a one-line title is as tall as the sign, so the two start and end level.
    title_->setMinimumHeight(CheckStateSign::kSize);
    column->addWidget(title_);
    detail_ = new CheckDetailBox;
    detail_->hide();
    column->addWidget(detail_);
    hint_ = new TextLine({}, AppTextStyles::font(TextRole::smallTitle, QFont::Medium), AppColors::danger);
    wrappingText(hint_, 6);
    hint_->setLineHeight(1.45);
    hint_->hide();
    column->addWidget(hint_);
    row->addLayout(column, 1);

    setChild(content);
    setPadding(QMargins(18, 16, 18, 16));
    // Maximum keeps the card from taking spare height beyond its hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void CheckTile::setRow(const ConnectionCheckRow& row)
{
    // Stored first, because retranslate() at the end reads the title and hint from it.
    row_ = row;
    sign_->setState(row.outcome.state);
    title_->setColor(row.outcome.state == CheckState::Wait ? AppColors::muted : AppColors::ink);
    detail_->setDetail(row.outcome.detail);
    // An empty detail hides the box, which would otherwise show as an empty frame.
    detail_->setVisible(!row.outcome.detail.isEmpty());
    hint_->setColor(CheckStateSign::colorOf(row.outcome.state));
    hint_->setVisible(row.outcome.hint.has_value());
    retranslate();
}

void CheckTile::retranslate()
{
    // The third row reads "3. " and then its title. Only keys are stored in the row, so a change
    // of language needs just this method and no new check.
    title_->setText(QString::number(number_) + QStringLiteral(". ") + tx(row_.title));
    hint_->setText(row_.outcome.hint ? tx(*row_.outcome.hint) : QString());
}
