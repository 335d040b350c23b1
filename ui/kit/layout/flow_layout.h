// Items placed in a row from the start side and wrapped onto the next line when the row is full:
// pills, facts and chips of different widths. `across` is the space between items of a line,
// `between` the space between lines; in right to left the lines run from the right. Centred, each
// line stands in the middle of the width.
#pragma once

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int across, int between, QWidget* parent = nullptr);
    ~FlowLayout() override;

    int across() const { return across_; }
    int between() const { return between_; }
    void setCentered(bool centered);
    bool isCentered() const { return centered_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` when `apply`; gives the height they take.
    int arrange_(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int across_;
    int between_;
    bool centered_ = false;
};
