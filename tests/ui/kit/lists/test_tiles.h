// A list page's pieces for the list tests: a customers controller and a tile that paints
// the name, counting how many rows it was asked to prepare.
#pragma once

#include "core/data/paged_controller.h"
#include "core/utils/json_read.h"
#include "ui/kit/lists/paged_item_delegate.h"
#include "ui/theme/app_colors.h"

#include <QPainter>

class TestCustomers : public PagedController {
public:
    int pageSize = 10;

protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
    int limit() const override { return pageSize; }
};

class NameTile : public PagedItemDelegate {
public:
    mutable int prepared = 0;
    int height = 74;

    QVariant prepare(const Json& row) const override
    {
        ++prepared;
        return JsonRead::str(row, "c_name");
    }
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& name, int) const override
    {
        p.setPen(AppColors::border.color());
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(option.rect, 16, 16);
        p.setPen(AppColors::ink.color());
        p.drawText(option.rect.adjusted(14, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeading, name.toString());
    }
    int tileHeight() const override { return height; }
};
