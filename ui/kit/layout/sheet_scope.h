// The marker over the shell's content navigator: a page below it knows it sits in the shell.
// It carries no data and never makes the views below it rebuild.
#pragma once

#include "ui/kit/layout/single_child_host.h"

class SheetScope : public SingleChildHost {
    Q_OBJECT
public:
    explicit SheetScope(QWidget* child = nullptr, QWidget* parent = nullptr);

    // Whether a SheetScope encloses `context`.
    static bool of(const QWidget* context);
};
