// What the salary payment sheet holds while it is open, without a widget: the amount taken off the
// open advances, the cash paid now, the method and the note. The two amounts start at the
// service's suggestion; each change of the deduction rewrites the cash as what is still owed less
// the deduction, within 0 and what is still owed. Nothing is validated here: the service refuses
// what it cannot take, and its text reaches the user.
#pragma once

#include "core/utils/json.h"

#include <QString>

struct HrEmployeeFile;

class HrPaySheetState {
public:
    explicit HrPaySheetState(const HrEmployeeFile& file);

    // An amount as the fields start: Fmt::number without its grouping commas.
    static QString plain(double amount);
    // A typed amount with "," read as "."; a text that is no number is 0.
    static double read(const QString& text);

    double remaining() const { return remaining_; }
    double advancesOpen() const { return advancesOpen_; }
    const QString& month() const { return month_; }
    // Whether the deduction field is offered: only while advances are open.
    bool deducts() const { return advancesOpen_ > 0; }

    const QString& deduct() const { return deduct_; }
    void setDeduct(const QString& text);
    const QString& cash() const { return cash_; }
    void setCash(const QString& text) { cash_ = text; }
    QString method = QStringLiteral("cash");
    QString note;
    bool busy = false;

    // The "pay" values for worker `employeeId`: the amounts with "," as ".", the deduction the
    // integer 0 without open advances, the note trimmed.
    Json body(qint64 employeeId) const;

private:
    double remaining_ = 0;
    double advancesOpen_ = 0;
    QString month_;
    QString deduct_;
    QString cash_;
};
