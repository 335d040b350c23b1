// A desktop notifier that records the toasts it was asked to show and can play a click.
#pragma once

#include "core/push/desktop_notifier.h"

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

// Keeps a record of what a service asks of its notifier. Test and notifier share one log through a
// shared pointer, so the record outlives the notifier and can be read, or preset with failures,
// from outside. A click is played by calling onClick, which is empty until an initialise has
// succeeded.
struct NotifierLog {
    struct Toast {
        int id;
        QString title;
        QString body;
        QString payload;
    };
    QList<Toast> toasts;
    int initialiseCalls = 0;
    int cancelAllCalls = 0;
    int failInitialise = 0; // how many initialisations throw
    std::optional<QString> launchPayload;
    DesktopNotifier::ClickHandler onClick;
    DesktopNotifier::Identity identity;
};

class RecordingNotifier : public DesktopNotifier {
public:
    explicit RecordingNotifier(std::shared_ptr<NotifierLog> log) : log_(std::move(log)) {}

    void initialise(const Identity& identity, ClickHandler onClick) override
    {
        ++log_->initialiseCalls;
        if (log_->failInitialise > 0) {
            // Counts down, so 2 makes two calls throw and the third succeed; a failed call stores
            // neither identity nor click handler.
            --log_->failInitialise;
            throw std::runtime_error("no toast service");
        }
        log_->identity = identity;
        log_->onClick = std::move(onClick);
    }
    std::optional<QString> launchPayload() override { return log_->launchPayload; }
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override
    {
        log_->toasts.append({id, title, body, payload});
        co_return;
    }
    void cancelAll() override { ++log_->cancelAllCalls; }

private:
    std::shared_ptr<NotifierLog> log_;
};
