// The application's notices in a test without a window: every notice a controller gives, in
// order, installed for the life of the object.
#pragma once

#include "core/state/notices.h"

#include <QList>
#include <QString>

class RecordingNotices : public Notices::Target {
public:
    struct Notice {
        Notices::Kind kind;
        QString text;
    };

    RecordingNotices() : previous_(Notices::install(this)) {}
    ~RecordingNotices() override { Notices::install(previous_); }
    RecordingNotices(const RecordingNotices&) = delete;
    RecordingNotices& operator=(const RecordingNotices&) = delete;

    QList<Notice> shown;

    void show(Notices::Kind kind, const QString& text) override { shown.append(Notice{kind, text}); }
    void clear() override {}

private:
    Notices::Target* previous_;
};
