// The message under a control of the intake form: nothing (an empty line) while there is none,
// else the text in small semi-bold danger type, 4 px in from the start and 6 px below the
// control, entering with a short shake.
#pragma once

#include "core/state/ui_text.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;
class TextLine;

class FieldError : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShakeMs = 350;

    explicit FieldError(QWidget* parent = nullptr);

    // A message key of the controller's errors; none or empty hides the line.
    void setMessage(const std::optional<QString>& key);
    // The message as shown now, empty while there is none.
    QString text() const;

private:
    TextLine* line_;
    QVariantAnimation* shake_;
    QString key_;
};
