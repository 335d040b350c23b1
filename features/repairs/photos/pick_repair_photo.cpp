#include "features/repairs/photos/pick_repair_photo.h"

#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/state/notices.h"
#include "core/state/obs.h"
#include "core/state/translation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The image kinds offered, as far as this Qt build can read them.
QStringList readableExtensions()
{
    static const QStringList wanted{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("webp"), QStringLiteral("bmp"), QStringLiteral("gif"),
                                    QStringLiteral("heic")};
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList out;
    for (const QString& ext : wanted) {
        if (supported.contains(ext.toLatin1()))
            out.append(ext);
    }
    return out;
}

// `size` fitted into the square of `maxSide`, the shorter side rounded to the nearest pixel
// (QSize::scaled cuts it: 3000 x 2000 would give 1000 x 666).
QSize fitted(QSize size, int maxSide)
{
    const qreal f = qreal(maxSide) / qMax(size.width(), size.height());
    return QSize(qMax(1, qRound(size.width() * f)), qMax(1, qRound(size.height() * f)));
}

// The picture as it is meant to be seen (turned as its EXIF orientation says), fitted into
// the square of `maxSide`, never enlarged. Null when the file is no readable image.
QImage readReduced(const QString& path, int maxSide)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The bound is a square, so it fits the stored orientation as well as the shown one;
    // letting the decoder scale spares decoding a camera photo at full size.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > maxSide || stored.height() > maxSide))
        reader.setScaledSize(fitted(stored, maxSide));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(fitted(image.size(), maxSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: see-through parts turn white rather than black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        image = flat;
    }
    return image;
}

// The path of a new JPEG file holding `image`, or none when it cannot be written.
std::optional<QString> writeJpeg(const QImage& image, int quality)
{
    const QString dir = RepairPhoto::folder();
    if (!QDir().mkpath(dir))
        return std::nullopt;
    QTemporaryFile file(QDir(dir).filePath(QStringLiteral("photo_XXXXXX.jpg")));
    file.setAutoRemove(false);
    if (!file.open())
        return std::nullopt;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    const bool written = writer.write(image) && file.flush();
    file.close();
    if (!written) {
        file.remove();
        return std::nullopt;
    }
    return file.fileName();
}

} // namespace

QString RepairPhoto::folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("photos"));
}

QCoro::Task<std::optional<QString>> pickRepairPhoto(PhotoSize size)
{
    PluginRegistry* registry = PluginRegistry::instance();
    FileSelectorPlugin* picker = registry ? registry->find<FileSelectorPlugin>() : nullptr;
    if (!picker) {
        Notices::error(tx(QStringLiteral("err.generic")));
        co_return std::nullopt;
    }
    FileSelectorPlugin::Options options;
    options.title = tx(QStringLiteral("repair_photo.gallery"));
    options.initialDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    options.acceptedTypes = {{tx(QStringLiteral("prod.photos")), readableExtensions()}};
    const std::optional<QString> picked = picker->openFile(options);
    if (!picked || picked->isEmpty())
        co_return std::nullopt;

    const QImage image = readReduced(*picked, size.maxSide);
    if (image.isNull()) {
        Notices::error(tx(QStringLiteral("repair_photo.errors_invalid")));
        co_return std::nullopt;
    }
    const std::optional<QString> written = writeJpeg(image, size.quality);
    if (!written)
        Notices::error(tx(QStringLiteral("err.generic")));
    co_return written;
}

QCoro::Task<bool> pickAndSendPhoto(QObject* owner, Obs<bool>& busy, std::function<QCoro::Task<bool>(QString)> send,
                                   PhotoSize size)
{
    if (busy.get())
        co_return false;
    QPointer<QObject> self(owner);
    const std::optional<QString> file = co_await pickRepairPhoto(size);
    if (!file)
        co_return false;
    if (!self) {
        QFile::remove(*file);
        co_return false;
    }
    busy.set(true);
    const bool sent = co_await send(*file);
    // The picked copy was made for this upload alone.
    QFile::remove(*file);
    if (self)
        busy.set(false);
    co_return sent;
}
