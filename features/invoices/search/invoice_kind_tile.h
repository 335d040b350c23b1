// One of the two kind tiles above the invoice search: an icon, the kind's title and a line of
// description. The chosen one is filled with the primary colour; a change of choice blends the
// two looks over 280 ms (at once while motion is off).
#pragma once

#include "ui/kit/buttons/pressable.h"
#include "ui/theme/tv_icon.h"

#include <QString>

class QVariantAnimation;
class ShadowCaster;

class InvoiceKindTile : public Pressable {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 280;
    static constexpr int kRadius = 18;

    // `kind` names the texts: "invoices.type_<kind>" and "invoices.type_<kind>_desc".
    InvoiceKindTile(const QString& kind, TvIcon icon, QWidget* parent = nullptr);
    ~InvoiceKindTile() override;

    const QString& kind() const { return kind_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // How far the look has come towards the chosen one, 0 to 1.
    qreal selection() const { return shown_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The same at every width: the description keeps its two lines.
    int tileHeight_() const;
    void show_(qreal t);

    QString kind_;
    TvIcon icon_;
    bool selected_ = false;
    qreal shown_ = 0;
    QVariantAnimation* anim_;
    ShadowCaster* shadow_ = nullptr;
};
