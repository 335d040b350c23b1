// One row of a settings or preferences card: an icon, a title with an optional subtitle under
// it, and at the end a chevron, a text or a control. The whole row is one tap target (a click, or
// Space and Enter while focused); a danger row draws its icon and title in the danger colour.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QWidget>

#include <functional>

class IconLabel;
class QHBoxLayout;
class TextLine;

class SettingsRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 54;
    static constexpr int kIconSize = 22;

    // `name` makes the object name "row.<name>", by which tests and the pages find the row. A null
    // `icon` leaves the icon out; no `onTap` leaves the row without a tap target (a row that only
    // holds a control).
    SettingsRow(const QString& name, TvIcon icon, const UiText& title, bool danger = false,
                std::function<void()> onTap = {}, QWidget* parent = nullptr);

    IconLabel* icon() const { return icon_; }
    void setIcon(TvIcon icon);
    // A muted line under the title; an empty text removes it.
    void setSubtitle(const UiText& subtitle);
    TextLine* subtitle() const { return subtitle_; }

    // Ends the row with `trailing` (a switch, a badge, ...); the row takes it over.
    void setTrailing(QWidget* trailing);
    // Ends the row with a muted text, found by the object name "trailing".
    TextLine* setTrailingText(const UiText& text);
    // Ends the row with the chevron that points along the reading direction.
    void setChevron();
    // Ends the row with `icon` (an arrow out of the application, ...).
    void setTrailingIcon(TvIcon icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
    IconLabel* icon_;
    QWidget* texts_;
    TextLine* subtitle_ = nullptr;
};
