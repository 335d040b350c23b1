/*
 * Lets a screen-lock pattern be drawn on a 3 × 3 grid, and shows a stored one read-only.
 * PatternPad forwards left-button events to PatternInput, which runs each stroke as begin_, move_
 * and end_ and collects the dots in `seq_`. `finger_` holds a point only while a stroke runs, so
 * it also tells move_ and end_ whether there is one. The pad paints straight from these two
 * fields, so a change to either must be followed by an update of the pad. Listeners hear `changed`
 * at the end of a stroke or on Clear, not for each dot.
 */
#include "features/repairs/widgets/pattern_lock.h"

#include "features/repairs/model/pattern_text.h"
#include "features/repairs/widgets/pattern_painter.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPadding = 10;
constexpr int kGap = 6;
constexpr int kRadius = 16;
constexpr int kFadeMs = 160;
constexpr double kHitShare = 0.34;

} // namespace

// The drawing surface; strokes go to the input, the picture comes from the landed painter.
class PatternPad : public QWidget {
public:
    PatternPad(PatternInput* input, int side, QWidget* parent) : QWidget(parent), input_(input)
    {
        setFixedSize(side, side);
        // The grid keeps the device's own order in every language.
        setLayoutDirection(Qt::LeftToRight);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The dot radius scales with the pad: a side of 260 gives 10.
        PatternPainter(input_->seq_, width() / 26.0, input_->finger_).paint(p, QSizeF(size()));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            input_->begin_(e->position());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Move events carry no single button, so the held ones are tested instead.
        if (e->buttons() & Qt::LeftButton)
            input_->move_(e->position());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            input_->end_();
    }

private:
    PatternInput* input_;
};

PatternInput::PatternInput(const QString& value, int size, QWidget* parent)
    : QWidget(parent), seq_(parsePattern(value)), side_(size)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    // The card around the pad: a rounded surface with a border.
    auto* card = new TintedBox(AppColors::card, 1.0, kRadius, TintedBox::Outline{AppColors::border, 1.0}, this);
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    pad_ = new PatternPad(this, size, card);
    inCard->addWidget(pad_);
    column->addWidget(card, 0, Qt::AlignHCenter);

    clear_ = new TextButton(TextKey("repair_form.pattern_clear"), AppColors::primary, this);
    clear_->setGlyph(AppIcons::arrowsClockwise);
    clearFade_ = new QGraphicsOpacityEffect(clear_);
    clear_->setGraphicsEffect(clearFade_);
    clearTween_ = new KitTween(kFadeMs, QEasingCurve::OutCubic, this);
    connect(clearTween_, &KitTween::changed, clearFade_, &QGraphicsOpacityEffect::setOpacity);
    connect(clear_, &QAbstractButton::clicked, this, [this] { clear_clicked_(); });
    column->addWidget(clear_, 0, Qt::AlignHCenter);

    // Sets the starting state without a fade. The opacity is also copied by hand because a
    // QGraphicsOpacityEffect starts at 0.7, not at the tween's value.
    clearTween_->jumpTo(seq_.isEmpty() ? 0 : 1);
    clearFade_->setOpacity(clearTween_->value());
    clear_->setEnabled(!seq_.isEmpty());
}

QString PatternInput::value() const
{
    return patternText(seq_);
}

// On a side of 300 a cell is 100 and the circle's radius 34. The point (150, 260) falls in column
// 1, row 2, lies 10 from the centre (150, 250) and gives dot 7; (95, 50) is 45 from its centre and
// gives none. The gaps between circles let a diagonal stroke pass without catching its neighbours.
std::optional<int> PatternInput::hit(double side, QPointF at)
{
    const double cell = side / 3;
    // floor rather than a plain cast: a point just left of the pad, at -0.2 cells, must become
    // column -1 and be rejected, while a cast would make it 0.
    const int col = int(std::floor(at.x() / cell));
    const int row = int(std::floor(at.y() / cell));
    if (col < 0 || col > 2 || row < 0 || row > 2)
        return std::nullopt;
    const QPointF centre(col * cell + cell / 2, row * cell + cell / 2);
    if (std::hypot(at.x() - centre.x(), at.y() - centre.y()) >= kHitShare * cell)
        return std::nullopt;
    return row * 3 + col;
}

// A dot lies exactly halfway only if both the row sums and the column sums are even. From 0 to 2
// gives 1 and from 0 to 8 gives 4; from 0 to 5 the rows add up to 1, so there is none.
std::optional<int> PatternInput::middle(int a, int b)
{
    const int ra = a / 3, ca = a % 3, rb = b / 3, cb = b % 3;
    if ((ra + rb) % 2 != 0 || (ca + cb) % 2 != 0)
        return std::nullopt;
    const int m = (ra + rb) / 2 * 3 + (ca + cb) / 2;
    // Holds only when `a` and `b` are the same dot, which has nothing between.
    if (m == a || m == b)
        return std::nullopt;
    return m;
}

// Keeps each dot at most once in a stroke. A jump from 0 to 2 records 0, 1, 2, but after 1, 0 the
// same jump adds only 2, since 1 is already used.
void PatternInput::add_(QPointF at)
{
    const std::optional<int> i = hit(side_, at);
    if (!i || seq_.contains(*i))
        return;
    if (!seq_.isEmpty()) {
        const std::optional<int> m = middle(seq_.last(), *i);
        if (m && !seq_.contains(*m))
            seq_.append(*m);
    }
    seq_.append(*i);
}

// Drops the old pattern even if the press misses every dot; the stroke then starts at the first
// dot a later move reaches. Listeners and the Clear button learn of it in end_.
void PatternInput::begin_(QPointF at)
{
    seq_.clear();
    add_(at);
    finger_ = at;
    pad_->update();
}

void PatternInput::move_(QPointF at)
{
    if (!finger_)
        return;
    add_(at);
    finger_ = at;
    pad_->update();
}

void PatternInput::end_()
{
    if (!finger_)
        return;
    finger_.reset();
    pad_->update();
    updateClear_();
    Q_EMIT changed(value());
}

void PatternInput::clear_clicked_()
{
    seq_.clear();
    // Ends any running stroke too, so that its later moves and release are ignored.
    finger_.reset();
    pad_->update();
    updateClear_();
    Q_EMIT changed(QString());
}

// The button is faded rather than hidden, so it keeps its place in the layout. Enabling takes
// effect at once, ahead of the fade.
void PatternInput::updateClear_()
{
    const bool on = !seq_.isEmpty();
    clear_->setEnabled(on);
    clearTween_->animateTo(on ? 1 : 0);
}

PatternView::PatternView(const QString& value, int size, QWidget* parent) : QWidget(parent), value_(value)
{
    setFixedSize(size, size);
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PatternView::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    update();
}

void PatternView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A smaller dot than the input pad's: the view is a thumbnail beside the device's details.
    PatternPainter(parsePattern(value_), width() / 22.0).paint(painter, QSizeF(width(), width()));
}
