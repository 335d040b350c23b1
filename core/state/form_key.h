// The link between a controller and the form its page built: the page attaches the form's
// check, the controller runs it when a step or a submit needs the form validated. A form that
// is not built (or is gone) counts as invalid.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class FormKey {
public:
    // `form` is followed: once it is destroyed, the key counts as not built.
    void attach(QObject* form, std::function<bool()> check)
    {
        form_ = form;
        check_ = std::move(check);
    }
    bool isBuilt() const { return form_ && check_; }
    bool validate() const { return isBuilt() && check_(); }

private:
    QPointer<QObject> form_;
    std::function<bool()> check_;
};
