#include "features/repairs/detail/detail_text.h"

#include "core/state/translation.h"
#include "core/utils/shown_text.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

#include <array>

namespace {

// A wrapped label lays its whole text out again for every width a layout pass asks about, and
// the passes ask about a few widths over and over: the last answers are kept until the text or
// its look changes.
class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        if (!valid_ || text() != measured_) {
            measured_ = text();
            known_.fill({-1, 0});
            valid_ = true;
        }
        for (const auto& [w, h] : known_) {
            if (w == width)
                return h;
        }
        const int h = QLabel::heightForWidth(width);
        known_[next_] = {width, h};
        next_ = (next_ + 1) % known_.size();
        return h;
    }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange
            || e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::ContentsRectChange)
            valid_ = false;
        QLabel::changeEvent(e);
    }

private:
    mutable bool valid_ = false;
    mutable QString measured_;
    mutable std::array<std::pair<int, int>, 4> known_{};
    mutable size_t next_ = 0;
};

Qt::Alignment startSide()
{
    return (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

QLabel* selectable(const QString& text, const QFont& font, bool ltr)
{
    auto* label = new WrappedLabel(text);
    // What the service sent is shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("value"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(AppColors::ink));
    label->setPalette(palette);
    // A text in another script than the interface still starts at the interface's start side.
    if (ltr)
        label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(startSide() | Qt::AlignTop);
    return label;
}

} // namespace

void ltrAtStart(TextLine* line)
{
    line->setForceLtr(true);
    line->setAlignment(startSide());
}

QLabel* selectableText(const QString& text, const QFont& font, bool ltr)
{
    return selectable(ShownText::line(text), font, ltr);
}

QLabel* selectableLongText(const QString& text, const QFont& font)
{
    return selectable(ShownText::block(text, tx(QStringLiteral("common.text_cut"))), font, false);
}
