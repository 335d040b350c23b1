// The state behind one open invoice view: the record of the newest load that answered, the failure
// of the last load, and whether a PDF output or a void or delete runs. It belongs to its page and
// follows the change tick. No widget here: the page asks the questions, this does what was chosen
// and tells the outcome through the notices.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/data_sync_state.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/invoices/model/invoice_record.h"

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class PdfDocument;

class InvoiceViewController : public Controller {
    Q_OBJECT
public:
    static inline const QString kVoid = QStringLiteral("void");
    static inline const QString kDelete = QStringLiteral("delete");

    // `type` "sale" for a sold device (its id), anything else for a repair (its id).
    InvoiceViewController(QString type, qint64 id, QObject* parent = nullptr);
    ~InvoiceViewController() override;

    const QString& type() const { return type_; }
    qint64 id() const { return id_; }
    bool isSale() const { return type_ == QLatin1String("sale"); }
    // "sale" or "repair": the texts of the view are worded by it.
    QString kind() const { return isSale() ? QStringLiteral("sale") : QStringLiteral("repair"); }

    Obs<std::optional<InvoiceRecord>> data;
    Obs<std::optional<ApiException>> error;
    Obs<bool> busy{false};

    // The invoices_get query: the type, then the sale's or the repair's id.
    Json query() const;

    // One invoices_get. Loads overlap (the change tick, a pull, a reload after a void): only the
    // newest one started applies its answer or its failure.
    QCoro::Task<> load();
    // The PDF of the record held, shared as a file or painted on the printer the user chooses.
    QCoro::Task<> share();
    QCoro::Task<> print();
    // The customer's chat with the service's message; none without a phone, and the user is told.
    QCoro::Task<> whatsapp();
    // The repair or the device behind the invoice; not waited for.
    void edit();
    // invoices_action with `act` ("void" or "delete"). After a delete, or a sale's void, the page
    // is left; a repair's void loads the record again, and the page stays on it.
    QCoro::Task<> act(QString act);

    // How many documents were made.
    int builds() const { return builds_; }

private:
    QCoro::Task<> out_(bool share);

    QString type_;
    qint64 id_ = 0;
    int loadSeq_ = 0;
    int builds_ = 0;
    DataSyncState sync_;
};
