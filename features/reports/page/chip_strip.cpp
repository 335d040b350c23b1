/*
 * Shows a row of choice chips that scrolls sideways without visible scroll bars. The owner calls
 * setChips with the full list and the selected key; the strip compares it with what it last showed
 * and rebuilds, relabels or only reselects. A tap just reports its key through the callback.
 * chips_, shownKeys_ and shownLabels_ run in parallel, so an index found in one is used in the
 * others.
 */
#include "features/reports/page/chip_strip.h"

#include "ui/kit/layout/clear_layout.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

ChipStrip::ChipStrip(ChoiceChip::Colors colors, std::function<void(const QString&)> onTap, QWidget* parent)
    : QScrollArea(parent), colors_(colors), onTap_(std::move(onTap))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The extra 4 is the row layout's margin of 2 above and 2 below the chips.
    setFixedHeight(ChoiceChip::kHeight + 4);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    viewport()->setAutoFillBackground(false);
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 2, 0, 2);
    rowLayout_->setSpacing(kGap);
    // The row must have its layout before it is handed over, as QScrollArea requires. The scroll
    // area then owns it.
    setWidget(row_);
}

void ChipStrip::setChips(const QList<Chip>& chips, const QString& selected)
{
    QStringList keys, labels;
    for (const Chip& c : chips) {
        keys << c.key;
        labels << c.label.text();
    }
    if (keys == shownKeys_ && labels != shownLabels_) {
        // New words for the same chips (another language, the service's new titles): the row
        // keeps its chips and its place.
        for (int i = 0; i < chips_.size(); ++i) {
            if (chips_[i])
                chips_[i]->setLabel(chips.at(i).label);
        }
        // The scroll area does not resize its widget here, so the row has to take its new width
        // itself, or longer labels would not fit.
        row_->adjustSize();
        shownLabels_ = labels;
    } else if (keys != shownKeys_) {
        for (ChoiceChip* c : std::as_const(chips_)) {
            if (c)
                c->hide();
        }
        clearLayout(rowLayout_);
        chips_.clear();
        for (const Chip& c : chips) {
            auto* chip = new ChoiceChip(c.label);
            chip->setObjectName(QStringLiteral("chip_") + c.key);
            chip->setColors(colors_);
            if (c.icon)
                chip->setIcon(*c.icon);
            // A copy for the lambda, because `c` refers to the caller's list, which may be gone
            // when the chip is tapped.
            const QString key = c.key;
            connect(chip, &ChoiceChip::tapped, this, [this, key] {
                if (onTap_)
                    onTap_(key);
            });
            rowLayout_->addWidget(chip);
            // Shown now, so that the row takes their width at once.
            chip->show();
            chips_.append(chip);
        }
        row_->adjustSize();
        shownKeys_ = keys;
        shownLabels_ = labels;
    }
    // Runs in every case, so a call with unchanged chips still moves the selection. A key that is
    // not in the row leaves no chip selected.
    for (int i = 0; i < chips_.size(); ++i) {
        if (chips_[i])
            chips_[i]->setSelected(shownKeys_.at(i) == selected);
    }
}

QStringList ChipStrip::keys() const
{
    return shownKeys_;
}

ChoiceChip* ChipStrip::chip(const QString& key) const
{
    const qsizetype i = shownKeys_.indexOf(key);
    return i < 0 ? nullptr : chips_.at(i).data();
}

void ChipStrip::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    // Touchpads give pixels; a plain wheel gives angles, where the usual notch of 120 becomes a
    // step of 60.
    const QPoint step = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    // Whichever way the wheel turns moves the row; a row that cannot move lets the page scroll.
    const int delta = qAbs(step.x()) > qAbs(step.y()) ? step.x() : step.y();
    const int before = bar->value();
    bar->setValue(before - delta);
    // The bar clamps to its range, so an unchanged value means the row is at its end or fits
    // completely.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}
