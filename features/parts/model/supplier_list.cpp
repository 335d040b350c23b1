/*
 * Keeps one supplier list per account scope and replaces it whole when the newest request
 * succeeds.
 */
#include "features/parts/model/supplier_list.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/utils/json_read.h"

#include <QPointer>

SupplierList::SupplierList(QObject* parent) : Controller(parent) {}

SupplierList::~SupplierList() = default;

SupplierList* SupplierList::I()
{
    return Scoped::put<SupplierList>([] { return std::make_unique<SupplierList>(); });
}

QCoro::Task<> SupplierList::load()
{
    // If a second load starts before the first answers, the first holds 1 while seq_ is 2, so its
    // late answer is dropped.
    const int n = ++seq_;
    QPointer<SupplierList> self(this);
    try {
        const Json answer = co_await ApiClient::I().get(QStringLiteral("suppliers_list"));
        if (self && n == seq_)
            suppliers.set(JsonRead::listv(answer, "data"));
    } catch (const std::exception&) {
        // The list shown stays: choosing "No supplier" still works.
    }
}
