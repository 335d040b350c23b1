// One figure of a report section as a tile: its label, the value in its tone, and the change
// against the period before in a pill, followed by the earlier value or, without one, the
// explanation. A tap shows the explanation for a while. The value is drawn smaller rather than
// cut when the tile is too narrow for it.
#pragma once

#include "features/reports/model/report_data.h"
#include "ui/kit/buttons/pressable.h"

#include <QFont>

class TextLine;

class ReportKpiTile : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHintMs = 5000;

    ReportKpiTile(const ReportKpi& kpi, const QString& currency, QWidget* parent = nullptr);

    TextLine* valueLine() const { return value_; }
    TextLine* deltaLine() const { return delta_; }
    TextLine* beforeLine() const { return before_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitValue_();

    TextLine* value_;
    QFont valueFont_;
    TextLine* delta_ = nullptr;
    TextLine* before_;
};
