// Writes containers to disk: at once on the caller's thread, or later on the writer's own thread,
// where only the newest state of each container waits, so that a burst of changes costs one write.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StoreWriter {
public:
    // A container's entries in their stored order. Values are never changed once stored, so that a
    // state handed to the writer shares them with the container instead of copying them.
    struct Entry {
        std::string key;
        std::shared_ptr<const Json> value;
    };
    using State = std::vector<Entry>;

    struct Job {
        QString name; // for messages
        QString main;
        QString backup;
        State state;
    };

    // The whole container as one JSON object, the same text as the object's own dump.
    static QByteArray serialise(const State& state);
    // Writes the main file, then the backup from the same bytes once the main file is whole.
    static bool write(const Job& job);

    static StoreWriter& instance();

    // Queues the job; one still waiting for the same main file is replaced by it.
    void later(Job job);
    // Drops what waits for `main` and waits for a write of it under way, so that a write made now
    // is never overtaken by an older one.
    void cancel(const QString& main);
    // Waits until what waits for `main` has been written (every file's when `main` is empty).
    void settle(const QString& main = QString());

    // Writes what still waits before the process ends.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

private:
    StoreWriter() = default;
    void run_();
    bool waits_(const QString& main) const;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<QString, Job> waiting_; // by main file
    QString writing_;                // the main file being written, empty when none
    bool stopping_ = false;
    std::thread thread_;
};
