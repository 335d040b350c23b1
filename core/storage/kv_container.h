// A named key-value container: one JSON object in a file of the user's Documents folder.
#pragma once

#include "core/utils/json.h"

#include <QString>
#include <QStringList>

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
    // The stored value, or none when the key is absent.
    std::optional<Json> get(const QString& key) const;
    // Keys in their stored order.
    QStringList keys() const;
    const Json& data() const { return data_; }

    // Writers change memory at once, then write the whole container. They give whether the
    // disk write succeeded; memory keeps the change either way and the next write stores it.
    bool set(const QString& key, Json value);
    bool remove(const QString& key);
    bool clear();

    // Drops the in-memory copy and reads the files again.
    void reload();

    KvContainer(const KvContainer&) = delete;
    KvContainer& operator=(const KvContainer&) = delete;

private:
    explicit KvContainer(QString name);
    void load_();
    bool flush_();
    static QString folder_();

    QString name_;
    Json data_ = Json::object();
};
