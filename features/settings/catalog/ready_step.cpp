/*
 * Lays out a step's heading: a painted disc with the number on the left, the title above its hint
 * on the right. The constructor builds it all, and only the title is kept for later access.
 */
#include "features/settings/catalog/ready_step.h"

#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kDisc = 28;

// The fixed square size makes the ellipse drawn over the whole rectangle a circle.
class NumberDisc : public QWidget {
public:
    explicit NumberDisc(int number) : number_(QString::number(number)) { setFixedSize(kDisc, kDisc); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary.color());
        p.drawEllipse(QRectF(rect()));
        // The pen was switched off to leave the disc without an outline, and must be set again or
        // the number would not be drawn.
        p.setPen(AppColors::white.color());
        p.setFont(AppTextStyles::font(TextRole::smallTitle, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, number_);
    }

private:
    QString number_;
};

} // namespace

ReadyStep::ReadyStep(int number, const TextKey& title, const TextKey& hint, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Aligned to the top, so the disc stays beside the title when the hint wraps.
    row->addWidget(new NumberDisc(number), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    title_->setMaxLines(2);
    auto* hintLine = new TextLine(hint, AppTextStyles::font(TextRole::note), AppColors::muted);
    hintLine->setMaxLines(4);
    hintLine->setLineHeight(1.4);
    texts->addWidget(title_);
    texts->addWidget(hintLine);
    row->addLayout(texts, 1);
}
