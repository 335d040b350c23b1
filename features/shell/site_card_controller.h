// The state behind the More page's web site card: the "site_info" answer, asked once when the
// card is made and only for admins, and what the card's buttons do with the site's address.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/shell/site_info.h"

#include <optional>

#include <qcoro/qcorotask.h>

class SiteCardController : public Controller {
    Q_OBJECT
public:
    explicit SiteCardController(QObject* parent = nullptr);
    ~SiteCardController() override;

    // The answer once a usable one has arrived; a failed or non-object answer leaves none.
    Obs<std::optional<SiteInfo>> info{std::nullopt};

    // The address on the clipboard, and a note that it is there.
    void copyAddress();
    void shareAddress();
    QCoro::Task<> viewSite();
    QCoro::Task<> editSite();
    // Where "Edit site" leads; empty before the answer.
    QString editUrl() const;

protected:
    void onInit() override;

private:
    QCoro::Task<> load_();
};
