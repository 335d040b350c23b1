// The shop's WhatsApp message templates: named texts with the service's placeholders, which it
// fills with the customer's and the device's details when it prepares a repair's messages. The
// list as the service sends it, the placeholders its form offers, and deleting one.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

struct MessageTemplate {
    // `tmpl_id` as the answer gave it: an edit or a delete sends it back unchanged.
    Json id;
    QString title;
    QString body;

    static MessageTemplate from(const Json& item);
    bool operator==(const MessageTemplate&) const = default;
};

// A chip of the form: the label is shown, the token inserted.
struct Placeholder {
    QString token;
    QString label;

    bool operator==(const Placeholder&) const = default;
};

struct TemplatesList {
    QList<MessageTemplate> templates;
    // In the answer's order.
    QList<Placeholder> placeholders;

    static TemplatesList from(const Json& answer);
    bool operator==(const TemplatesList&) const = default;
};

class TemplatesSettingsController : public Controller {
    Q_OBJECT
public:
    explicit TemplatesSettingsController(QObject* parent = nullptr);
    ~TemplatesSettingsController() override;

    // None until the first load that went through; a later failed load leaves it as it was.
    Obs<std::optional<TemplatesList>> data;
    Obs<std::exception_ptr> error;

    QCoro::Task<> load();
    // Deletes at once (the page asks first) and reads the list again.
    QCoro::Task<> remove(MessageTemplate tmpl);

protected:
    void onInit() override;

private:
    int generation_ = 0;
};
