// One saved link: a card with the host's icon (or its favicon) in a tinted square, the title, the
// host and the note, and a more button. A tap opens the link; a long press, a right click or the
// more button opens its menu.
#pragma once

#include "features/links/model/link_records.h"
#include "ui/kit/layout/app_card.h"

#include <QImage>
#include <QUrl>

#include <functional>

class CircleBtn;
class IconLabel;
class TextLine;

// The tinted square: the host's icon, or its favicon once loaded (the generic icon while it loads
// and when it cannot be had).
class HostBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSquare = 42;
    static constexpr int kRadius = 12;
    static constexpr int kIcon = 20;
    static constexpr int kFavicon = 24;

    explicit HostBadge(const QString& host, QWidget* parent = nullptr);

    const QUrl& faviconUrl() const { return favicon_; }
    bool showsFavicon() const { return !image_.isNull(); }
    IconLabel* iconLabel() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl favicon_;
    QImage image_;
    IconLabel* icon_ = nullptr;
};

class LinkTile : public AppCard {
    Q_OBJECT
public:
    LinkTile(const LinkItem& link, std::function<void()> onOpen, std::function<void()> onMenu,
             QWidget* parent = nullptr);

    int linkId() const { return id_; }
    HostBadge* badge() const { return badge_; }
    TextLine* titleLine() const { return title_; }
    TextLine* hostLine() const { return host_; }
    // Null without a note.
    TextLine* noteLine() const { return note_; }
    CircleBtn* moreButton() const { return more_; }

private:
    int id_;
    HostBadge* badge_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* host_ = nullptr;
    TextLine* note_ = nullptr;
    CircleBtn* more_ = nullptr;
};
