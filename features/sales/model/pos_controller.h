// The point of sale's state for the signed-in account: the selling catalogue (parts counted by
// quantity and devices sold one by one, the whole catalogue in one answer) with its filters, the
// cart, the checkout's choices, the lookup of a typed or scanned code and the id that makes the
// sale's creation safe to send again. It lives for the account (`Scoped::put`), so leaving the
// counter keeps the catalogue, the filters and the cart; it is the catalogue grid's row source.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class PosController : public Controller, public RowSource {
    Q_OBJECT
public:
    // The page sets these: a controller builds no dialog. Asked whether to add an unknown code to
    // the stock; the part form for a new part with that barcode (its saved map, none when dismissed).
    using AddProductQuestion = std::function<QCoro::Task<bool>(QString code)>;
    using NewPartForm = std::function<QCoro::Task<std::optional<Json>>(QString barcode)>;

    explicit PosController(QObject* parent = nullptr);
    ~PosController() override;

    // The account's one counter.
    static PosController* put();

    // Rounded to cents, halves away from zero.
    static double cents(double value);

    ObsList<Json> parts;
    ObsList<Json> devices;
    // Empty for parts and devices, "d" for devices alone.
    Obs<QString> tab;
    // A load runs while no part is held.
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;
    // The code box's text, trimmed: the catalogue's search.
    Obs<QString> search;
    Obs<QString> cat;
    // The code box's text as typed (the page binds the box to it); its trimmed form is `search`.
    Obs<QString> codeText;
    // The receipt settings of the last successful load.
    const Json& receipt() const { return receipt_; }

    ObsList<Json> cart;
    // {"c_id", "c_name", "c_phone"}.
    Obs<std::optional<Json>> client;
    Obs<QString> method{QStringLiteral("cash")};
    Obs<double> discount{0.0};
    Obs<bool> busy{false};
    const QString& requestId() const { return requestId_; }

    AddProductQuestion askAddProduct;
    NewPartForm newPartForm;

    void setCodeText(const QString& typed);

    // The devices and parts the tab, the category and the search let through, devices first.
    QList<Json> shown() const;
    QStringList categories() const;
    int count() const;
    int qtyOf(qint64 partId) const;
    int stockLeft(const Json& part) const;
    // The catalogue part of a part line, or none.
    std::optional<Json> partOf(const Json& line) const;

    void add(const Json& part);
    void dec(const Json& part);
    void toggleDevice(const Json& device);
    void addFree(const QString& name, double price);
    void setQty(int index, int qty);
    void setPrice(int index, double price);
    bool inCart(const Json& device) const;
    double subtotal() const;
    double total() const;
    // The cart's lines, what `checkout` sends for them, in order.
    static Json itemsOf(const QList<Json>& lines);

    // Empties the cart and the checkout choices; the next sale gets a new id.
    void reset();
    // Looks a typed or scanned code up and acts on it.
    QCoro::Task<> code(QString raw);
    // Reads one code on the scan page and looks it up.
    QCoro::Task<> scan();
    // Sends the sale; the reply, or none when it was refused or failed (told through `Notices`).
    QCoro::Task<std::optional<Json>> checkout(double paid);

    // RowSource: the shown entries.
    const ObsList<Json>& listRows() const override { return rows_; }
    const Obs<bool>& listLoading() const override { return loading; }
    const Obs<bool>& listLoadingMore() const override { return never_; }
    const Obs<std::optional<ApiException>>& listError() const override { return shownError_; }
    bool hasMorePages() const override { return false; }
    QString rowKey(const Json& row) const override;
    QCoro::Task<> load() override;
    QCoro::Task<> loadMore() override;

Q_SIGNALS:
    // The code box should take the focus (the end of a sale, a lookup from the box).
    void focusCodeRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    void refilter_();
    void clearCode_();
    int partLine_(qint64 partId) const;

    Json receipt_ = Json::object();
    QString requestId_;
    ObsList<Json> rows_;
    Obs<bool> never_{false};
    Obs<std::optional<ApiException>> shownError_;
    std::vector<Subscription> watch_;
    int seq_ = 0;
};
