/*
 * Runs each hook at most once: init() calls onInit() directly and queues onReady(), which a
 * close() in between cancels.
 */
#include "core/state/controller.h"

#include <QTimer>

Controller::Controller(QObject* parent) : QObject(parent) {}

Controller::~Controller() = default;

void Controller::init()
{
    if (initialized_ || closed_)
        return;
    initialized_ = true;
    onInit();
    // With `this` as context, deleting the controller drops the queued call.
    QTimer::singleShot(0, this, [this] {
        if (!closed_)
            onReady();
    });
}

void Controller::close()
{
    if (closed_)
        return;
    closed_ = true;
    onClose();
}
