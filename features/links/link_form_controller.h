// The form of one link, new or edited: its address, name, note, category and pinned flag, and the
// save, which refuses an address of only spaces and otherwise sends the trimmed texts as they are
// (the service reads the address and fills its host).
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/links/model/link_records.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class LinkFormController : public Controller {
    Q_OBJECT
public:
    // `link` none: a new link.
    explicit LinkFormController(std::optional<LinkItem> link, QObject* parent = nullptr);
    ~LinkFormController() override;

    bool isEdit() const { return link_.has_value(); }

    Obs<QString> url;
    Obs<QString> title;
    Obs<QString> note;
    Obs<QString> cat;
    Obs<bool> pin{false};
    Obs<bool> busy{false};
    // A save found the address empty; cleared by the next save.
    Obs<bool> urlMissing{false};

    // True once the service has taken the link; a refusal is told and keeps the input.
    QCoro::Task<bool> save();

private:
    std::optional<LinkItem> link_;
};
