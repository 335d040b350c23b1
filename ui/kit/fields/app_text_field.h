// The labelled text field of every form. Its text lives in the caller's `Obs<QString>`, which
// the field keeps in step in both directions. Digits typed with an Arabic-Indic or Persian
// keyboard arrive as ASCII, except in password fields.
#pragma once

#include "core/state/form_key.h"
#include "core/state/ui_text.h"
#include "ui/kit/fields/text_input_formatter.h"
#include "ui/theme/tv_icon.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

template <class T>
class Obs;
class FieldFrame;
class LineEditFormatting;
class PlainTextFormatting;
class QLineEdit;
class QPlainTextEdit;
class GlyphButton;
class Subscription;
class TextLine;

// What the field tells the input method about the expected text.
enum class KeyboardType {
    text,
    number,
    decimal,
    phone,
    email,
    url,
    multiline
};

class AppTextField : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    // `controller` belongs to the caller and must outlive the field.
    explicit AppTextField(Obs<QString>& controller, QWidget* parent = nullptr);
    ~AppTextField() override;

    // The label, the hint and the error text given as keys are read again when the language
    // changes, and so is a validator's message on show.
    void setLabel(const UiText& label);
    void setHint(const UiText& hint);
    void setIcon(TvIcon icon);
    void setValidator(Validator validator);
    void setKeyboardType(KeyboardType type);
    void setObscure(bool obscure);
    void setErrorText(const std::optional<UiText>& text);
    void setLtr(bool ltr);
    void setMaxLines(int lines);
    // A field of several lines opens this many lines tall and grows with its text up to
    // `maxLines`, then scrolls; 0 (the default) keeps it `maxLines` tall.
    void setMinLines(int lines);
    void setPrefixText(const QString& text);
    // The caller's own formatters, after the digit conversion (password fields: alone).
    void setInputFormatters(TextInputFormatters formatters);
    void setOptional(bool optional);
    // Shown at the end of the field; a password field shows its eye button instead. The field
    // takes ownership.
    void setSuffix(QWidget* suffix);
    void setAutofocus(bool autofocus);

    QString text() const;
    bool isObscure() const { return obscure_; }
    // Whether a password field hides its text now (the eye button flips it).
    bool isTextHidden() const { return hidden_; }
    void setTextHidden(bool hidden);
    int maxLines() const { return maxLines_; }
    int minLines() const { return minLines_; }
    // The message shown under the field: the validator's after `validate`, else the error text.
    std::optional<QString> shownError() const;
    // The widget that takes the keyboard: a QLineEdit, or a QPlainTextEdit for several lines.
    QWidget* editor() const;
    FieldFrame* frame() const { return frame_; }
    QWidget* labelRow() const { return labelRow_; }
    QWidget* optionalTag() const { return optionalTag_; }
    TextLine* errorLine() const { return error_; }

    // Runs the validator and shows its message; true when there is nothing to say.
    bool validate();
    // Every field under `form`, in order; true when all are valid.
    static bool validateAll(QWidget* form);
    // Gives a controller's form key the check of every field under `form`.
    static void bind(FormKey& key, QWidget* form);

Q_SIGNALS:
    // Every edit of the user, with the text the formatters left.
    void changed(const QString& text);
    // The return key in a one-line field.
    void submitted(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildEditor_();
    void applyFormatters_();
    void applyDirection_();
    void applyHints_();
    void updateTrailing_();
    void updateError_();
    void setEditorText_(const QString& text);
    void refreshLabel_();
    void applyHint_();

    Obs<QString>& controller_;
    std::unique_ptr<Subscription> sub_;
    QWidget* labelRow_;
    TextLine* label_;
    QWidget* optionalTag_;
    FieldFrame* frame_;
    TextLine* prefix_;
    TextLine* error_;
    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> multi_;
    LineEditFormatting* lineFormatting_ = nullptr;
    PlainTextFormatting* multiFormatting_ = nullptr;
    GlyphButton* eye_;
    QPointer<QWidget> suffix_;

    UiText labelText_;
    UiText hint_;
    Validator validator_;
    std::optional<QString> validatorError_;
    std::optional<UiText> errorText_;
    TextInputFormatters formatters_;
    KeyboardType keyboard_ = KeyboardType::text;
    int maxLines_ = 1;
    int minLines_ = 0;
    bool obscure_ = false;
    bool hidden_ = false;
    bool ltr_ = false;
    bool optional_ = false;
    bool autofocus_ = false;
    bool autofocused_ = false;
};
