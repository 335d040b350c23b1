// One part on the label sheet: its name over its barcode, and how many labels it gets, with the
// buttons that take one off (down to 0) and add one (up to 500).
#pragma once

#include "features/parts/model/part_record.h"

#include <QWidget>

#include <functional>

class CircleBtn;
class TextLine;

class LabelCopiesRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 34;
    static constexpr int kCountWidth = 44;

    // `onStep` is called with -1 or +1.
    LabelCopiesRow(const PartRecord& part, std::function<void(int)> onStep, QWidget* parent = nullptr);

    qint64 partId() const { return partId_; }
    // Shows `count` and offers only the steps it allows.
    void setCount(int count, int max);

    TextLine* nameLine() const { return name_; }
    TextLine* barcodeLine() const { return barcode_; }
    TextLine* countLine() const { return count_; }
    CircleBtn* minusButton() const { return minus_; }
    CircleBtn* plusButton() const { return plus_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeBarcode_();

    qint64 partId_;
    std::function<void(int)> onStep_;
    TextLine* name_;
    TextLine* barcode_;
    TextLine* count_;
    CircleBtn* minus_;
    CircleBtn* plus_;
};
