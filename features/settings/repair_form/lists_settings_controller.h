// The shop's two ready lists that the repair form offers, fault types and accessories: the list
// on show, the name being typed, and each change sent at once, after which the form's lookups
// are reloaded and the lists read again. Whether the user may change them is the service's say.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

struct ListItem {
    // As the answer gave it: a delete sends it back unchanged.
    Json id;
    QString name;

    static ListItem from(const Json& item);
    bool operator==(const ListItem&) const = default;
};

struct StoreLists {
    QList<ListItem> faults;
    QList<ListItem> accessories;
    bool canEdit = false;

    static StoreLists from(const Json& answer);
    // The items of "fault", else of the accessories.
    const QList<ListItem>& of(const QString& list) const;
    bool operator==(const StoreLists&) const = default;
};

class ListsSettingsController : public Controller {
    Q_OBJECT
public:
    // The words a change names its list with; the answer's members are named otherwise.
    static inline const QString kFault = QStringLiteral("fault");
    static inline const QString kAccessory = QStringLiteral("accessory");

    explicit ListsSettingsController(QObject* parent = nullptr);
    ~ListsSettingsController() override;

    // None until the first load that went through; a later failed load leaves it as it was.
    Obs<std::optional<StoreLists>> lists;
    Obs<std::exception_ptr> error;
    Obs<QString> list{kFault};
    // The new item's name as typed.
    Obs<QString> input;
    // A change is being sent.
    Obs<bool> busy{false};

    QCoro::Task<> load();
    // Adds the typed name, trimmed, to the list on show; a blank name, or an add while a change
    // is on its way, sends nothing. The name is cleared once the service has taken it.
    QCoro::Task<> add();
    // Deletes the item from the list on show, without a question.
    QCoro::Task<> remove(ListItem item);

protected:
    void onInit() override;

private:
    // Sends one change; once the service took it, `taken` runs, the lookups are reloaded and the
    // lists read again. False when it was refused.
    QCoro::Task<bool> change_(Json values, std::function<void()> taken);

    int generation_ = 0;
    int sending_ = 0;
};
