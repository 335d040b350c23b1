/*
 * Loads one ticket's print answer and serves the preview, printing and sharing from it. `load`
 * fills `data_` and starts `refreshPreview`; that and `print` go through `pdf`, which keeps the
 * last document with its layout, while `share` goes through `pdfBytes`, which also keeps the
 * bytes. Numbered loads and previews let a late result notice that a newer run has started. The
 * controller can be destroyed during an await, so its members are used afterwards only once a
 * QPointer shows it is alive.
 */
#include "features/repairs/print/repair_print_controller.h"

#include "core/api/api_client.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_document.h"
#include "core/state/notices.h"
#include "core/state/route_args.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/print/repair_pdf.h"

#include <QDebug>
#include <QPagedPaintDevice>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

// Callers have to test for null, which they treat as a failed print or share.
template <class T>
T* plugin()
{
    const PluginRegistry* registry = PluginRegistry::instance();
    return registry ? registry->find<T>() : nullptr;
}

// Whole numbers without decimals, others with exactly one: 80, 57.5, 57.26 → 57.3.
QString millimetres(double value)
{
    // An infinite value equals its own floor and would reach the integer cast, which is undefined
    // for it; `paperLabel` therefore passes on finite values only.
    if (value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

QString genericError()
{
    return tx(QStringLiteral("err.generic"));
}

// What the user is told: the build's own reason in their language, else the generic text; never
// an exception's technical words.
QString messageOf(const std::exception& error)
{
    qDebug().noquote() << QStringLiteral("[PRINT] ") + QString::fromUtf8(error.what());
    if (const auto* build = dynamic_cast<const PdfBuildError*>(&error))
        return build->message();
    return genericError();
}

} // namespace

const QStringList& RepairPrintController::layouts()
{
    static const QStringList names{QStringLiteral("regular"), QStringLiteral("thermal"), QStringLiteral("label")};
    return names;
}

// An unknown or empty stored name becomes `regular`, so the constructor starts on a layout that
// exists.
QString RepairPrintController::validLayout(const QString& stored)
{
    return layouts().contains(stored) ? stored : layouts().first();
}

QString RepairPrintController::paperLabel(const Json& data, const QString& profile)
{
    const Json layout = JsonRead::mapv(JsonRead::mapv(data, "settings"), profile.toStdString());
    const double width = JsonRead::dbl(layout, "width_mm");
    const double height = JsonRead::dbl(layout, "height_mm");
    // Written so that a NaN fails too. Without a usable width there is no label at all, while a
    // missing height only shortens it: 80 by 0 gives "80 mm", 57.5 by 40 gives "57.5 × 40 mm".
    if (!(width > 0) || !std::isfinite(width))
        return {};
    if (height > 0 && std::isfinite(height))
        return millimetres(width) + QStringLiteral(" × ") + millimetres(height) + QStringLiteral(" mm");
    return millimetres(width) + QStringLiteral(" mm");
}

RepairPrintController::RepairPrintController(qint64 id, QObject* parent) : Controller(parent), id_(id)
{
    profile.set(validLayout(AppStorage::printProfile()));
}

RepairPrintController::~RepairPrintController() = default;

QString RepairPrintController::track() const
{
    return JsonRead::str(JsonRead::mapv(data_, "repair"), "track");
}

// The id stands in when the ticket has no track, so id 12 in the thermal layout ends in
// "12_thermal.pdf".
QString RepairPrintController::fileName() const
{
    const QString t = track();
    return QStringLiteral("tolvaren_") + (t.isEmpty() ? QString::number(id_) : t) + QLatin1Char('_') + profile.get()
           + QStringLiteral(".pdf");
}

void RepairPrintController::choose(const QString& layout)
{
    if (!layouts().contains(layout))
        return;
    // Saved before the equality test: when the constructor fell back to `regular`, choosing
    // `regular` changes nothing on screen but still replaces the unusable stored name.
    AppStorage::setPrintProfile(layout);
    if (profile.get() == layout)
        return;
    profile.set(layout);
    // Before that phase there is no answer to lay out; `load` starts the preview itself when it
    // finishes, with the layout chosen by then.
    if (phase.get() == Phase::Loaded)
        detached(refreshPreview());
}

QCoro::Task<> RepairPrintController::load()
{
    // When a second load starts while the first is waiting, the first finds a higher number in
    // `loadGen_` and leaves without touching the data, the error or the phase.
    const int generation = ++loadGen_;
    QPointer<RepairPrintController> self(this);
    error_ = nullptr;
    phase.set(Phase::Loading);
    try {
        auto request = ApiClient::I().get(QStringLiteral("repairs_print"), Json{{"id", id_}});
        Json answer = co_await request;
        if (!self || generation != loadGen_)
            co_return;
        data_ = std::move(answer);
    } catch (...) {
        if (!self || generation != loadGen_)
            co_return;
        // Set before the phase, so whoever reacts to Failed already finds the exception.
        error_ = std::current_exception();
        phase.set(Phase::Failed);
        co_return;
    }
    phase.set(Phase::Loaded);
    detached(refreshPreview());
}

QCoro::Task<std::shared_ptr<const PdfDocument>> RepairPrintController::pdf()
{
    // The layout is taken now: a build that ends after another card was chosen is kept for the
    // layout it was made for, never for the new one.
    const QString layout = profile.get();
    if (doc_ && docProfile_ == layout)
        co_return doc_;
    QPointer<RepairPrintController> self(this);
    // Counts real builds only; a document served from the cache has returned above.
    ++builds_;
    auto making = RepairPdf::document(data_, layout);
    std::shared_ptr<const PdfDocument> doc = co_await making;
    // The caller gets its document even if the controller is gone; only the caching is skipped.
    // The bytes are cleared because they belong to the document being replaced.
    if (self) {
        doc_ = doc;
        docProfile_ = layout;
        bytes_.clear();
    }
    co_return doc;
}

QCoro::Task<QByteArray> RepairPrintController::pdfBytes()
{
    QPointer<RepairPrintController> self(this);
    auto making = pdf();
    const std::shared_ptr<const PdfDocument> doc = co_await making;
    // Another build may have replaced `doc_` during the await. The bytes are then made for this
    // caller's document and not stored, so `bytes_` does not mix with a different document.
    if (!self || doc != doc_)
        co_return doc->toPdf();
    if (bytes_.isEmpty())
        bytes_ = doc->toPdf();
    co_return bytes_;
}

QCoro::Task<> RepairPrintController::refreshPreview()
{
    const QString layout = profile.get();
    const int generation = ++previewGen_;
    QPointer<RepairPrintController> self(this);
    preview.set({RepairPrintPreview::State::Building, layout, {}, {}});
    // The result is put together in a local and published once at the end, so a half-filled
    // preview is not seen.
    RepairPrintPreview shown{RepairPrintPreview::State::Ready, layout, {}, {}};
    try {
        auto making = pdf();
        shown.document = co_await making;
    } catch (const std::exception& e) {
        shown = {RepairPrintPreview::State::Failed, layout, {}, messageOf(e)};
    } catch (...) {
        shown = {RepairPrintPreview::State::Failed, layout, {}, genericError()};
    }
    // If thermal and then label are chosen quickly, the thermal build ends with an older number
    // and its result, or its error, is not shown.
    if (self && generation == previewGen_)
        preview.set(shown);
}

QCoro::Task<> RepairPrintController::print()
{
    auto running = act_(true);
    co_await running;
}

QCoro::Task<> RepairPrintController::share()
{
    auto running = act_(false);
    co_await running;
}

// Printing and sharing share one `busy` flag, so either call does nothing while the other is
// running.
QCoro::Task<> RepairPrintController::act_(bool printing)
{
    if (busy.get())
        co_return;
    busy.set(true);
    QPointer<RepairPrintController> self(this);
    // Filled by a missing plugin, a Failed outcome or an exception; any other outcome, and an
    // early return, ends without a notice.
    QString failure;
    try {
        if (printing) {
            auto making = pdf();
            // The paint callback copies this shared pointer, which keeps the document alive while
            // printing even if the cache moves on to another one.
            const std::shared_ptr<const PdfDocument> doc = co_await making;
            PrintingPlugin* printer = plugin<PrintingPlugin>();
            if (!self)
                co_return;
            // The document goes as it is, whatever paper the dialog offers.
            if (!printer || printer->print(fileName(), [doc](QPagedPaintDevice& p) {
                    return doc->paint(p);
                }) == PrintingPlugin::Outcome::Failed)
                failure = genericError();
        } else {
            auto making = pdfBytes();
            const QByteArray bytes = co_await making;
            SharePlugin* sharer = plugin<SharePlugin>();
            // Comes before `fileName()`, which reads the controller's members.
            if (!self)
                co_return;
            if (!sharer
                || sharer->shareFile(bytes, fileName(), QStringLiteral("application/pdf")).status
                       == SharePlugin::Status::Failed)
                failure = genericError();
        }
    } catch (const std::exception& e) {
        failure = messageOf(e);
    } catch (...) {
        failure = genericError();
    }
    if (!self)
        co_return;
    // Both success and failure pass here, so the next print or share is possible before the notice
    // appears.
    busy.set(false);
    if (!failure.isEmpty())
        Notices::error(failure);
}

// Needs neither `busy` nor a QPointer: it builds no document, and everything it takes from the
// controller is read before the await.
QCoro::Task<> RepairPrintController::whatsapp()
{
    const Json wa = JsonRead::mapv(data_, "wa");
    const QString phone = JsonRead::str(wa, "phone");
    if (phone.isEmpty()) {
        Notices::error(tx(QStringLiteral("wa_send.no_phone")));
        co_return;
    }
    // Only the prepared text goes: no file is attached.
    auto opening = Launch::whatsapp(phone, JsonRead::str(wa, "text"));
    co_await opening;
}
