// A `TextLine` that wraps takes the height of its lines. Its default vertical policy is fixed at
// one line, which a layout would hold it to even when its height for the width is larger.
#pragma once

#include "ui/kit/paint/text_line.h"

#include <QSizePolicy>

inline TextLine* wrappingText(TextLine* line, int maxLines)
{
    line->setMaxLines(maxLines);
    QSizePolicy policy = line->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Preferred);
    line->setSizePolicy(policy);
    return line;
}
