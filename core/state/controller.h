#pragma once

#include <QObject>

// Base of every controller. The locator runs the hooks: `onInit` right after registration
// (or on first find for a lazy entry), `onReady` on the next turn of the event loop, once the
// screen that asked has been built, and `onClose` when the entry is removed. A controller
// owned elsewhere calls `init()` and `close()` itself.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    void init();
    void close();

    bool isInitialized() const { return initialized_; }
    bool isClosed() const { return closed_; }

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    bool initialized_ = false;
    bool closed_ = false;
};
