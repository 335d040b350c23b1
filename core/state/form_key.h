// The link between a controller and the form its page built: the page attaches the form's
// check, the controller runs it when a step or a submit needs the form validated. A form that
// is not built (or is gone) counts as invalid.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FormKey {
public:
    void attach(QWidget* form, std::function<bool(QWidget*)> check)
    {
        form_ = form;
        check_ = std::move(check);
    }
    bool isBuilt() const { return form_ && check_; }
    bool validate() const { return isBuilt() && check_(form_.data()); }

private:
    QPointer<QWidget> form_;
    std::function<bool(QWidget*)> check_;
};
