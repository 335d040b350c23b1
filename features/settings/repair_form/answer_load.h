// How the form settings' controllers load their page: the record made once from the answer,
// the failure of the last load beside the last good record (a failed reload keeps it), and an
// answer dropped when a newer load has been asked since or its controller is gone.
#pragma once

#include "core/api/api_client.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

template <class Owner, class Record, class Read>
QCoro::Task<> loadAnswer(Owner* owner, QString endpoint, int Owner::*generation,
                         Obs<std::optional<Record>> Owner::*record, Obs<std::exception_ptr> Owner::*error, Read read)
{
    const int asked = ++(owner->*generation);
    QPointer<Owner> self(owner);
    try {
        auto request = ApiClient::I().get(endpoint);
        const Json answer = co_await request;
        if (!self || asked != self->*generation)
            co_return;
        Record made = read(answer);
        (self->*error).set(nullptr);
        (self->*record).set(std::move(made));
    } catch (...) {
        if (!self || asked != self->*generation)
            co_return;
        (self->*error).set(std::current_exception());
    }
}
