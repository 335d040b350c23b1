// The dialog that asks how WhatsApp chats open: in the installed application or in the web
// client, with a box to remember the answer on this computer.
#pragma once

#include "core/platform/launch.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QCheckBox;

class WhatsAppModeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 380;

    // `current` is the remembered mode, shown selected.
    explicit WhatsAppModeDialog(std::optional<QString> current, QWidget* parent = nullptr);

    // The chooser `Launch` is given: shows the dialog on the root navigator; none when dismissed.
    static QCoro::Task<std::optional<Launch::WhatsAppChoice>> choose(std::optional<QString> current);

    QAbstractButton* appChoice() const { return app_; }
    QAbstractButton* webChoice() const { return web_; }
    QCheckBox* rememberBox() const { return remember_; }

    QSize sizeHint() const override;

private:
    void answer_(const QString& mode);

    QAbstractButton* app_ = nullptr;
    QAbstractButton* web_ = nullptr;
    QCheckBox* remember_ = nullptr;
};
