#include "features/reports/page/reports_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/platform/file_export.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"

#include <QPointer>

ReportsController::ReportsController(QObject* parent) : Controller(parent) {}

ReportsController::~ReportsController() = default;

const QStringList& ReportsController::presets()
{
    static const QStringList keys{
        QStringLiteral("today"),     QStringLiteral("yesterday"),  QStringLiteral("7d"),
        QStringLiteral("30d"),       QStringLiteral("this_month"), QStringLiteral("last_month"),
        QStringLiteral("this_year"), QStringLiteral("last_year"),  QStringLiteral("custom")};
    return keys;
}

void ReportsController::onInit()
{
    tickSub_ = DataSync::listen(this, [this] { detached(load()); });
    // The service words the titles and the period in the interface's language.
    connect(&Translation::instance(), &Translation::languageChanged, this, [this] { detached(load()); });
    detached(load());
}

void ReportsController::onClose()
{
    tickSub_.cancel();
}

Json ReportsController::period() const
{
    Json out = Json::object();
    if (preset.get() == QLatin1String("custom") && range.get())
        writeDayRange(out, *range.get());
    else
        out["p"] = preset.get().toStdString();
    return out;
}

ReportSection ReportsController::sec() const
{
    return data.get() ? data.get()->section : ReportSection{};
}

QString ReportsController::currency() const
{
    return data.get() ? data.get()->currency : QString();
}

QCoro::Task<> ReportsController::load()
{
    const int generation = ++generation_;
    QPointer<ReportsController> self(this);
    const bool held = data.get() != nullptr;
    loading.set(!held);
    error.set(std::nullopt);
    Json query = Json{{"section", section.get().toStdString()}};
    query.update(period());
    try {
        const Json answer = co_await ApiClient::I().get(QString::fromLatin1(kEndpoint), std::move(query));
        if (!self || generation != generation_)
            co_return;
        data.set(std::make_shared<const ReportAnswer>(ReportAnswer::from(answer)));
    } catch (const std::exception& e) {
        if (!self || generation != generation_)
            co_return;
        error.set(ApiException::from(e));
        if (data.get())
            Notices::error(ApiException::messageOf(e));
    }
    loading.set(false);
}

void ReportsController::setSection(const QString& key)
{
    if (key == section.get())
        return;
    section.set(key);
    detached(load());
}

void ReportsController::setPreset(const QString& key)
{
    preset.set(key);
    detached(load());
}

void ReportsController::setRange(const DateRange& chosen)
{
    range.set(chosen);
    preset.set(QStringLiteral("custom"));
    detached(load());
}

QString ReportsController::fileName(const QString& which, const QString& extension) const
{
    const ReportAnswer* a = data.get().get();
    return QStringLiteral("tolvaren-%1-%2_%3.%4")
        .arg(which, a ? a->fromDay : QString(), a ? a->toDay : QString(), extension);
}

QCoro::Task<> ReportsController::excel(QString which)
{
    if (!exporting.get().isEmpty())
        co_return;
    QPointer<ReportsController> self(this);
    exporting.set(QStringLiteral("xlsx"));
    Notices::info(tx(QStringLiteral("rp.preparing")));
    Json query = Json{{"which", which.toStdString()}};
    query.update(period());
    // Named before the request, so that the file carries the dates of the report it was asked from.
    const QString name =
        fileName(which == QLatin1String("all") ? QStringLiteral("reports") : which, QStringLiteral("xlsx"));
    try {
        const QByteArray bytes = co_await ApiClient::I().download(std::move(query));
        const QString path = co_await FileExport::deliver(bytes, name, QString::fromLatin1(kXlsxType));
        if (!path.isEmpty())
            Notices::success(tx(QStringLiteral("rp.saved"), {{QStringLiteral("path"), path}}));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        exporting.set(QString());
}
