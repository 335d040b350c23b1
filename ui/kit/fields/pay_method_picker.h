// How money changed hands: "cash", "card" or "transfer" as three chips under a heading. The
// picker keeps no choice of its own: it shows `value` and reports every tap.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;

struct PayMethod {
    const char* key;
    const char* labelKey;
    TvIcon icon;
};

class PayMethodPicker : public QWidget {
    Q_OBJECT
public:
    static const QList<PayMethod>& methods();

    explicit PayMethodPicker(std::optional<QString> value = std::nullopt, QWidget* parent = nullptr);

    std::optional<QString> value() const { return value_; }
    // What the owner chose; a key outside the three selects nothing.
    void setValue(std::optional<QString> value);

    // The chip of a method key, in display order; null for another key.
    QAbstractButton* chip(const QString& key) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every tap on a chip, the chosen one too.
    void changed(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Places the chips from the start edge, wrapping; gives the height used.
    int place_(int width, bool apply) const;
    int headingHeight_() const;

    std::optional<QString> value_;
    QList<QAbstractButton*> chips_;
};
