// The one photo of a repair ticket: set or replaced by a multipart upload, removed by a JSON request. Kept as a
// data URL in the stored ticket, so that repairs_detail's photo_url shows it without the back office serving
// files.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_images.h"
#include "testing/backoffice/demo_repairs.h"

void installRepairPhoto(DemoShop& shop)
{
    shop.post(QStringLiteral("repairs_photo"), QStringLiteral("repairs_edit"),
              [&shop](const HttpRequest& r, const DemoSession& s) {
                  if (DemoShop::intOf(r.body, "repair_id") <= 0)
                      return Envelope::fail(422, QStringLiteral("invalid_id"));
                  Json* stored = DemoRepairs::storedRef(shop, s.sCode, DemoShop::intOf(r.body, "repair_id"));
                  if (!stored)
                      return Envelope::fail(404, QStringLiteral("repair_not_found"));
                  if (!DemoRepairs::canEdit(shop, *stored, s))
                      return Envelope::fail(403, QStringLiteral("forbidden"));
                  if (DemoShop::intOf(r.body, "remove") == 1) {
                      (*stored)["photo_url"] = "";
                      return Envelope::ok(Json::object());
                  }
                  QString refusal;
                  const std::optional<std::string> url = demoUploadedPhoto(r, refusal);
                  if (!url)
                      return Envelope::fail(422, refusal);
                  (*stored)["photo_url"] = *url;
                  return Envelope::ok({{"photo_url", *url}});
              });
}
