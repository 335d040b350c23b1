#include "core/storage/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#ifdef _WIN32
#include <QSaveFile>
#else
#include <cerrno>
#include <csignal>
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

QString temporaryName(const QString& path)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo target(path);
    QString random;
    for (int i = 0; i < kTempRandom; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + kTempMark + QString::number(::getpid())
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
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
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
    } else {
        // link() refuses to overwrite, where rename() would replace what another process made.
        ok = ::link(from.constData(), to.constData()) == 0;
    }
    ::unlink(from.constData());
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

void removeLeftovers(const QString& path)
{
#ifndef _WIN32
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString name = target.fileName();
    const QStringList names = folder.entryList({QLatin1Char('.') + name + kTempMark + QLatin1Char('*')},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& each : names) {
        const std::optional<qint64> pid = writerOf(each, name);
        if (!pid || !processGone(*pid))
            continue;
        // A temporary is a regular file; anything else under such a name was not made here.
        struct stat st;
        const QByteArray full = QFile::encodeName(folder.filePath(each));
        if (::lstat(full.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(full.constData());
    }
#else
    Q_UNUSED(path);
#endif
}

std::optional<QByteArray> readRegular(const QString& path, qint64 maxBytes)
{
    QFile file;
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly))
        return std::nullopt;
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace AtomicFile
