// The form of one message template, new or edited: its name and text, the placeholders offered
// as chips, inserting a token where the caret stands, and the save, which refuses an empty name
// or text and sends both trimmed.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/settings/repair_form/templates_settings_controller.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

struct CaretEdit {
    QString text;
    int caret = 0;

    bool operator==(const CaretEdit&) const = default;
};

// `token` in the place of the selected range of `text` (a caret inserts), the caret right after
// it. A negative end of the selection (a text never given a caret) stands for the end of the text.
CaretEdit insertAtCaret(const QString& text, std::pair<int, int> selection, const QString& token);

class TemplateFormController : public Controller {
    Q_OBJECT
public:
    // `tmpl` none: a new template.
    TemplateFormController(std::optional<MessageTemplate> tmpl, QList<Placeholder> placeholders,
                           QObject* parent = nullptr);
    ~TemplateFormController() override;

    bool isEdit() const { return tmpl_.has_value(); }
    const QList<Placeholder>& placeholders() const { return placeholders_; }

    Obs<QString> title;
    Obs<QString> body;
    Obs<bool> busy{false};
    // A save found the name or the text empty; the form says so until it closes.
    Obs<bool> required{false};

    // True once the service has taken the template; a refusal is told and keeps the texts.
    QCoro::Task<bool> save();

private:
    std::optional<MessageTemplate> tmpl_;
    QList<Placeholder> placeholders_;
};
