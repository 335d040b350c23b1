/*
 * Builds small widgets for the steps: a title block, a painted initial, and a column that is
 * emptied in place. The title block comes back without a parent, so the caller takes it over. The
 * column keeps one layout for its whole life; callers add through rows() after clear().
 */
#include "features/repairs/form/step_parts.h"

#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QVBoxLayout>

QWidget* stepHeader(const UiText& title, const UiText& sub)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(4);
    auto* t = new TextLine(title, AppTextStyles::font(TextRole::headlineSmall, QFont::Bold), AppColors::ink, box);
    t->setMaxLines(2);
    column->addWidget(t);
    if (!sub.isEmpty()) {
        auto* s = new TextLine(sub, AppTextStyles::font(TextRole::lead), AppColors::muted, box);
        s->setMaxLines(3);
        column->addWidget(s);
    }
    return box;
}

ClientAvatar::ClientAvatar(const QString& name, int size, QWidget* parent) : QWidget(parent)
{
    const QString t = name.trimmed();
    // Trimming comes first, so "  anna" gives "A" and a name of spaces gives "?". The letter is
    // set only here; another name needs another badge.
    letter_ = t.isEmpty() ? QStringLiteral("?") : t.left(1).toUpper();
    setFixedSize(size, size);
}

void ClientAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::lime.color());
    p.drawEllipse(rect());
    // The letter is 40% of the width, cut to a whole number and at least 8: a badge of 48 gives
    // 19, one of 18 gives 8.
    QFont f = AppTextStyles::fitted(qMax(8, int(width() * 0.4)), QFont::ExtraBold);
    p.setFont(f);
    p.setPen(AppColors::darkFixed.color());
    p.drawText(rect(), Qt::AlignCenter, letter_);
}

Rebuilt::Rebuilt(QWidget* parent) : QWidget(parent)
{
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
}

void Rebuilt::clear()
{
    // The rows go at the next turn of the event loop (one may be sending the tap that rebuilds);
    // until then they are out of sight and out of the search for children.
    for (int i = 0; i < rows_->count(); ++i)
        if (QWidget* w = rows_->itemAt(i)->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    clearLayout(rows_);
}
