// A section heading: an optional icon, the title with an optional subtitle under it, and an
// optional view at the end of the row.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

class IconLabel;
class QHBoxLayout;
class TextLine;

class SectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitle(const UiText& title, TvIcon icon = {}, QWidget* trailing = nullptr,
                          const UiText& subtitle = {}, QWidget* parent = nullptr);

    TextLine* titleLine() const { return title_; }
    TextLine* subtitleLine() const { return subtitle_; }
    IconLabel* iconLabel() const { return icon_; }
    QWidget* trailing() const { return trailing_; }

private:
    TextLine* title_ = nullptr;
    TextLine* subtitle_ = nullptr;
    IconLabel* icon_ = nullptr;
    QWidget* trailing_ = nullptr;
};
