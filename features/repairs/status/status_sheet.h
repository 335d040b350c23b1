// A ticket's status change from any screen (the list's long press and chip, the detail's status
// card): the status sheet, then the delivery, close-out, approval or WhatsApp steps the change
// needs. The flow itself (requests, patch, notices) lives in repair_status_flow.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class ToggleSwitch;

// The service's reply when the status was changed; null when the ticket is read-only, the user
// stopped in a sheet or picked the current status, or the request failed.
QCoro::Task<Json> changeRepairStatus(Json repair);

// One status of the sheet: its tinted icon box, its name, and a check when it is the current one.
class StatusOption : public QWidget {
    Q_OBJECT
public:
    StatusOption(const QString& code, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
    bool selected_;
};

// The sheet's body: closes with the tapped code (the current one too).
class StatusSheet : public QWidget {
    Q_OBJECT
public:
    StatusSheet(const QString& current, const QString& clientName, QWidget* parent = nullptr);

    const QList<StatusOption*>& options() const { return options_; }
    ToggleSwitch* whatsappSwitch() const { return switch_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<StatusOption*> options_;
    ToggleSwitch* switch_;
    bool entered_ = false;
};

// The status sheet over the window; the picked code, none when dismissed.
QCoro::Task<std::optional<QString>> showStatusSheet(QString current, QString clientName);
