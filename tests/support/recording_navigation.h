// The application's navigation in a test without a window: the stack of route names and
// arguments that the controllers' moves change, installed for the life of the object. A route the
// test gave a result in `results` answers with it when it is opened (and is closed at once), as
// the scan page answers with the code it read.
#pragma once

#include "core/state/navigation.h"
#include "core/utils/json.h"

#include <QHash>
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
    QList<Json> sectionArguments;
    // What each close of a screen gave back, in order.
    QList<std::any> closed;
    QHash<QString, std::any> results;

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

    QCoro::Task<std::any> to(QString route, Json arguments) override { co_return open_(route, arguments); }
    QCoro::Task<std::any> full(QString route, Json arguments) override { co_return open_(route, arguments); }
    void replace(const QString& route, const Json& arguments) override { start(route, arguments); }
    void section(const QString& route, const Json& arguments) override
    {
        sections << route;
        sectionArguments << arguments;
    }
    bool canGoBack() const override { return false; }
    void back(std::any) override { pop(); }
    void close(std::any result) override
    {
        closed << result;
        pop();
    }
    QString current() const override { return stack.isEmpty() ? QString() : stack.last().name; }

private:
    std::any open_(const QString& route, const Json& arguments)
    {
        push(route, arguments);
        const auto answer = results.constFind(route);
        if (answer == results.constEnd())
            return std::any();
        stack.removeLast();
        return *answer;
    }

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
