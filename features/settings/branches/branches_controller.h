// The shop's branch group as the service keeps it: the linked stores and this account's own
// linking code; linking a store by its code, renewing the own code and unlinking a store, one
// request at a time. After each change the session's profile is refreshed in the background, so
// that its branch list follows.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/settings/branch.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

struct BranchGroup {
    QList<Branch> branches;
    QString code;

    static BranchGroup from(const Json& answer);
};

class BranchesController : public Controller {
    Q_OBJECT
public:
    explicit BranchesController(QObject* parent = nullptr);
    ~BranchesController() override;

    // None until a load or a change has gone through; a later failure keeps it.
    Obs<std::optional<BranchGroup>> group;
    Obs<std::exception_ptr> error;
    // A change is being sent.
    Obs<bool> busy{false};
    // The code typed to link a store.
    Obs<QString> linkCode;

    // The question before unlinking `branch`: leaving the group for the current store.
    static QString unlinkQuestion(const Branch& branch);

    QCoro::Task<> load();
    // Links the store whose code is typed; a blank field, or a change still running, sends
    // nothing. The field is emptied only once the store is linked.
    QCoro::Task<> link();
    QCoro::Task<> regen();
    QCoro::Task<> unlink(int sCode);
    void copyCode();

protected:
    void onInit() override;

private:
    // Sends one change; true when the service took it.
    // `successKey`: the text told on success, none for none.
    QCoro::Task<bool> post_(Json values, const char* successKey);

    int generation_ = 0;
};
