// The paged list's page decoding on any answer text: the pagination as the list reads it, and
// the rows it would add after rows already shown.
#include "core/api/api_client.h"
#include "core/data/paged_controller.h"
#include "core/utils/json_read.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Json> answer = ApiClient::decodeJson(QString::fromUtf8(fuzz::bytes(data, size)));
    if (!answer)
        return 0;
    const PagedController::PageData page = PagedController::decodePage(*answer);
    if (page.page == 0 || page.pages == 0)
        fuzz::broken("a page number of 0");
    for (const Json& row : page.rows) {
        if (!row.is_object())
            fuzz::broken("a row that is not an object");
    }
    for (const char* key : {"id", "c_id", "r_id"}) {
        if (PagedController::unseenRows({}, page.rows, key).size() != page.rows.size())
            fuzz::broken("rows dropped with nothing shown");
        // Shown already, only the rows without an id come again.
        for (const Json& row : PagedController::unseenRows(page.rows, page.rows, key)) {
            if (row.contains(key) && !row.at(key).is_null())
                fuzz::broken("a row shown already came again");
        }
    }
    return 0;
}
