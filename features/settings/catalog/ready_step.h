// The numbered heading of a step of the ready-made catalogue page: a 28 × 28 circle holding the
// number, the step's title and its hint.
#pragma once

#include "core/state/ui_text.h"

#include <QWidget>

class TextLine;

class ReadyStep : public QWidget {
    Q_OBJECT
public:
    ReadyStep(int number, const TextKey& title, const TextKey& hint, QWidget* parent = nullptr);

    TextLine* title() const { return title_; }

private:
    TextLine* title_;
};
