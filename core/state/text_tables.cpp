#include "core/state/text_tables.h"

#include "core/utils/json.h"

#include <QFile>
#include <QLoggingCategory>

#include <future>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcI18n, "tolvaren.i18n")

QHash<QString, QString> readLanguage(const QString& path)
{
    QHash<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcI18n) << "no translation table at" << path;
        return texts;
    }
    const QByteArray bytes = file.readAll();
    const Json doc = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (!doc.is_object()) {
        qCWarning(lcI18n) << "translation table" << path << "is not a JSON object";
        return texts;
    }
    texts.reserve(static_cast<qsizetype>(doc.size()));
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            texts.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return texts;
}

} // namespace

const QStringList& TextTables::languages()
{
    static const QStringList codes = {QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                      QStringLiteral("fr"), QStringLiteral("tr")};
    return codes;
}

Translation::Tables TextTables::load(const QString& folder)
{
    // Five independent files: read side by side, so start-up waits for the largest, not the sum.
    std::vector<std::future<QHash<QString, QString>>> reads;
    for (const QString& code : languages())
        reads.push_back(
            std::async(std::launch::async, readLanguage, folder + QLatin1Char('/') + code + QStringLiteral(".json")));
    Translation::Tables tables;
    for (qsizetype i = 0; i < languages().size(); ++i)
        tables.insert(languages().at(i), reads[size_t(i)].get());
    return tables;
}

const Translation::Tables& TextTables::bundled()
{
    static const Translation::Tables table = load(QStringLiteral(":/i18n"));
    return table;
}
