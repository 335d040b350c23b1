/*
 * Holds the text edit behind the placeholder chips and the save behind the sheet's button.
 * insertAtCaret is a pure function over text and positions; save() checks, posts and reports by
 * notice, returning whether the post went through.
 */
#include "features/settings/repair_form/template_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"

#include <QPointer>

#include <algorithm>

CaretEdit insertAtCaret(const QString& text, std::pair<int, int> selection, const QString& token)
{
    const int size = int(text.size());
    auto [start, end] = selection;
    if (start < 0 || end < 0)
        start = end = size;
    // Positions may be stale or reversed, so they are clamped and ordered first. "Dear you" with 5
    // to 8 and token "{name}" gives "Dear {name}", caret 5 + 6 = 11.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    if (start > end)
        std::swap(start, end);
    QString out = text;
    out.replace(start, end - start, token);
    return CaretEdit{out, start + int(token.size())};
}

// title and body are declared before tmpl_, so they read the template before it is moved from.
TemplateFormController::TemplateFormController(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders,
                                               QObject* parent)
    : Controller(parent),
      title(tmpl ? tmpl->title : QString()),
      body(tmpl ? tmpl->body : QString()),
      tmpl_(std::move(tmpl)),
      placeholders_(std::move(placeholders))
{}

TemplateFormController::~TemplateFormController() = default;

QCoro::Task<bool> TemplateFormController::save()
{
    // A second tap during a save sends nothing.
    if (busy.get())
        co_return false;
    const QString name = title.get().trimmed();
    const QString text = body.get().trimmed();
    if (name.isEmpty() || text.isEmpty()) {
        required.set(true);
        co_return false;
    }
    QPointer<TemplateFormController> self(this);
    busy.set(true);
    Json values{{"action", tmpl_ ? "edit" : "add"}};
    if (tmpl_)
        values["id"] = tmpl_->id;
    values["title"] = name.toStdString();
    values["body"] = text.toStdString();
    bool ok = false;
    try {
        auto post = ApiClient::I().post(QStringLiteral("templates"), std::move(values));
        co_await post;
        ok = true;
        Notices::success(tx(QStringLiteral("common.saved")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // The form may have closed during the post, taking this controller with it.
    if (self)
        busy.set(false);
    co_return ok;
}
