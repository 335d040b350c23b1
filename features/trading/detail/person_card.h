// The seller or the buyer of a device: a tinted icon, the title, the name (or "—"), the phone and
// the date, with a call button when there is a phone and a WhatsApp button when the phone gives
// WhatsApp digits under the store's calling code.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

class GlyphButton;
class TextLine;

class PersonCard : public QWidget {
    Q_OBJECT
public:
    PersonCard(const UiText& title, const QString& name, const QString& phone, const Json& date, TvIcon icon,
               QWidget* parent = nullptr);

    // The digits WhatsApp is opened with; empty when it is not offered.
    const QString& whatsappDigits() const { return digits_; }
    // The line under the name: the phone and the date, or the date alone.
    QString detailText() const;
    GlyphButton* callButton() const { return call_; }
    GlyphButton* whatsappButton() const { return whatsapp_; }

    // The store's calling code as the signed-in profile gives it; empty without one.
    static QString storeCallingCode();

private:
    QString phone_;
    Json date_;
    QString digits_;
    TextLine* detail_ = nullptr;
    GlyphButton* call_ = nullptr;
    GlyphButton* whatsapp_ = nullptr;
};
