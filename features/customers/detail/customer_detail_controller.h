// The state behind one open customer file: the customers_detail answer, read into a
// `CustomerFile`. It belongs to its page alone and follows the change tick.
#pragma once

#include "core/data/answer_controller.h"
#include "features/customers/detail/customer_file.h"

class CustomerDetailController : public AnswerController {
    Q_OBJECT
public:
    explicit CustomerDetailController(qint64 id, QObject* parent = nullptr);
    ~CustomerDetailController() override;

    qint64 id() const { return id_; }
    // The answer held, read; empty before the first good load.
    const CustomerFile& file() const { return file_; }

    // After an edit: this file again, and the account's customer list when it is open.
    void reloadAfterEdit();

protected:
    QString endpoint() const override { return QStringLiteral("customers_detail"); }
    Json query() const override { return Json{{"id", id_}}; }

private:
    qint64 id_;
    CustomerFile file_;
    Subscription dataSub_;
};
