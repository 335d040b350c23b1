// The application's navigation in a test without a window: the stack of route names and
// arguments that the controllers' moves change, installed for the life of the object.
#pragma once

#include "core/state/navigation.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordingNavigation : public Navigation::Target {
public:
    struct Entry {
        QString name;
        Json arguments;
    };

    RecordingNavigation() : previous_(Navigation::install(this)) {}
    ~RecordingNavigation() override { Navigation::install(previous_); }
    RecordingNavigation(const RecordingNavigation&) = delete;
    RecordingNavigation& operator=(const RecordingNavigation&) = delete;

    // The window's screens, the top last; the shell's sections as they were asked for.
    QList<Entry> stack;
    QStringList sections;

    void start(const QString& name, const Json& arguments = nullptr) { stack = {Entry{name, arguments}}; }
    void push(const QString& name, const Json& arguments = nullptr) { stack.append(Entry{name, arguments}); }
    void pop()
    {
        if (stack.size() > 1)
            stack.removeLast();
    }
    QStringList routeNames() const
    {
        QStringList names;
        for (const Entry& e : stack)
            names << e.name;
        return names;
    }

    QCoro::Task<std::any> to(QString route, Json arguments) override
    {
        push(route, arguments);
        co_return std::any();
    }
    QCoro::Task<std::any> full(QString route, Json arguments) override
    {
        push(route, arguments);
        co_return std::any();
    }
    void replace(const QString& route, const Json& arguments) override { start(route, arguments); }
    void section(const QString& route, const Json&) override { sections << route; }
    bool canGoBack() const override { return false; }
    void back(std::any) override { pop(); }
    void close(std::any) override { pop(); }
    QString current() const override { return stack.isEmpty() ? QString() : stack.last().name; }

private:
    Navigation::Target* previous_;
};

inline QString currentName(const RecordingNavigation* nav)
{
    return nav ? nav->current() : QString();
}

inline Json currentArguments(const RecordingNavigation* nav)
{
    return nav && !nav->stack.isEmpty() ? nav->stack.last().arguments : Json();
}
