/*
 * Paints a rounded tinted square and has a layout keep the icon label centred on top of it.
 */
#include "ui/kit/views/icon_tile.h"

#include "ui/theme/icon_label.h"

#include <QPainter>
#include <QVBoxLayout>

IconTile::IconTile(TvIcon icon, Look look, QWidget* parent)
    : QWidget(parent), look_(look), icon_(new IconLabel(icon, look.iconSize, look.iconColor))
{
    setFixedSize(look_.side, look_.side);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(icon_, 0, Qt::AlignCenter);
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The fill's own alpha times the look's share: with the default 0.10, an alpha of 0.5 gives
    // 0.05.
    p.setBrush(look_.fill.withOpacity(look_.fill.color().alphaF() * look_.fillOpacity));
    p.drawRoundedRect(QRectF(rect()), look_.radius, look_.radius);
}
