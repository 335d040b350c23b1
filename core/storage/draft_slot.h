// A form's draft under a name fixed when the form is made, so that a later change of
// account (a sign-out before the form closes) cannot file the draft under another name.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <optional>

class DraftSlot {
public:
    explicit DraftSlot(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    std::optional<Json> read() const;
    // Whether the disk took the write (see AppStorage).
    bool save(const Json& values) const;
    bool remove() const;

private:
    QString name_;
};
