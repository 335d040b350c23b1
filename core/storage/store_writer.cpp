/*
 * Turns a container's state into JSON text and puts it on disk, either directly through write or
 * through one worker thread that calls the same write. The queue, the name of the file being
 * written and the stop flag are shared under one mutex. The worker is woken when a job arrives or
 * the writer is destroyed, and it signals after each job so that cancel and settle can check
 * again. Disk work runs with the mutex released, so queueing does not wait for it.
 */
#include "core/storage/store_writer.h"

#include "core/storage/atomic_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

void append(QByteArray& out, const Json& value)
{
    // Replacing broken UTF-8 instead of throwing: a bad text must not cost the whole store.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    out.append(text.data(), qsizetype(text.size()));
}

} // namespace

QByteArray StoreWriter::serialise(const State& state)
{
    QByteArray out;
    out.append('{');
    bool first = true;
    for (const Entry& e : state) {
        if (!first)
            out.append(',');
        first = false;
        append(out, Json(e.key));
        out.append(':');
        append(out, *e.value);
    }
    out.append('}');
    return out;
}

bool StoreWriter::write(const Job& job)
{
    if (!QDir().mkpath(QFileInfo(job.main).absolutePath())) {
        qWarning("store %s: no Documents folder to write to", qPrintable(job.name));
        return false;
    }
    const QByteArray bytes = serialise(job.state);
    if (!AtomicFile::write(job.main, bytes)) {
        qWarning("store %s: write failed, kept in memory", qPrintable(job.name));
        return false;
    }
    // The backup only ever holds a state that was also written whole as the main file.
    if (!AtomicFile::write(job.backup, bytes))
        qWarning("store %s: backup write failed", qPrintable(job.name));
    return true;
}

StoreWriter& StoreWriter::instance()
{
    static StoreWriter writer;
    return writer;
}

StoreWriter::~StoreWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void StoreWriter::later(Job job)
{
    {
        std::lock_guard lock(mutex_);
        // Copied out first, so the map key does not refer into the job being moved from in the
        // same call.
        const QString main = job.main;
        waiting_.insert_or_assign(main, std::move(job));
        // The thread starts with the first job, so a process that queues nothing never has one.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run_(); });
    }
    wake_.notify_one();
}

void StoreWriter::cancel(const QString& main)
{
    std::unique_lock lock(mutex_);
    waiting_.erase(main);
    // Returns at once when the worker is idle or busy with another file; the wait releases the
    // mutex meanwhile.
    done_.wait(lock, [&] { return writing_ != main; });
}

bool StoreWriter::waits_(const QString& main) const
{
    if (main.isEmpty())
        return !waiting_.empty() || !writing_.isEmpty();
    return waiting_.count(main) > 0 || writing_ == main;
}

void StoreWriter::settle(const QString& main)
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !waits_(main); });
}

void StoreWriter::run_()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Stopping with jobs still queued does not end the loop; it ends once the queue is empty.
        if (waiting_.empty())
            return; // stopping, with everything written
        Job job = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        // Set before the mutex is released, so a waiter finds the job either queued or being
        // written, with no gap between.
        writing_ = job.main;
        lock.unlock();
        write(job);
        job.state.clear(); // the values are let go of here, not under the lock
        lock.lock();
        writing_.clear();
        done_.notify_all();
    }
}
