// The column a finished step of the sign-in screens ends on: a mark, a centred title and text,
// and the one button that leads on. The password reset's sent state and the registration's
// success view are both one.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/app_text_styles.h"

#include <QFont>
#include <QString>
#include <QWidget>

class AppButton;
class TextLine;

class SuccessColumn : public QWidget {
    Q_OBJECT
public:
    struct Look {
        TextRole titleRole = TextRole::headlineSmall;
        QFont::Weight titleWeight = QFont::Bold;
        // 0: one line that does not wrap.
        int titleLines = 0;
        int markGap = 18;
        int buttonGap = 24;
        // Room above and below, so that the column sits in the middle of a taller place.
        bool centred = false;
    };

    // Takes `mark` and `button` over.
    SuccessColumn(QWidget* mark, const UiText& title, const UiText& text, AppButton* button, const Look& look,
                  QWidget* parent = nullptr);

    QWidget* mark() const { return mark_; }
    TextLine* titleLine() const { return title_; }
    TextLine* textLine() const { return text_; }
    AppButton* button() const { return button_; }

private:
    QWidget* mark_;
    TextLine* title_ = nullptr;
    TextLine* text_ = nullptr;
    AppButton* button_;
};
