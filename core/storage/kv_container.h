// A named key-value container: one JSON object in a file of the user's Documents folder.
#pragma once

#include "core/storage/store_writer.h"
#include "core/utils/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class KvContainer {
public:
    // The container of that name, loaded from disk on first use and kept for the process.
    static KvContainer& open(const QString& name);
    // Drops every in-memory copy and reads each opened container again from disk.
    static void reloadAll();

    const QString& name() const { return name_; }
    QString filePath() const;
    QString backupPath() const;

    bool contains(const QString& key) const;
    // A copy of the stored value, or none when the key is absent.
    std::optional<Json> get(const QString& key) const;
    // The stored value itself, shared and never changed (a later set stores a new one), or null.
    std::shared_ptr<const Json> find(const QString& key) const;
    // Keys in their stored order.
    QStringList keys() const;
    // The whole container as one object (a copy).
    Json data() const;

    // Writers change memory at once, then write the whole container. They give whether the
    // disk write succeeded; memory keeps the change either way and the next write stores it.
    bool set(const QString& key, Json value);
    bool remove(const QString& key);
    bool clear();

    // The changes of one operation, made in memory as they come and written once at its end.
    class Edit {
    public:
        void set(const QString& key, Json value) { box_.put_(key.toStdString(), std::move(value)); }
        void remove(const QString& key) { box_.erase_(key.toStdString()); }
        void clear() { box_.entries_.clear(); }

    private:
        friend class KvContainer;
        explicit Edit(KvContainer& box) : box_(box) {}
        KvContainer& box_;
    };
    enum class Write {
        Now,  // before the call returns, which gives whether the disk took it
        Later // by the store's writer thread; a later state of the container replaces a waiting one
    };
    bool edit(const std::function<void(Edit&)>& changes, Write when = Write::Now);

    // Writes what waits for this container and reads the files again.
    void reload();

    // Told the outcome of every write made before a writer returns (not of those made later by
    // the writer thread); none for no one.
    void setWriteWatch(std::function<void(bool written)> watch) { writeWatch_ = std::move(watch); }

    KvContainer(const KvContainer&) = delete;
    KvContainer& operator=(const KvContainer&) = delete;

private:
    explicit KvContainer(QString name);
    void load_();
    bool flush_(Write when = Write::Now);
    StoreWriter::Job job_() const;
    StoreWriter::State::iterator at_(const std::string& key);
    StoreWriter::State::const_iterator at_(const std::string& key) const;
    void put_(std::string key, Json value);
    void erase_(const std::string& key);
    static QString documentsFolder_();

    QString name_;
    QString folder_;
    QString filePath_;
    QString backupPath_;
    StoreWriter::State entries_;
    std::function<void(bool)> writeWatch_;
};
