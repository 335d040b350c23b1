/*
 * Keeps the choices of the label sheet and carries out printing and sharing. Each change copies
 * the current value, edits the copy and sets it back, which is how the listeners learn of it. A
 * run builds the document from the listed parts and the options, starts remembering the options,
 * then hands the result to a platform plugin; a failure on the way ends as one error notice. The
 * count map is keyed by part id and gets its keys from the parts given at construction.
 */
#include "features/parts/labels/label_sheet_controller.h"

#include "core/api/api_client.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/print/pdf_build_error.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"

#include <QDebug>
#include <QPagedPaintDevice>
#include <QPointer>

#include <algorithm>

namespace {

template <class T>
T* plugin()
{
    // Null both when there is no registry and when it has no such plugin; callers treat the two
    // alike, as a failure.
    const PluginRegistry* registry = PluginRegistry::instance();
    return registry ? registry->find<T>() : nullptr;
}

// Remembering is a convenience: a refusal or a failed request never stops the labels.
QCoro::Task<> rememberQuietly(Json options)
{
    try {
        auto request = ApiClient::I().post(QStringLiteral("parts_label_settings"), std::move(options));
        co_await request;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("[LABELS] settings not remembered: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[LABELS] settings not remembered");
    }
}

} // namespace

LabelSheetController::LabelSheetController(const QList<Json>& parts, const Json& labelSettings, QObject* parent)
    : Controller(parent), options(LabelOptions::from(labelSettings)), parts_(PartRecord::listFrom(parts))
{
    QHash<qint64, int> start;
    for (const PartRecord& part : parts_)
        start.insert(part.id, 1);
    // Every id must be present from the start, because setCopies ignores ids that are not in the
    // map.
    copies.set(std::move(start));
}

int LabelSheetController::total() const
{
    int sum = 0;
    for (const int n : copies.get())
        sum += n;
    return sum;
}

QList<LabelItem> LabelSheetController::items() const
{
    QList<LabelItem> out;
    out.reserve(parts_.size());
    for (const PartRecord& part : parts_)
        out.append({part, copiesOf(part.id)});
    return out;
}

void LabelSheetController::choosePaper(const QString& key)
{
    if (!LabelPaper::known(key))
        return;
    LabelOptions next = options.get();
    next.paper = key;
    options.set(next);
}

void LabelSheetController::setShows(LabelOptions::Line line, bool shown)
{
    LabelOptions next = options.get();
    next.setShows(line, shown);
    options.set(next);
}

void LabelSheetController::setCopies(qint64 partId, int count)
{
    if (!copies.get().contains(partId))
        return;
    QHash<qint64, int> next = copies.get();
    // Stepping ends up here too, so a step of -1 at 0 stays at 0 and +1 at 500 stays at 500.
    next.insert(partId, std::clamp(count, 0, kMaxCopies));
    copies.set(std::move(next));
}

void LabelSheetController::step(qint64 partId, int by)
{
    setCopies(partId, copiesOf(partId) + by);
}

void LabelSheetController::matchStock()
{
    QHash<qint64, int> next = copies.get();
    for (const PartRecord& part : parts_)
        next.insert(part.id, int(std::clamp<qint64>(part.quantity, 1, kMaxCopies)));
    copies.set(std::move(next));
}

void LabelSheetController::remember_() const
{
    const SessionService* session = SessionService::I();
    // The options are shared by the whole shop, so the request is sent just for an admin; for
    // other roles the choice lasts as long as this controller.
    if (!session || session->role() != QLatin1String("admin"))
        return;
    detached(rememberQuietly(options.get().toJson()));
}

void LabelSheetController::run(bool share)
{
    // The busy check also covers a second call that arrives from the print dialog's event loop
    // while the first run is still going.
    if (total() == 0 || busy.get())
        return;
    busy.set(true);
    QPointer<LabelSheetController> self(this);
    QString failure;
    try {
        const std::shared_ptr<PdfDocument> doc =
            ProductLabelPdf::document(items(), options.get(), LabelShop::current());
        // PDF bytes are made for sharing alone; printing paints the document straight onto the
        // printer's device.
        const QByteArray bytes = share ? doc->toPdf() : QByteArray();
        // Placed after the build, so options whose document could not be made are not sent.
        remember_();
        if (share) {
            SharePlugin* sharer = plugin<SharePlugin>();
            if (!sharer
                || sharer->shareFile(bytes, QString::fromLatin1(kFileName), QStringLiteral("application/pdf")).status
                       == SharePlugin::Status::Failed)
                failure = tx(QStringLiteral("err.generic"));
        } else {
            PrintingPlugin* printer = plugin<PrintingPlugin>();
            // The pages go at the labels' own size, whatever paper the dialog offers.
            if (!printer || printer->print(QString::fromLatin1(kJobName), [doc](QPagedPaintDevice& p) {
                    return doc->paint(p);
                }) == PrintingPlugin::Outcome::Failed)
                failure = tx(QStringLiteral("err.generic"));
        }
    } catch (const PdfBuildError& e) {
        qDebug().noquote() << QStringLiteral("[LABELS] ") + e.detail();
        failure = e.message();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("[LABELS] ") + QString::fromUtf8(e.what());
        failure = tx(QStringLiteral("err.generic"));
    } catch (...) {
        failure = tx(QStringLiteral("err.generic"));
    }
    // The print dialog runs its own event loop: the sheet may have gone meanwhile.
    if (!self)
        return;
    busy.set(false);
    if (!failure.isEmpty())
        Notices::error(failure);
}
