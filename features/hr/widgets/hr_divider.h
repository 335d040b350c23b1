// A one-pixel line in the border colour between the parts of an HR card; it follows the theme.
#pragma once

#include <QWidget>

class HrDivider : public QWidget {
    Q_OBJECT
public:
    explicit HrDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
