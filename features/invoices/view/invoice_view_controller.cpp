/*
 * Loads one invoice, turns it into a PDF to share or print, and sends the void or delete request.
 * Results reach the page through the observables data, error and busy, while outcomes of actions
 * go to the notices. The work runs in coroutines that can outlive the page, so they look at a
 * QPointer to the controller before touching it after a wait. Outputs and actions share the busy
 * flag and exclude each other; loads do not use it and are ordered by loadSeq_.
 */
#include "features/invoices/view/invoice_view_controller.h"

#include "core/api/api_client.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_document.h"
#include "core/state/navigation.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/invoices/invoices_routes.h"
#include "features/invoices/print/invoice_pdf.h"

#include <QDebug>
#include <QPagedPaintDevice>
#include <QPointer>

namespace {

// Null when no registry exists, so callers test the result before use.
template <class T>
T* plugin()
{
    const PluginRegistry* registry = PluginRegistry::instance();
    return registry ? registry->find<T>() : nullptr;
}

QString genericError()
{
    return tx(QStringLiteral("err.generic"));
}

// What the user is told of a document that could not be made: its own reason in their language,
// else the generic text; the technical words go to the log.
QString outputFailure(const std::exception& error)
{
    qDebug().noquote() << QStringLiteral("[PRINT] ") + QString::fromUtf8(error.what());
    if (const auto* build = dynamic_cast<const PdfBuildError*>(&error))
        return build->message();
    return genericError();
}

} // namespace

// sync_ is the last member: the fields its callback needs are ready before it starts, and it is
// destroyed before them.
InvoiceViewController::InvoiceViewController(QString type, qint64 id, QObject* parent)
    : Controller(parent), type_(std::move(type)), id_(id), sync_(this, [this] { load(); })
{}

InvoiceViewController::~InvoiceViewController() = default;

Json InvoiceViewController::query() const
{
    Json q{{"type", type_.toStdString()}};
    // A sale with id 7 asks with "sale_id": 7, a repair with "repair_id": 7.
    q[isSale() ? "sale_id" : "repair_id"] = id_;
    return q;
}

QCoro::Task<> InvoiceViewController::load()
{
    // If load 2 starts while load 1 waits, loadSeq_ is 2 when answer 1 arrives; 1 differs from 2,
    // and the answer is dropped.
    const int seq = ++loadSeq_;
    QPointer<InvoiceViewController> self(this);
    // Only the error is cleared; the record stays, so a reload does not empty the page.
    error.set(std::nullopt);
    try {
        auto request = ApiClient::I().get(QStringLiteral("invoices_get"), query());
        const Json answer = co_await request;
        // self is tested first, because loadSeq_ belongs to an object that may be gone.
        if (!self || seq != loadSeq_)
            co_return;
        data.set(InvoiceRecord::from(answer));
    } catch (const std::exception& e) {
        if (!self || seq != loadSeq_)
            co_return;
        error.set(ApiException::from(e));
    }
}

QCoro::Task<> InvoiceViewController::share()
{
    auto running = out_(true);
    co_await running;
}

QCoro::Task<> InvoiceViewController::print()
{
    auto running = out_(false);
    co_await running;
}

QCoro::Task<> InvoiceViewController::out_(bool sharing)
{
    if (busy.get() || !data.get())
        co_return;
    // A copy, since a load may replace the record during the wait; the PDF and its file name then
    // still belong together.
    const InvoiceRecord record = *data.get();
    QPointer<InvoiceViewController> self(this);
    busy.set(true);
    // Counted before the making starts, so one that fails counts too.
    ++builds_;
    QString failure;
    try {
        auto making = InvoicePdf::document(record);
        const std::shared_ptr<PdfDocument> doc = co_await making;
        if (!self)
            co_return;
        const QString name = record.fileName();
        if (sharing) {
            const QByteArray bytes = doc->toPdf();
            SharePlugin* sharer = plugin<SharePlugin>();
            // A missing plugin is told like a failed share; any other status stays silent.
            if (!sharer
                || sharer->shareFile(bytes, name, QStringLiteral("application/pdf")).status
                       == SharePlugin::Status::Failed)
                failure = genericError();
        } else {
            PrintingPlugin* printer = plugin<PrintingPlugin>();
            // The page goes as it is made, whatever paper the dialog offers.
            if (!printer || printer->print(name, [doc](QPagedPaintDevice& p) {
                    return doc->paint(p);
                }) == PrintingPlugin::Outcome::Failed)
                failure = genericError();
        }
    } catch (const std::exception& e) {
        failure = outputFailure(e);
    }
    // Told even when the page has closed meanwhile; only busy needs the controller.
    if (!failure.isEmpty())
        Notices::error(failure);
    if (self)
        busy.set(false);
}

QCoro::Task<> InvoiceViewController::whatsapp()
{
    if (!data.get())
        co_return;
    // Copied before the wait, as a load may replace the record it comes from.
    const InvoiceRecord::WhatsApp wa = data.get()->wa;
    if (wa.phone.isEmpty()) {
        Notices::error(tx(QStringLiteral("wa_send.no_phone")));
        co_return;
    }
    // The message is the service's; nothing is added to it.
    auto opening = Launch::whatsapp(wa.phone, wa.text);
    co_await opening;
}

void InvoiceViewController::edit()
{
    const char* route = isSale() ? InvoicesRoutes::kTradingDetail : InvoicesRoutes::kRepairDetail;
    detached(Navigation::to(QString::fromLatin1(route), Json(id_)));
}

// `act` is taken by value: the coroutine keeps its own copy across the waits, where a reference
// could dangle.
QCoro::Task<> InvoiceViewController::act(QString act)
{
    if (busy.get() || (act != kVoid && act != kDelete))
        co_return;
    QPointer<InvoiceViewController> self(this);
    busy.set(true);
    try {
        // The id goes under "id" for both kinds, unlike in query().
        auto request =
            ApiClient::I().post(QStringLiteral("invoices_action"),
                                Json{{"type", type_.toStdString()}, {"id", id_}, {"act", act.toStdString()}});
        co_await request;
        Notices::success(tx(QStringLiteral("invoice_actions.done_") + act));
        if (!self)
            co_return;
        // Voiding a repair's invoice is the one case that stays; busy then lasts until the reload
        // ends.
        if (act == kDelete || isSale()) {
            Navigation::back();
        } else {
            auto reloading = load();
            co_await reloading;
        }
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        busy.set(false);
}
