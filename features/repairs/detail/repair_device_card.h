// The device and its fault: the problem in a box, then one row per detail the repair holds
// (fault type, serial, device password behind an eye button, the pattern drawing, accessories as
// pills, plate, VIN, mileage, notes). The password starts hidden on every card.
#pragma once

#include "core/utils/json.h"
#include "ui/kit/layout/app_card.h"
#include "ui/theme/tv_icon.h"

#include <QStringList>

class GlyphButton;
class QVBoxLayout;
class TextLine;

class RepairDeviceCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 110;
    static constexpr int kPatternSize = 84;
    static constexpr const char* kHidden = "••••••";

    explicit RepairDeviceCard(const Json& repair, QWidget* parent = nullptr);

    // The label keys of the rows shown, in order.
    QStringList rowKeys() const { return rowKeys_; }
    QString problemText() const;
    bool passShown() const { return showPass_; }
    QString passText() const;
    void setPassShown(bool shown);
    GlyphButton* eyeButton() const { return eye_; }

private:
    QWidget* buildProblem_(const Json& repair);
    void buildRows_(QVBoxLayout* column, const Json& repair);
    QWidget* buildPass_();
    void addRow_(QVBoxLayout* column, const char* key, QWidget* value, TvIcon icon);

    QStringList rowKeys_;
    TextLine* problem_ = nullptr;
    TextLine* pass_ = nullptr;
    QString password_;
    bool showPass_ = false;
    GlyphButton* eye_ = nullptr;
};
