// How a controller tells the user something in passing: an error, a success or a note. The ui
// floor shows notices as toasts; with no target installed (tests without a window) they are
// only logged. Pages may use the kit's toast directly.
#pragma once

#include <QString>

class Notices {
public:
    Notices() = delete;

    enum class Kind {
        Error,
        Success,
        Info
    };

    class Target {
    public:
        virtual ~Target() = default;
        virtual void show(Kind kind, const QString& text) = 0;
        // Takes away what shows now.
        virtual void clear() = 0;
    };

    // Installs `target` (not owned; null for none) and gives the one it replaces.
    static Target* install(Target* target);
    static Target* target();

    static void error(const QString& text);
    static void success(const QString& text);
    static void info(const QString& text);
    static void clear();
};
