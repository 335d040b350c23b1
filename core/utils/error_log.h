// The one logger of errors that nothing caught: Qt's critical and fatal messages, std::terminate,
// exceptions that escape event dispatch or a detached coroutine. Each goes to the debug console as
// a "[FATAL] " line and is appended to "tolvaren_error.log" in the system temporary folder.
#pragma once

#include <QString>

#include <chrono>
#include <exception>

class ErrorLog {
public:
    ErrorLog() = delete;

    static constexpr const char* kFileName = "tolvaren_error.log";

    // Hooks Qt's message handler (critical and fatal messages; the others pass on unchanged)
    // and std::terminate. Installing twice changes nothing.
    static void install();

    // Writes the console line and the log entry. Never throws; a log file that cannot be
    // written leaves only the console line.
    static void logError(const QString& error, const QString& stack);
    static void logException(std::exception_ptr error, const QString& stack = {});
    // For a catch (...) block, such as the application's event dispatch.
    static void logCurrentException();

    // The temporary folder, its separator and kFileName.
    static QString path();
    // YYYY-MM-DD HH:MM:SS.mmm in local time, three more digits when the microseconds are not zero.
    static QString timestamp(std::chrono::system_clock::time_point when);
    // What the error view shows in place of a part of the screen whose building failed.
    static QString viewText(const QString& error, const QString& stack);

    // The exception's type and message.
    static QString describe(std::exception_ptr error);
    // The calling thread's stack, one frame a line; empty where the platform gives none.
    static QString currentStack();
};
