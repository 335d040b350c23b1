// "How did this stock come in?": one chip per way of booking incoming stock, and for a purchase the
// supplier it came from with a line on what the purchase does. Every tap remembers the mode for
// the next form; the owner holds the mode and the supplier and is told of each change.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ChoiceChip;
class QVBoxLayout;
class TextLine;

class BuyFields : public QWidget {
    Q_OBJECT
public:
    BuyFields(QString mode, std::optional<qint64> supplier, std::function<void(const QString&)> onMode,
              std::function<void(std::optional<qint64>)> onSupplier, QWidget* parent = nullptr);
    ~BuyFields() override;

    const QString& mode() const { return mode_; }
    std::optional<qint64> supplier() const { return supplier_; }
    ChoiceChip* modeChip(const QString& mode) const;
    QList<ChoiceChip*> supplierChips() const { return supplierChips_; }

    void chooseMode(const QString& mode);
    void chooseSupplier(std::optional<qint64> supplier);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMode_();
    void showSuppliers_();

    QString mode_;
    std::optional<qint64> supplier_;
    std::function<void(const QString&)> onMode_;
    std::function<void(std::optional<qint64>)> onSupplier_;
    QList<ChoiceChip*> modeChips_;
    QWidget* supplierBox_ = nullptr;
    QWidget* supplierFlow_ = nullptr;
    QList<ChoiceChip*> supplierChips_;
    TextLine* hint_ = nullptr;
    Subscription suppliersSub_;
};
