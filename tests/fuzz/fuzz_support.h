// What every fuzz target shares: a home folder of its own (in memory where the machine has one),
// so that the store and the key file a target writes never touch the user's, and text from bytes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace fuzz {

inline QString& ownHome()
{
    static QString home;
    return home;
}

inline void useOwnHome(const char* target)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString home =
        base + QStringLiteral("/tolvaren-fuzz-%1-%2").arg(QString::fromLatin1(target)).arg(qint64(::getpid()));
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    // Gone when the run ends; a crash leaves it for a look.
    ownHome() = home;
    std::atexit([] { QDir(ownHome()).removeRecursively(); });
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first line (without its end) and what follows it.
inline std::pair<QByteArray, QByteArray> firstLine(const QByteArray& input)
{
    const qsizetype end = input.indexOf('\n');
    if (end < 0)
        return {input, QByteArray()};
    return {input.left(end), input.mid(end + 1)};
}

// A broken promise of the code under test: libFuzzer keeps the input that led here.
[[noreturn]] inline void broken(const char* what)
{
    qFatal("fuzz oracle: %s", what);
}

} // namespace fuzz
