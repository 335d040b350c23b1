// A person's photo in a circle, or the first letter of the name on a tinted circle while
// there is no photo, while it loads and when it cannot be loaded.
#pragma once

#include "ui/theme/app_colors.h"

#include <QImage>
#include <QLinearGradient>
#include <QString>
#include <QWidget>

#include <optional>

// The first user-perceived character of the trimmed name in upper case, or "?" when
// nothing is left.
QString avatarInitial(const QString& name);

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    // `gradient` is laid over the circle in its own bounding box (0..1 coordinates).
    UserAvatar(const QString& name, const QString& url, int size, TvColor color = AppColors::primary,
               std::optional<QLinearGradient> gradient = std::nullopt, QWidget* parent = nullptr);

    QString initial() const { return avatarInitial(name_); }
    // Whether the photo has arrived and is painted in place of the initial.
    bool showsPhoto() const { return !photo_.isNull(); }

    QSize sizeHint() const override { return QSize(size_, size_); }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The photo load ended, with or without a picture.
    void photoSettled(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString url_;
    int size_;
    TvColor color_;
    std::optional<QLinearGradient> gradient_;
    QImage photo_;
};
