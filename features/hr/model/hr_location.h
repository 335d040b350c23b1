// Where the device is, for a check-in the shop allows only inside its radius. The desktop has no
// position source, so `HrLocation::get` always fails with `HrLocationError`, whose message sends
// the user to the phone application.
#pragma once

#include <QString>

#include <exception>
#include <string>

#include <qcoro/qcorotask.h>

// A position of the device: degrees, and the accuracy in metres.
struct HrPosition {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;
};

// A failure that carries the text to show as it is.
class HrLocationError : public std::exception {
public:
    explicit HrLocationError(QString message);

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

class HrLocation {
public:
    HrLocation() = delete;

    // Throws HrLocationError with "hr.loc_use_phone": no position on the desktop.
    static QCoro::Task<HrPosition> get();
};
