#include "core/storage/kv_container.h"

#include "core/storage/atomic_file.h"
#include "core/utils/json_limits.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <map>
#include <memory>

namespace {

std::map<QString, std::unique_ptr<KvContainer>>& registry()
{
    static std::map<QString, std::unique_ptr<KvContainer>> containers;
    return containers;
}

// A stored answer sits a few levels below the top of its container; twice an answer's limit leaves
// room for that and still refuses a file made to crash the reader.
constexpr int kStoredDepth = 2 * JsonLimits::kMaxDepth;

std::optional<Json> readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::optional<Json> parsed =
        JsonLimits::parse(std::string_view(bytes.constData(), size_t(bytes.size())), kStoredDepth);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

QByteArray serialise(const Json& data)
{
    // Replacing broken UTF-8 instead of throwing: a bad text must not cost the whole store.
    const std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

KvContainer& KvContainer::open(const QString& name)
{
    auto& containers = registry();
    auto it = containers.find(name);
    if (it == containers.end())
        it = containers.emplace(name, std::unique_ptr<KvContainer>(new KvContainer(name))).first;
    return *it->second;
}

void KvContainer::reloadAll()
{
    for (auto& entry : registry())
        entry.second->reload();
}

KvContainer::KvContainer(QString name) : name_(std::move(name))
{
    load_();
}

QString KvContainer::folder_()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString KvContainer::filePath() const
{
    return folder_() + QLatin1Char('/') + name_ + QStringLiteral(".json");
}

QString KvContainer::backupPath() const
{
    return folder_() + QLatin1Char('/') + name_ + QStringLiteral(".json.bak");
}

void KvContainer::reload()
{
    load_();
}

void KvContainer::load_()
{
    // A write killed half way leaves its temporary behind, a whole copy of the store.
    for (const QString& path : {filePath(), backupPath()}) {
        AtomicFile::removeLeftovers(path, AtomicFile::EarlierCopies::JsonObject);
        AtomicFile::makePrivate(path);
    }
    if (auto main = readObject(filePath())) {
        data_ = std::move(*main);
        return;
    }
    if (auto backup = readObject(backupPath())) {
        data_ = std::move(*backup);
        QDir().mkpath(folder_());
        if (!AtomicFile::write(filePath(), serialise(data_)))
            qWarning("store %s: could not restore the main file from its backup", qPrintable(name_));
        return;
    }
    data_ = Json::object();
}

bool KvContainer::contains(const QString& key) const
{
    return data_.contains(key.toStdString());
}

std::optional<Json> KvContainer::get(const QString& key) const
{
    const auto it = data_.find(key.toStdString());
    if (it == data_.end())
        return std::nullopt;
    return *it;
}

QStringList KvContainer::keys() const
{
    QStringList out;
    out.reserve(qsizetype(data_.size()));
    for (auto it = data_.begin(); it != data_.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

bool KvContainer::set(const QString& key, Json value)
{
    data_[key.toStdString()] = std::move(value);
    return flush_();
}

bool KvContainer::remove(const QString& key)
{
    data_.erase(key.toStdString());
    return flush_();
}

bool KvContainer::clear()
{
    data_ = Json::object();
    return flush_();
}

bool KvContainer::flush_()
{
    if (!QDir().mkpath(folder_())) {
        qWarning("store %s: no Documents folder to write to", qPrintable(name_));
        return false;
    }
    const QByteArray bytes = serialise(data_);
    if (!AtomicFile::write(filePath(), bytes)) {
        qWarning("store %s: write failed, kept in memory", qPrintable(name_));
        return false;
    }
    // The backup only ever holds a state that was also written whole as the main file.
    if (!AtomicFile::write(backupPath(), bytes))
        qWarning("store %s: backup write failed", qPrintable(name_));
    return true;
}
