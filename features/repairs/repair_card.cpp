// The public card of a repair row, for the areas that list a few repairs of their own.
#include "features/repairs/repairs.h"
#include "features/repairs/widgets/repair_tile.h"

QWidget* repairTile(const Json& row, std::function<void()> onTap, std::function<void()> onLongPress)
{
    return new RepairTile(row, std::move(onTap), std::move(onLongPress));
}
