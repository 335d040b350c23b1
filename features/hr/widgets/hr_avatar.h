// A worker's round mark on the HR lists: the name's first letter in upper case ("?" without a
// name) on the primary colour at 10 %, with a dot of the day status's colour at the end corner.
#pragma once

#include "ui/theme/tv_color.h"

#include <QString>
#include <QWidget>

#include <optional>

class HrAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 42;
    static constexpr int kDot = 12;
    static constexpr int kRing = 2;

    explicit HrAvatar(const QString& name, std::optional<TvColor> dot = std::nullopt, QWidget* parent = nullptr);

    // The first character (grapheme) of the name in upper case, "?" for an empty name.
    static QString letterOf(const QString& name);
    const QString& letter() const { return letter_; }
    bool hasDot() const { return dot_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
    std::optional<TvColor> dot_;
};
