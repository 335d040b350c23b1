#include "features/scan/scan.h"

#include "core/state/navigation.h"

namespace {

// Outside the coroutine: GCC cannot take a string literal into a coroutine's braced initialiser.
Json pickMode()
{
    return Json{{"pick", true}};
}

} // namespace

QCoro::Task<std::optional<QString>> scanCode()
{
    co_return co_await Navigation::full<QString>(QString::fromLatin1(ScanRoutes::kScan), pickMode());
}
