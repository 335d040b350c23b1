/*
 * Gathers errors from several sources into one text entry of time, error and stack. Once install
 * has run, Qt's messages and std::terminate reach the two handlers here, while catch blocks come
 * in through logCurrentException; both paths end in logError, which writes to the debug output and
 * then appends to the file. The handlers that were in place before are kept and still called, Qt's
 * before the logging and the terminate one after it. A flag per thread stops an error raised
 * during logging from starting another entry.
 */
#include "core/utils/error_log.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtDebug>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define TV_HAVE_BACKTRACE 1
#endif
#endif

namespace {

QtMessageHandler previousHandler = nullptr;
std::terminate_handler previousTerminate = nullptr;
std::atomic<bool> installed{false};
// A failure while logging must not log again, or a broken log would loop.
thread_local bool logging = false;

#ifdef _WIN32

void appendToFile(const QString& path, const QByteArray& bytes)
{
    // The reparse-point flag opens a link itself rather than what it points to; a link is refused.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info;
    // A file with a second hard link is refused too, since appending would change it under its
    // other name as well.
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || info.nNumberOfLinks > 1) {
        CloseHandle(h);
        return;
    }
    const char* data = bytes.constData();
    DWORD left = DWORD(bytes.size());
    // WriteFile may take only part of the bytes, so the rest is offered again; an error or a write
    // of nothing ends the loop.
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(h, data, left, &written, nullptr) || written == 0)
            break;
        data += written;
        left -= written;
    }
    CloseHandle(h);
}

#else

void appendToFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_APPEND puts each write at the current end of the file.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The temporary folder is shared: only a plain file of our own, with no other name, is written to,
    // and it is kept readable by its user alone.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        ::close(fd);
        return;
    }
    // The mode given to open counts only when the file is created, so an existing file with, say,
    // 0644 is narrowed here.
    if ((st.st_mode & 0777) != 0600)
        (void)::fchmod(fd, 0600);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
    ::close(fd);
}

#endif

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The console shows the message in Qt's own form first.
    if (previousHandler)
        previousHandler(type, context, message);
    // The debug line that logError prints comes back through this handler and stops here, so it
    // makes no entry of its own.
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QString error = message;
    // Qt leaves the file null when message context is compiled out; the text then carries no
    // place.
    if (context.file)
        error += QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(context.file)).arg(context.line);
    ErrorLog::logError(error, ErrorLog::currentStack());
}

[[noreturn]] void terminateHandler()
{
    // Null when std::terminate was called with no exception being handled, which selects the
    // second text.
    const std::exception_ptr current = std::current_exception();
    const QString error = current ? QStringLiteral("uncaught exception: ") + ErrorLog::describe(current)
                                  : QStringLiteral("std::terminate called");
    ErrorLog::logError(error, ErrorLog::currentStack());
    if (previousTerminate)
        previousTerminate();
    // Reached if there is no earlier handler or it returns, since a terminate handler must not
    // return.
    std::abort();
}

QString demangled(const char* name)
{
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    if (status == 0 && out)
        return QString::fromUtf8(out.get());
#endif
    return QString::fromUtf8(name);
}

} // namespace

void ErrorLog::install()
{
    // A second pass would save messageHandler as its own predecessor, and each message would then
    // call it without end.
    if (installed.exchange(true))
        return;
    previousHandler = qInstallMessageHandler(messageHandler);
    previousTerminate = std::set_terminate(terminateHandler);
}

QString ErrorLog::path()
{
    return QDir::toNativeSeparators(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFileName));
}

QString ErrorLog::timestamp(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const qint64 us = duration_cast<microseconds>(when.time_since_epoch()).count();
    qint64 ms = us / 1000;
    qint64 micro = us % 1000;
    // Division rounds toward zero, so times before 1970 need a borrow: -1 µs gives ms 0 and micro
    // -1, which become -1 and 999.
    if (micro < 0) {
        micro += 1000;
        --ms;
    }
    QString text = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Padded to three digits to continue the milliseconds: 5 µs after .123 reads .123005.
    if (micro != 0)
        text += QStringLiteral("%1").arg(micro, 3, 10, QLatin1Char('0'));
    return text;
}

QString ErrorLog::viewText(const QString& error, const QString& stack)
{
    return QStringLiteral("Tolvaren error:\n") + error + QStringLiteral("\n\n") + stack;
}

void ErrorLog::logError(const QString& error, const QString& stack)
{
    if (logging)
        return;
    logging = true;
    try {
        qDebug().noquote().nospace() << "[FATAL] " << error << '\n' << stack;
    } catch (...) {
    }
    // A block of its own, so that a failure in the console output above does not cost the file
    // entry.
    try {
        const QString entry = timestamp(std::chrono::system_clock::now()) + QLatin1Char('\n') + error
                              + QLatin1Char('\n') + stack + QStringLiteral("\n\n");
        appendToFile(path(), entry.toUtf8());
    } catch (...) {
    }
    logging = false;
}

void ErrorLog::logException(std::exception_ptr error, const QString& stack)
{
    logError(describe(error), stack);
}

// Must run inside a catch block; elsewhere there is no current exception and the entry says
// "unknown error".
void ErrorLog::logCurrentException()
{
    logException(std::current_exception(), currentStack());
}

QString ErrorLog::describe(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("unknown error");
    try {
        // Rethrowing is how the stored exception's type is reached; typeid then names the thrown
        // class, not std::exception.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return demangled(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
#if defined(__GNUG__)
        // Names thrown values that are not std::exception, such as "int" for throw 42.
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            return demangled(type->name());
#endif
        return QStringLiteral("unknown exception");
    }
}

QString ErrorLog::currentStack()
{
#ifdef TV_HAVE_BACKTRACE
    // Deeper stacks are cut to the innermost 64 frames.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromUtf8(symbols.get()[i]));
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}
