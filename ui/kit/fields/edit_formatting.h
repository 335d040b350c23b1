// Runs a chain of input formatters on every edit the user makes in a line or text edit.
#pragma once

#include "ui/kit/fields/text_input_formatter.h"

#include <QObject>

class QLineEdit;
class QPlainTextEdit;

class LineEditFormatting : public QObject {
    Q_OBJECT
public:
    // Owned by `edit`. Text set by the program is left as it is, like the caller's own value.
    LineEditFormatting(QLineEdit* edit, TextInputFormatters formatters);

    void setFormatters(TextInputFormatters formatters) { formatters_ = std::move(formatters); }

Q_SIGNALS:
    // After each edit of the user, with the text as the formatters left it.
    void edited(const QString& text);

private:
    void remember_();
    void edited_(const QString& text);

    QLineEdit* edit_;
    TextInputFormatters formatters_;
    TextEditValue last_;
    bool applying_ = false;
};

class PlainTextFormatting : public QObject {
    Q_OBJECT
public:
    PlainTextFormatting(QPlainTextEdit* edit, TextInputFormatters formatters);

    void setFormatters(TextInputFormatters formatters) { formatters_ = std::move(formatters); }
    // Text the program sets is not formatted: wrap such changes in this.
    void setProgrammatic(bool on) { programmatic_ = on; }

Q_SIGNALS:
    void edited(const QString& text);

private:
    void changed_();

    QPlainTextEdit* edit_;
    TextInputFormatters formatters_;
    TextEditValue last_;
    bool programmatic_ = false;
    bool applying_ = false;
};
