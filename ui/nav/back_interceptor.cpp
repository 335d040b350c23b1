/*
 * Keeps a page's back handler in a direct child object of the page, so Qt deletes it with the page
 * and it can be found again by type, without a separate table.
 */
#include "ui/nav/back_interceptor.h"

#include <QWidget>

BackInterceptor::BackInterceptor(QWidget* page, std::function<bool()> handler)
    : QObject(page), handler_(std::move(handler))
{}

void BackInterceptor::install(QWidget* page, std::function<bool()> handler)
{
    // One interceptor per page: a later one replaces the earlier.
    delete page->findChild<BackInterceptor*>(QString(), Qt::FindDirectChildrenOnly);
    new BackInterceptor(page, std::move(handler));
}

bool BackInterceptor::intercept(QWidget* page)
{
    if (!page)
        return false;
    auto* i = page->findChild<BackInterceptor*>(QString(), Qt::FindDirectChildrenOnly);
    // An empty handler counts as none, so the navigator pops as usual.
    return i && i->handler_ && i->handler_();
}
