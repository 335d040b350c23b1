// A screen's own controller, held by the page (or view) that shows it: made with the page, its
// init hook run at once, its close hook run and the controller deleted when the page goes. As a
// member it goes after the page's destructor has ended its subscriptions and before the page's
// widgets, as a route's registration in the locator did.
#pragma once

#include "core/state/controller.h"

#include <memory>
#include <type_traits>
#include <utility>

template <class C>
class OwnedController {
    static_assert(std::is_base_of_v<Controller, C>);

public:
    template <class... Args>
    explicit OwnedController(Args&&... args) : controller_(std::make_unique<C>(std::forward<Args>(args)...))
    {
        controller_->init();
    }
    ~OwnedController()
    {
        if (controller_)
            controller_->close();
    }
    OwnedController(const OwnedController&) = delete;
    OwnedController& operator=(const OwnedController&) = delete;

    C* get() const { return controller_.get(); }
    C* operator->() const { return controller_.get(); }

private:
    std::unique_ptr<C> controller_;
};
