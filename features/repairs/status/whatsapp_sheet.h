// The ready-made WhatsApp messages of one ticket: the current status's, one per other offered
// status, the shop's quick templates, and an empty chat. A tap opens the message's link, a long
// press copies its text.
#pragma once

#include "core/utils/json.h"
#include "features/repairs/status/repair_status_flow.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class TextButton;
class TextLine;

class WaMessageRow : public QWidget {
    Q_OBJECT
public:
    WaMessageRow(WaMessage message, QWidget* parent = nullptr);

    const WaMessage& message() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WaMessage message_;
    TextLine* title_;
};

class WhatsAppSheet : public QWidget {
    Q_OBJECT
public:
    WhatsAppSheet(const Json& whatsapp, const QString& status, QWidget* parent = nullptr);

    const QList<WaMessageRow*>& rows() const { return rows_; }
    TextButton* emptyChat() const { return emptyChat_; }

    // As tall as the messages, so the sheet fits them until its own limit and scrolls beyond.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QWidget* body_;
    QList<WaMessageRow*> rows_;
    TextButton* emptyChat_;
};

// Nothing opens without a phone: the info toast "repair.no_phone" says why.
QCoro::Task<> showWhatsAppSheet(Json whatsapp, QString status);
