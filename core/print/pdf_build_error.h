// A document that cannot be made (content a symbol cannot encode, a malformed layout, a writer failure).
// Its message is meant for the person who asked for the document.
#pragma once

#include <QString>

#include <stdexcept>

class PdfBuildError : public std::runtime_error {
public:
    explicit PdfBuildError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};
