// The catalogue the service shares with every shop ("catalog_shared"): the pictures a new device
// may take, and the brands that are imported with all their models into one of the shop's devices.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"
#include "core/utils/json_read.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

struct SharedIcon {
    // The tooltip.
    QString label;
    QString url;
    // What the device stores as its icon.
    QString path;

    static SharedIcon from(const Json& icon);
};

struct SharedBrand {
    // As it arrived: the import sends it back so.
    Json id;
    QString name;
    QString imageUrl;
    int models = 0;

    static SharedBrand from(const Json& brand);
};

// The icons on offer; an empty list when they cannot be had.
QCoro::Task<QList<SharedIcon>> sharedIcons();

// The import sheet's work for one device: searching the shared brands (the empty text at once,
// then the trimmed text 320 ms after the last edit, an older answer dropped once a newer search
// has started) and importing one brand at a time.
class BrandImport : public QObject {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 320;

    // `device` is the device's id as it arrived.
    explicit BrandImport(Json device, QObject* parent = nullptr);
    ~BrandImport() override;

    Obs<QList<SharedBrand>> brands;
    // Until the first search has answered.
    Obs<bool> loading{true};
    // The brand being imported.
    Obs<std::optional<JsonId>> running;

    // The opening search.
    void start();
    void setText(const QString& text);
    // No search runs after this, and no answer applies.
    void stop();
    bool isPending() const { return timer_.isActive(); }

    // Imports `brand` unless an import runs: the success toast with the count of models added;
    // a failure toasts. True when it went through.
    QCoro::Task<bool> importBrand(SharedBrand brand);

private:
    QCoro::Task<> search_(QString text);

    Json device_;
    QTimer timer_;
    QString pending_;
    int seq_ = 0;
    bool stopped_ = false;
};
