#include "core/storage/kv_container.h"

#include "core/storage/atomic_file.h"
#include "core/utils/json_limits.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>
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
    // Anything but a regular file reads as unreadable, so that the backup is taken in its place.
    const std::optional<QByteArray> bytes = AtomicFile::readRegular(path);
    if (!bytes)
        return std::nullopt;
    std::optional<Json> parsed =
        JsonLimits::parse(std::string_view(bytes->constData(), size_t(bytes->size())), kStoredDepth);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

StoreWriter::State entriesOf(Json object)
{
    StoreWriter::State out;
    out.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it)
        out.push_back({it.key(), std::make_shared<const Json>(std::move(it.value()))});
    return out;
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

QString KvContainer::documentsFolder_()
{
    // The lookup reads the user's folder settings from disk each time; it is asked again only when
    // the variables it goes by have changed (a test's own home).
    static QByteArray lastHome;
    static QByteArray lastConfig;
    static QString folder;
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (folder.isEmpty() || home != lastHome || config != lastConfig) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        lastHome = home;
        lastConfig = config;
    }
    return folder;
}

QString KvContainer::filePath() const
{
    return filePath_;
}

QString KvContainer::backupPath() const
{
    return backupPath_;
}

void KvContainer::reload()
{
    // What waits to be written is this process's latest state: it lands before the files are read.
    StoreWriter::instance().settle(filePath());
    load_();
}

void KvContainer::load_()
{
    // Found again at each load, as a new process would.
    folder_ = documentsFolder_();
    filePath_ = folder_ + QLatin1Char('/') + name_ + QStringLiteral(".json");
    backupPath_ = filePath_ + QStringLiteral(".bak");
    // A write killed half way leaves its temporary behind, a whole copy of the store.
    AtomicFile::removeLeftovers({filePath(), backupPath()});
    for (const QString& path : {filePath(), backupPath()})
        AtomicFile::makePrivate(path);
    if (auto main = readObject(filePath())) {
        entries_ = entriesOf(std::move(*main));
        return;
    }
    if (auto backup = readObject(backupPath())) {
        entries_ = entriesOf(std::move(*backup));
        QDir().mkpath(folder_);
        if (!AtomicFile::write(filePath(), StoreWriter::serialise(entries_)))
            qWarning("store %s: could not restore the main file from its backup", qPrintable(name_));
        return;
    }
    entries_.clear();
}

StoreWriter::State::iterator KvContainer::at_(const std::string& key)
{
    return std::find_if(entries_.begin(), entries_.end(), [&](const StoreWriter::Entry& e) { return e.key == key; });
}

StoreWriter::State::const_iterator KvContainer::at_(const std::string& key) const
{
    return std::find_if(entries_.begin(), entries_.end(), [&](const StoreWriter::Entry& e) { return e.key == key; });
}

void KvContainer::put_(std::string key, Json value)
{
    auto value_ = std::make_shared<const Json>(std::move(value));
    if (const auto it = at_(key); it != entries_.end())
        it->value = std::move(value_);
    else
        entries_.push_back({std::move(key), std::move(value_)});
}

void KvContainer::erase_(const std::string& key)
{
    if (const auto it = at_(key); it != entries_.end())
        entries_.erase(it);
}

bool KvContainer::contains(const QString& key) const
{
    return at_(key.toStdString()) != entries_.end();
}

std::optional<Json> KvContainer::get(const QString& key) const
{
    if (const std::shared_ptr<const Json> value = find(key))
        return *value;
    return std::nullopt;
}

std::shared_ptr<const Json> KvContainer::find(const QString& key) const
{
    const auto it = at_(key.toStdString());
    return it == entries_.end() ? nullptr : it->value;
}

QStringList KvContainer::keys() const
{
    QStringList out;
    out.reserve(qsizetype(entries_.size()));
    for (const StoreWriter::Entry& e : entries_)
        out.append(QString::fromStdString(e.key));
    return out;
}

Json KvContainer::data() const
{
    Json out = Json::object();
    for (const StoreWriter::Entry& e : entries_)
        out[e.key] = *e.value;
    return out;
}

bool KvContainer::set(const QString& key, Json value)
{
    put_(key.toStdString(), std::move(value));
    return flush_();
}

bool KvContainer::remove(const QString& key)
{
    erase_(key.toStdString());
    return flush_();
}

bool KvContainer::clear()
{
    entries_.clear();
    return flush_();
}

bool KvContainer::edit(const std::function<void(Edit&)>& changes, Write when)
{
    Edit e(*this);
    changes(e);
    return flush_(when);
}

StoreWriter::Job KvContainer::job_() const
{
    return StoreWriter::Job{name_, filePath(), backupPath(), entries_};
}

bool KvContainer::flush_(Write when)
{
    StoreWriter& writer = StoreWriter::instance();
    if (when == Write::Later) {
        writer.later(job_());
        return true;
    }
    writer.cancel(filePath());
    const bool written = StoreWriter::write(job_());
    if (writeWatch_)
        writeWatch_(written);
    return written;
}
