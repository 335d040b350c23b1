#include "core/storage/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#ifdef _WIN32
#include <QSaveFile>
#else
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// A temporary is "." + the file's name + kTempMark + pid + "-" + random + kTempEnd: a hidden name
// no user would choose, so that only what this writer made is ever removed.
const QString kTempMark = QStringLiteral(".tv-partial-");
const QString kTempEnd = QStringLiteral(".tmp");
constexpr int kTempRandom = 12;

// The folder part of a path and its file's name, without the file system calls of QFileInfo.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString temporaryName(const QString& path)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The name only has to differ from others; O_EXCL settles a clash. The seeded generator costs
    // no system call per draw.
    quint32 draws[kTempRandom];
    QRandomGenerator::global()->fillRange(draws);
    QString random;
    random.reserve(kTempRandom);
    for (const quint32 draw : draws)
        random += QLatin1Char(kChars[draw % (sizeof kChars - 1)]);
    return folderOf(path) + QStringLiteral("/.") + fileNameOf(path) + kTempMark + QString::number(::getpid())
           + QLatin1Char('-') + random + kTempEnd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void syncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(folderOf(path));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool processGone(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    // The store opens with no write of this process in flight: its own temporaries are leftovers of
    // an earlier process that had the same id.
    if (pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The writer's process id when `name` is a temporary of the file named `target`.
std::optional<qint64> writerOf(const QString& name, const QString& target)
{
    const QString head = QLatin1Char('.') + target + kTempMark;
    if (!name.startsWith(head) || !name.endsWith(kTempEnd))
        return std::nullopt;
    const QStringView middle = QStringView(name).sliced(head.size(), name.size() - head.size() - kTempEnd.size());
    const qsizetype dash = middle.indexOf(QLatin1Char('-'));
    if (dash < 1 || dash > 10 || middle.size() - dash - 1 != kTempRandom)
        return std::nullopt;
    for (const QChar c : middle.first(dash)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    for (const QChar c : middle.sliced(dash + 1)) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return std::nullopt;
    }
    return middle.first(dash).toLongLong();
}

#endif

} // namespace

namespace AtomicFile {

#ifdef _WIN32

std::optional<QString> writeTemporary(const QString&, const QByteArray&)
{
    return std::nullopt;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool install(const QString&, const QString&, bool)
{
    return false;
}

void makePrivate(const QString&) {}

#else

std::optional<QString> writeTemporary(const QString& path, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = temporaryName(path);
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // The umask can only take rights away; this makes sure of the exact mode.
        bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        ok = ok && writeAll(fd, bytes);
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (ok)
            return name;
        ::unlink(encoded.constData());
        return std::nullopt;
    }
    return std::nullopt;
}

bool write(const QString& path, const QByteArray& bytes)
{
    const std::optional<QString> temporary = writeTemporary(path, bytes);
    return temporary && install(*temporary, path, true);
}

bool install(const QString& temporary, const QString& path, bool overwrite)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    bool ok = false;
    if (overwrite) {
        ok = ::rename(from.constData(), to.constData()) == 0;
        if (!ok)
            ::unlink(from.constData());
    } else {
        // link() refuses to overwrite, where rename() would replace what another process made.
        ok = ::link(from.constData(), to.constData()) == 0;
        ::unlink(from.constData());
    }
    if (ok)
        syncFolder(path);
    return ok;
}

void makePrivate(const QString& path)
{
    struct stat st;
    const QByteArray encoded = QFile::encodeName(path);
    if (::lstat(encoded.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(encoded.constData(), st.st_mode & S_IRWXU);
}

#endif

void removeLeftovers(const QStringList& paths)
{
#ifndef _WIN32
    if (paths.isEmpty())
        return;
    // Read with readdir and plain comparisons: a name filter would make Qt build and compile a
    // regular expression on every start, for a folder the user may fill with many files.
    DIR* dir = ::opendir(QFile::encodeName(folderOf(paths.first())).constData());
    if (!dir)
        return;
    const auto closing = qScopeGuard([dir] { ::closedir(dir); });
    QStringList names;
    for (const QString& path : paths)
        names << fileNameOf(path);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' || !std::strstr(entry->d_name, ".tv-partial-"))
            continue;
        const QString each = QFile::decodeName(entry->d_name);
        std::optional<qint64> pid;
        for (const QString& name : names) {
            if ((pid = writerOf(each, name)))
                break;
        }
        if (!pid || !processGone(*pid))
            continue;
        // A temporary is a regular file; anything else under such a name was not made here.
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
#else
    Q_UNUSED(paths);
#endif
}

std::optional<QByteArray> readRegular(const QString& path, qint64 maxBytes)
{
#ifndef _WIN32
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Without blocking, and checked again once open: the path may have been swapped meanwhile.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const qint64 limit = maxBytes < 0 ? std::numeric_limits<qsizetype>::max() : maxBytes;
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(qint64(st.st_size), limit)));
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on in steps until its end or the limit.
            if (done >= limit)
                break;
            bytes.resize(qsizetype(std::min<qint64>(qint64(done) + 4096, limit)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    bytes.resize(done);
    return bytes;
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
#endif
}

} // namespace AtomicFile
