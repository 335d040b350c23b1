// One fact of a fault's sheet (its difficulty, its working time): a fully rounded chip with a
// thin border, a small muted icon and the text.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

class TextLine;

class Fact : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 15;

    Fact(TvIcon icon, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLine* text_;
};
