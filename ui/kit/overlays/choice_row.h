// One choice of a settings sheet (the language and theme sheets): a rounded row, marked with a
// check when it is the current one, and the sheet's content that holds such rows.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class IconLabel;
class QHBoxLayout;
class QVBoxLayout;
class TextLine;

// One choice of a settings sheet: a rounded row, marked with a check when it is the current one.
// Texts given as keys follow the language.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    ChoiceRow(const UiText& title, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    void setLeading(TvIcon icon);
    // The leading icon in a colour of its own, whatever the selection.
    void setLeading(TvIcon icon, TvColor color);
    // The title in a colour of its own (a destructive choice in the danger colour).
    void setTitleColor(TvColor color);
    void setSubtitle(const UiText& text);
    // Shown at the end of a row that is not the current one.
    void setTrailingText(const UiText& text);

    bool isSelected() const { return selected_; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    std::function<void()> onTap_;
    QHBoxLayout* row_;
    QVBoxLayout* texts_;
    TextLine* title_;
    IconLabel* leading_ = nullptr;
    TextLine* trailing_ = nullptr;
};

// The content of a choice sheet: a bold title and the rows below it, which it takes over.
QWidget* choiceSheetContent(const UiText& title, const QList<ChoiceRow*>& rows);
