// The store's product metadata for the account: the spec categories (groups of technical fields)
// and the sections of the public store. Loaded once and shared by every form that asks while the
// load runs; a load where a request failed does not count, so the next form asks again. It lives
// with the account, so no shop sees another shop's categories.
#pragma once

#include "core/state/controller.h"
#include "core/utils/json.h"

#include <QList>
#include <QObject>

#include <memory>

#include <qcoro/qcorotask.h>

// One load that several callers wait for.
class MetaLoad : public QObject {
    Q_OBJECT
public:
    bool done = false;
Q_SIGNALS:
    void finished();
};

class ProductsMeta : public Controller {
    Q_OBJECT
public:
    explicit ProductsMeta(QObject* parent = nullptr);
    ~ProductsMeta() override;

    // The account's instance, made on first use.
    static ProductsMeta* I();

    // "data" of the last good "lookup_spec_categories"; "sections" of the last good "products_meta".
    const QList<Json>& specs() const { return specs_; }
    const QList<Json>& sections() const { return sections_; }
    bool loaded() const { return loaded_; }

    // Completes at once once loaded, else with the load under way (joined), else with a new one;
    // never fails.
    QCoro::Task<> load();

Q_SIGNALS:
    // A load has ended and the lists may hold what it brought.
    void changed();

private:
    QCoro::Task<> fetch_(std::shared_ptr<MetaLoad> running);

    QList<Json> specs_;
    QList<Json> sections_;
    bool loaded_ = false;
    std::shared_ptr<MetaLoad> pending_;
};
