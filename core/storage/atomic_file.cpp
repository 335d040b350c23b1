#include "core/storage/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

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

const QString kTempMark = QStringLiteral(".tmp-");

#ifndef _WIN32

QString temporaryName(const QString& path)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
    return path + kTempMark + QString::number(::getpid()) + QLatin1Char('-') + suffix;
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

#endif

// An earlier version's leftover holds a copy of the store, or nothing when the kill came first.
bool looksLikeWholeCopy(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.read(1);
    return first.isEmpty() || first == "{";
}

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

void removeLeftovers(const QString& path, EarlierCopies earlier)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString base = QRegularExpression::escape(target.fileName());
    static const QString kOurs = QStringLiteral("^%1\\.tmp-(\\d{1,10})-[a-z0-9]{6}$");
    static const QString kEarlier = QStringLiteral("^%1\\.[A-Za-z0-9]{6}$");
    const QRegularExpression ours(kOurs.arg(base));
    const QRegularExpression earlierName(kEarlier.arg(base));
    const QStringList names =
        folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString full = folder.filePath(name);
#ifndef _WIN32
        if (const QRegularExpressionMatch m = ours.match(name); m.hasMatch()) {
            if (processGone(m.captured(1).toLongLong()))
                QFile::remove(full);
            continue;
        }
#endif
        if (earlierName.match(name).hasMatch() && (earlier == EarlierCopies::AnyContent || looksLikeWholeCopy(full)))
            QFile::remove(full);
    }
}

} // namespace AtomicFile
