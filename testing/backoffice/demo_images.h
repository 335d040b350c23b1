// Pictures sent to the demo shop: what it takes and how it keeps them.
#pragma once

#include "testing/backoffice/http_message.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// The largest picture an upload may carry.
constexpr qsizetype kDemoMaxPhotoBytes = 5 * 1024 * 1024;

// The image type by its first bytes ("image/jpeg", ...); a file name or a declared type proves nothing.
std::optional<QByteArray> demoImageType(const QByteArray& data);

// The picture of the multipart part `field` ("photo" unless told) as a data URL, so that an answer's photo_url shows it
// without the back office serving files; none, with `refusal` set to the error code, when there is
// no such part or it is no picture or too large.
std::optional<std::string> demoUploadedPhoto(const HttpRequest& request, QString& refusal,
                                             const QString& field = QStringLiteral("photo"));
