// Asks for the name of a catalogue item added from the intake form (a device, brand, model,
// fault type or accessory). Completes with the trimmed name, never blank, or none when the user
// cancels or dismisses the dialog.
#pragma once

#include "core/state/ui_text.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class OneFieldDialog;

// The longest name the field takes.
inline constexpr int kQuickNameMax = 100;

// The dialog's content, as `askQuickName` shows it.
OneFieldDialog* makeQuickNameDialog(const UiText& title, const QString& sub = {});

QCoro::Task<std::optional<QString>> askQuickName(UiText title, QString sub = {});
