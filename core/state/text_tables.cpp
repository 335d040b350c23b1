#include "core/state/text_tables.h"

#include "core/utils/json.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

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

QHash<QString, QString> TextTables::bundledLanguage(const QString& code)
{
    // Only the language on screen and English are needed at start; the others are read when asked for.
    static QMutex mutex;
    static Translation::Tables read;
    if (!languages().contains(code))
        return {};
    const QMutexLocker lock(&mutex);
    auto it = read.find(code);
    if (it == read.end())
        it = read.insert(code, readLanguage(QStringLiteral(":/i18n/") + code + QStringLiteral(".json")));
    return *it;
}

const Translation::Tables& TextTables::bundled()
{
    // The same texts as those read one by one, shared with them rather than read twice.
    static const Translation::Tables table = [] {
        Translation::Tables all;
        for (const QString& code : languages())
            all.insert(code, bundledLanguage(code));
        return all;
    }();
    return table;
}
