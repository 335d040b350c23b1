/*
 * Holds the editable values of one link and posts them under a single "save" action. An id is sent
 * only when a link was given at construction, and this is what tells an edit from a new link. The
 * busy flag covers the request and turns away a second save meanwhile.
 */
#include "features/links/link_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"

#include <QPointer>

// The fields read `link` before link_ moves it away. Members are initialised in the order of their
// declaration, so link_ must stay declared after them.
LinkFormController::LinkFormController(std::optional<LinkItem> link, QObject* parent)
    : Controller(parent),
      url(link ? link->url : QString()),
      title(link ? link->title : QString()),
      note(link ? link->note : QString()),
      cat(link && !link->cat.isEmpty() ? link->cat : QString::fromLatin1(LinkCats::kOther)),
      pin(link ? link->pin : false),
      link_(std::move(link))
{}

LinkFormController::~LinkFormController() = default;

QCoro::Task<bool> LinkFormController::save()
{
    if (busy.get())
        co_return false;
    const QString address = url.get().trimmed();
    urlMissing.set(address.isEmpty());
    if (address.isEmpty())
        co_return false;
    QPointer<LinkFormController> self(this);
    busy.set(true);
    Json values{{"action", "save"}};
    if (link_)
        values["id"] = link_->id;
    values["url"] = address.toStdString();
    values["title"] = title.get().trimmed().toStdString();
    values["note"] = note.get().trimmed().toStdString();
    values["cat"] = cat.get().toStdString();
    values["pin"] = pin.get() ? 1 : 0;
    bool ok = false;
    try {
        auto post = ApiClient::I().post(QStringLiteral("links"), std::move(values));
        co_await post;
        ok = true;
        Notices::success(tx(QStringLiteral("links.saved")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // The controller may have gone during the request; the result is still returned, from a local.
    if (self)
        busy.set(false);
    co_return ok;
}
