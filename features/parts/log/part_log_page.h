// "/parts/log": the stock history of one part (the part's map as the stock list gives it), one
// card per movement; a movement booked on a repair opens that repair.
#pragma once

#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/parts/log/part_log_controller.h"
#include "ui/kit/layout/page_scaffold.h"

class PagedListView;

class PartLogPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kSkeletonCards = 6;
    static constexpr int kSkeletonHeight = 64;

    explicit PartLogPage(const Json& part, QWidget* parent = nullptr);
    ~PartLogPage() override;

    PartLogController* controller() const { return controller_.get(); }
    PagedListView* list() const { return list_; }

    // Opens the repair of the movement `row` when it has one.
    void open(const Json& row);

private:
    OwnedController<PartLogController> controller_;
    PagedListView* list_ = nullptr;
};
