#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets a route's page take the back request: the handler gives true when it dealt with it,
// false to let the navigator pop as usual. It lives as long as the page.
class BackInterceptor : public QObject {
    Q_OBJECT
public:
    static void install(QWidget* page, std::function<bool()> handler);
    // True when an interceptor of `page` dealt with the request.
    static bool intercept(QWidget* page);

private:
    BackInterceptor(QWidget* page, std::function<bool()> handler);
    std::function<bool()> handler_;
};
