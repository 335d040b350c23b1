// The signed-in shell's state: the current section, moving between sections, and what a back
// request does. Account-scoped: a new sign-in starts with a new controller at "/dashboard".
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

class ShellController : public Controller {
    Q_OBJECT
public:
    static constexpr const char* kHome = "/dashboard";

    explicit ShellController(QObject* parent = nullptr);
    ~ShellController() override;

    Obs<QString> section{QString::fromLatin1(kHome)};

    // Shows a section as the only page of the content navigator. The current section again,
    // without arguments and with nothing above its page, changes nothing.
    void go(const QString& route, std::optional<Json> args = std::nullopt);
    // True when the shell dealt with the request; false means the application may be left.
    bool handleBack();

protected:
    void onReady() override;
};
