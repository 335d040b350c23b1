// Reads a QR code as a scanner would: the widget's own pixels on a white quiet zone, enlarged,
// decoded by zbarimg. Empty when nothing could be read.
#pragma once

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace page_test {

inline QString readQr(QWidget* code)
{
    const QImage shown = code->grab().toImage();
    QImage framed(shown.width() + 32, shown.height() + 32, QImage::Format_RGB32);
    framed.fill(Qt::white);
    {
        QPainter p(&framed);
        p.drawImage(16, 16, shown);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    if (!framed.scaled(framed.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation).save(file))
        return {};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbar.waitForFinished(20000))
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace page_test
