// One message of the service on a card tinted in its level's colour (warning, success, else
// info): a megaphone, the title and the message, a link button when the message carries an
// address, and a close button that dismisses it on this computer.
#pragma once

#include "features/dashboard/model/dashboard_data.h"
#include "ui/theme/tv_color.h"

#include <QWidget>

#include <functional>

class TextLine;
class QAbstractButton;

class AnnouncementCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 18;

    // `onLink` is given the link's address.
    AnnouncementCard(const DashboardAnnouncement& announcement, std::function<void(const QString& url)> onLink,
                     std::function<void()> onClose, QWidget* parent = nullptr);

    const DashboardAnnouncement& announcement() const { return announcement_; }
    TextLine* titleLine() const { return title_; }
    TextLine* messageLine() const { return message_; }
    // Null without a link.
    QWidget* linkButton() const { return link_; }
    QAbstractButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardAnnouncement announcement_;
    TextLine* title_ = nullptr;
    TextLine* message_ = nullptr;
    QWidget* link_ = nullptr;
    QAbstractButton* close_ = nullptr;
};

// The colour of an announcement's level.
TvColor announcementColor(const QString& level);
