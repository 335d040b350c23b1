#include "ui/theme/app_style.h"

#include <QPalette>
#include <QStyleFactory>

namespace {
std::optional<bool> lastPlatformDark;
} // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

std::optional<bool> AppStyle::platformPaletteDark()
{
    return lastPlatformDark;
}

void AppStyle::polish(QPalette& palette)
{
    lastPlatformDark = palette.color(QPalette::Window).lightness() < 128;
    QProxyStyle::polish(palette);
}
