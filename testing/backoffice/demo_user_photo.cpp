// Profile photos: an account's own, or, with the "users" right, a staff member's. A photo is kept as a
// data URL, so that the profile's photo_url shows it without the back office serving files.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_images.h"
#include "testing/backoffice/demo_shop.h"

#include <optional>

void installUserPhoto(DemoShop& shop)
{
    // No right is asked for at registration, because everyone may change their own photo; the
    // "users" right is tested below, only for someone else's.
    shop.post(QStringLiteral("users_photo"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        int target = s.userId;
        if (r.body.is_object() && r.body.contains("user_id")) {
            target = DemoShop::intOf(r.body, "user_id");
            if (target <= 0)
                return Envelope::fail(422, QStringLiteral("invalid_id"));
            if (target != s.userId) {
                // Only a stored true lets the request through; a missing right reads as null and
                // is refused. This comes before the lookup, so the answer is 403 whether or not
                // the id exists.
                if (shop.authAnswer(s)["permissions"].value("users", Json()) != true)
                    return Envelope::fail(403, QStringLiteral("forbidden"));
                const Json staff = shop.user(target);
                if (staff.is_null() || shop.storeOf(staff) != shop.storeOf(s))
                    return Envelope::fail(404, QStringLiteral("not_found"));
            }
        }

        QString refusal;
        const std::optional<std::string> photo = demoUploadedPhoto(r, refusal);
        if (!photo)
            return Envelope::fail(422, refusal);
        const std::string& url = *photo;
        // Reached only with an accepted photo, so a refused upload keeps the old one.
        for (Json& u : shop.data()["users"]) {
            if (DemoShop::intOf(u, "id") == target)
                u["photo_url"] = url;
        }
        return Envelope::ok({{"photo_url", url}});
    });
}

// The image type by its first bytes: a file name or a declared type proves nothing.
std::optional<QByteArray> demoImageType(const QByteArray& data)
{
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArray("image/jpeg");
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArray("image/png");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArray("image/gif");
    // RIFF also holds other formats, such as WAV, so the name at bytes 8 to 11 is needed to tell
    // WebP. Bytes 4 to 7 are the size and are skipped.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QByteArray("image/webp");
    return std::nullopt;
}

std::optional<std::string> demoUploadedPhoto(const HttpRequest& request, QString& refusal, const QString& field)
{
    const UploadedFile* photo = nullptr;
    // If several files carry the field name, the last one is used.
    for (const UploadedFile& f : request.files) {
        if (f.field == field)
            photo = &f;
    }
    if (!photo || photo->data.isEmpty()) {
        refusal = QStringLiteral("no_file");
        return std::nullopt;
    }
    // The type comes from the content alone. A photo of exactly kDemoMaxPhotoBytes is still
    // accepted.
    const std::optional<QByteArray> type = demoImageType(photo->data);
    if (!type || photo->data.size() > kDemoMaxPhotoBytes) {
        refusal = QStringLiteral("invalid_input");
        return std::nullopt;
    }
    // Base64 turns 3 bytes into 4 characters, so a photo of 300,000 bytes is kept as 400,000
    // characters plus the prefix.
    return ("data:" + *type + ";base64," + photo->data.toBase64()).toStdString();
}
