// A 1-pixel rule in the border colour, optionally starting some way in from the start side
// (list rows whose rule begins under their text).
#pragma once

#include <QWidget>

class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(int startIndent = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int indent_;
};
