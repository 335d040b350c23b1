// The shop's free web site on the More page, for admins: published or not, new booking
// requests, its address, and actions to copy, share, view and edit it. Hidden until a usable
// answer has arrived.
#pragma once

#include "features/shell/site_info.h"

#include <QWidget>

#include <optional>

class SiteCard : public QWidget {
    Q_OBJECT
public:
    explicit SiteCard(QWidget* parent = nullptr);
    const std::optional<SiteInfo>& info() const { return info_; }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_(const SiteInfo& info);
    std::optional<SiteInfo> info_;
};
