// A link's menu, a sheet titled with the link's name: open and copy for everyone; pin or unpin,
// edit and delete when the link may be changed. A row closes the sheet with its action's name.
#pragma once

#include "features/links/model/link_records.h"

#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class TextLine;

class LinkMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kOpen = "open";
    static constexpr const char* kCopy = "copy";
    static constexpr const char* kPin = "pin";
    static constexpr const char* kEdit = "edit";
    static constexpr const char* kDelete = "delete";

    explicit LinkMenu(const LinkItem& link, QWidget* parent = nullptr);

    TextLine* titleLine() const { return title_; }
    // The rows' action names in their order.
    QStringList actions() const { return actions_; }

private:
    TextLine* title_ = nullptr;
    QStringList actions_;
};

// The chosen action's name, or none when the sheet was dismissed.
QCoro::Task<std::optional<QString>> showLinkMenu(LinkItem link);
