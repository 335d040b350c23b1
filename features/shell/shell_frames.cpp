#include "features/shell/shell_frames.h"

#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/version.h"
#include "features/common/common.h"
#include "features/notifications/notifications.h"
#include "features/repairs/repairs.h"
#include "features/scan/scan.h"
#include "features/settings/settings.h"
#include "features/shell/nav_items.h"
#include "features/shell/profile_card.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_routes.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/i18n/start_end_margins.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/popup_corners.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/app_logo.h"
#include "ui/kit/views/network_image.h"
#include "ui/kit/views/notification_bell.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"
#include "ui/theme/theme_service.h"
#include "ui/theme/tv_icon.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

constexpr const char* kVersion = "v" TOLVAREN_VERSION_TEXT;

// The outline of a panel in `r`: all corners rounded, or only the top ones. `closed` false
// leaves the square bottom open, for a ring that should not run along it.
QPainterPath panelOutline(const QRectF& r, qreal radius, bool squareBottom, bool closed = true)
{
    QPainterPath path;
    if (!squareBottom) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // One outline: a mask made of two overlapping shapes would lose their union.
    const qreal d = 2.0 * radius;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.bottomRight());
    if (closed)
        path.closeSubpath();
    return path;
}

// The content panel: the page colour with rounded corners, its content clipped to them. A mask
// is the only clip that holds for child widgets, and it is aliased: it stays one pixel inside the
// outline, and the backdrop under the panel paints the smooth edge, the ring and the shadow.
class Sheet : public QWidget {
public:
    Sheet(QWidget* content, int radius, bool squareBottom) : radius_(radius), squareBottom_(squareBottom)
    {
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(content);
        content->show();
    }
    int radius() const { return radius_; }
    bool squareBottom() const { return squareBottom_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(AppColors::page));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The mask takes whole pixels: along the corners it keeps a little further in than along
        // the sides, so that no pixel of the ring or of the smooth edge lies under it.
        const QRectF inner = QRectF(rect()).adjusted(1, 1, -1, squareBottom_ ? 0 : -1);
        setMask(QRegion(panelOutline(inner, radius_ + 1, squareBottom_).toFillPolygon().toPolygon()));
    }

private:
    int radius_;
    bool squareBottom_;
};

QList<BoxShadow> sheetShadow()
{
    return {BoxShadow{QColor(0, 0, 0, ThemeService::isDark() ? 110 : 70), QPointF(0, 12), 34, 0}};
}

// Under the content panel: its soft drop shadow, then its antialiased edge and faint light ring.
class SheetBackdrop : public ShadowCaster {
public:
    explicit SheetBackdrop(Sheet* sheet) : ShadowCaster(sheet, &sheetShadow, sheet->radius()), sheet_(sheet) {}

protected:
    // The panel's fill is opaque: its shadow only shows in the ring around it.
    QRegion coveredArea() const override
    {
        return sheet_ ? ShadowPainter::solidPart(sheetRect_(), sheet_->radius()) : QRegion();
    }

    void paintEvent(QPaintEvent* event) override
    {
        ShadowCaster::paintEvent(event);
        if (!sheet_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(sheetRect_().topLeft());
        const QRectF r = QRectF(sheet_->rect());
        const bool square = sheet_->squareBottom();
        p.fillPath(panelOutline(r, sheet_->radius(), square), QColor(AppColors::page));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(panelOutline(r.adjusted(0.5, 0.5, -0.5, square ? 0 : -0.5), sheet_->radius() - 0.5, square, false));
    }

private:
    QRect sheetRect_() const
    {
        return QRect(sheet_->mapTo(parentWidget(), QPoint(0, 0)) - geometry().topLeft(), sheet_->size());
    }

    QPointer<Sheet> sheet_;
};

// A 1-pixel line along the bottom (the wide header) or the end side (the sidebar) of a part of
// the dark frame; the part's layout keeps that pixel free.
class EdgeLined : public QWidget {
public:
    enum class Edge {
        Bottom,
        End
    };
    explicit EdgeLined(Edge edge) : edge_(edge) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor line(AppColors::white12);
        if (edge_ == Edge::Bottom)
            p.fillRect(QRect(0, height() - 1, width(), 1), line);
        else
            p.fillRect(QRect(layoutDirection() == Qt::RightToLeft ? 0 : width() - 1, 0, 1, height()), line);
    }

private:
    Edge edge_;
};

// An icon of the icon font on a filled circle, with an optional white ring.
class IconDisc : public IconLabel {
public:
    using Fill = std::function<QBrush(const QRectF&)>;
    IconDisc(TvIcon icon, int iconSize, TvColor color, int diameter, Fill fill, qreal ring = 0)
        : IconLabel(icon, iconSize, color), fill_(std::move(fill)), ring_(ring)
    {
        setFixedSize(diameter, diameter);
    }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal inset = ring_ > 0 ? ring_ / 2.0 : 0.0;
            const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
            p.setPen(ring_ > 0 ? QPen(Qt::white, ring_) : QPen(Qt::NoPen));
            p.setBrush(fill_(r));
            p.drawEllipse(r);
        }
        IconLabel::paintEvent(event);
    }

private:
    Fill fill_;
    qreal ring_;
};

// The store's logo (or the app logo), its name and, in the wide header, the role pill; all of it
// follows the profile.
class StoreBadge : public QWidget {
public:
    explicit StoreBadge(bool compact)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        const int d = compact ? 36 : 40;
        logo_ = new QWidget;
        logo_->setFixedSize(d, d);
        auto* inner = new QVBoxLayout(logo_);
        inner->setContentsMargins(3, 3, 3, 3);
        appLogo_ = new AppLogo(34, false, true, QColor(AppColors::primary));
        inner->addWidget(appLogo_, 0, Qt::AlignCenter);
        logo_->installEventFilter(this);
        row->addWidget(logo_);
        name_ = new TextLine(QString(), AppTextStyles::font(compact ? TextRole::tileTitle : TextRole::heading),
                             AppColors::white);
        name_->setObjectName(QStringLiteral("storeName"));
        name_->setMaximumWidth(compact ? 150 : 260);
        row->addWidget(name_);
        if (!compact) {
            pill_ = new QLabel;
            pill_->setObjectName(QStringLiteral("rolePill"));
            pill_->setFont(AppTextStyles::font(TextRole::footnote, QFont::DemiBold));
            QPalette p = pill_->palette();
            p.setColor(QPalette::WindowText, QColor(AppColors::lime));
            pill_->setPalette(p);
            pill_->setContentsMargins(10, 3, 10, 3);
            pill_->setStyleSheet(
                QStringLiteral("QLabel#rolePill{background:rgba(212,244,121,30);border-radius:11px;}"));
            pill_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row->addWidget(pill_, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        sync_();
        if (SessionService* s = SessionService::I())
            profileSub_ = s->profile.listen([this](const Json&) { sync_(); });
        onLanguageChange(this, [this] { showRole_(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == logo_ && event->type() == QEvent::Paint) {
            QPainter p(logo_);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(logo_->rect()).adjusted(1, 1, -1, -1);
            p.setBrush(Qt::white);
            p.setPen(QPen(QColor(AppColors::white12), 2));
            p.drawEllipse(r);
            if (!image_.isNull()) {
                QPainterPath clip;
                clip.addEllipse(r.adjusted(2, 2, -2, -2));
                p.setClipPath(clip);
                const QSize fit = image_.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
                QRect target(QPoint(), fit);
                target.moveCenter(r.center().toPoint());
                p.drawImage(target, image_);
            }
            return false;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void sync_()
    {
        SessionService* s = SessionService::I();
        name_->setText(s ? s->storeName() : QString());
        showRole_();
        const std::optional<QString> url = s ? s->logoUrl() : std::nullopt;
        const QString wanted = url.value_or(QString());
        if (wanted == logoUrl_)
            return;
        // The app logo stands in until the new picture arrives, and stays when it cannot be had.
        logoUrl_ = wanted;
        image_ = QImage();
        appLogo_->show();
        logo_->update();
        if (wanted.isEmpty())
            return;
        NetworkImage::instance().load(QUrl(wanted), this, [this, wanted](const QImage& image) {
            // A picture for a logo that has been replaced meanwhile is not shown.
            if (wanted != logoUrl_ || image.isNull())
                return;
            image_ = image;
            appLogo_->hide();
            logo_->update();
        });
    }

    void showRole_()
    {
        SessionService* s = SessionService::I();
        if (pill_)
            pill_->setText(tx(QStringLiteral("role.") + (s ? s->role() : QString())));
    }

    QWidget* logo_ = nullptr;
    AppLogo* appLogo_ = nullptr;
    TextLine* name_ = nullptr;
    QLabel* pill_ = nullptr;
    QString logoUrl_;
    QImage image_;
    Subscription profileSub_;
};

constexpr int kLookMs = 280;

// A sidebar or bottom bar entry whose active look (and hover look) eases in and out.
class NavEntry : public QWidget {
public:
    NavEntry(const QString& route, bool active)
        : active_(new KitTween(kLookMs, KitTween::emphasized(), this)),
          hover_(new KitTween(kLookMs, KitTween::emphasized(), this))
    {
        setObjectName(route);
        active_->jumpTo(active ? 1 : 0);
        setProperty("active", active);
        connect(active_, &KitTween::changed, this, qOverload<>(&QWidget::update));
        connect(hover_, &KitTween::changed, this, qOverload<>(&QWidget::update));
        setCursor(Qt::PointingHandCursor);
    }
    void setActive(bool active)
    {
        setProperty("active", active);
        if (parentWidget())
            parentWidget()->setProperty("active", active);
        active_->animateTo(active ? 1 : 0);
    }
    bool isActive() const { return active_->target() == 1; }
    bool hovered() const { return hover_->target() == 1; }

protected:
    void enterEvent(QEnterEvent*) override { hover_->animateTo(1); }
    void leaveEvent(QEvent*) override { hover_->animateTo(0); }
    qreal activeness() const { return active_->value(); }
    qreal hoverness() const { return hover_->value() * (1 - active_->value()); }

private:
    KitTween* active_;
    KitTween* hover_;
};

// One sidebar entry: a pill that is lime while active and faintly lit under the pointer.
class SideItem : public NavEntry {
public:
    SideItem(const NavItem& item, bool active) : NavEntry(item.route, active), item_(item)
    {
        setFixedHeight(46);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const qreal a = activeness();
        const qreal h = hoverness();
        if (h > 0) {
            p.setBrush(QColor(255, 255, 255, qRound(18 * h)));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(r, 23, 23);
        }
        if (a > 0) {
            p.save();
            p.setOpacity(a);
            // The glow: a soft lime halo under the pill.
            for (int i = 3; i >= 1; --i) {
                QColor glow = QColor(AppColors::lime);
                glow.setAlpha(14);
                p.setBrush(glow);
                p.setPen(Qt::NoPen);
                p.drawRoundedRect(r.adjusted(-i, -i + 1, i, i + 1), 23 + i, 23 + i);
            }
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor(AppColors::lime));
            g.setColorAt(1, QColor(AppColors::limeDeep));
            p.setBrush(g);
            p.drawRoundedRect(r, 23, 23);
            p.restore();
        }
        const QColor fg =
            mixColor(mixColor(QColor(AppColors::onDarkFaint), Qt::white, h), QColor(AppColors::darkFixed), a);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, QSize(20, 20),
                                                   rect().adjusted(16, 0, -16, 0));
        item_.icon().paint(p, iconRect, 20, fg, layoutDirection());
        p.setPen(fg);
        p.setFont(AppTextStyles::font(TextRole::rowTitle, a >= 0.5 ? QFont::Bold : QFont::Medium));
        const QRect text = rtl ? QRect(16, 0, iconRect.left() - 12 - 16, height())
                               : QRect(iconRect.right() + 13, 0, width() - iconRect.right() - 13 - 16, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
                   p.fontMetrics().elidedText(tx(item_.labelKey), Qt::ElideRight, text.width()));
    }

private:
    NavItem item_;
};

// One bottom bar entry: the icon in a pill that widens and tints while active, the label under it.
class BarItem : public NavEntry {
public:
    BarItem(const QString& route, TvIcon icon, UiText text, bool active)
        : NavEntry(route, active), icon_(icon), text_(std::move(text))
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal a = activeness();
        const qreal pad = 10 + 6 * a;
        QRectF pill(0, 0, 22 + 2 * pad, 30);
        pill.moveCenter(QPointF(width() / 2.0, 8 + 15));
        if (a > 0) {
            p.setPen(Qt::NoPen);
            QColor tint = QColor(AppColors::primary);
            tint.setAlpha(qRound(30 * a));
            p.setBrush(tint);
            p.drawRoundedRect(pill, 15, 15);
        }
        const QColor fg = mixColor(QColor(AppColors::muted), QColor(AppColors::primary), a);
        const QPoint c = pill.center().toPoint();
        icon_.paint(p, QRect(c.x() - 11, c.y() - 11, 22, 22), 22, fg, layoutDirection());
        p.setPen(fg);
        p.setFont(AppTextStyles::font(TextRole::caption, a >= 0.5 ? QFont::Bold : QFont::Medium));
        const QRect text(2, qRound(pill.bottom()) + 3, width() - 4, 16);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                   p.fontMetrics().elidedText(text_.text(), Qt::ElideRight, text.width()));
    }

private:
    TvIcon icon_;
    UiText text_;
};

// What an entry is built from: a new language or another section list rebuilds the entries.
QString entryKey(const NavItem& item)
{
    return item.route + QLatin1Char('=') + tx(item.labelKey);
}

std::function<void()> goTo(ShellController* controller, const QString& route)
{
    return [ctl = QPointer<ShellController>(controller), route] {
        if (ctl)
            ctl->go(route);
    };
}

QWidget* pressable(QWidget* face, std::function<void()> tap, bool haptic)
{
    auto* press = new Pressable(face);
    press->setHaptic(haptic);
    press->setOnTap(std::move(tap));
    press->setObjectName(face->objectName());
    press->setProperty("active", face->property("active"));
    return press;
}

// One entry of the user menu. The menu itself follows the pointer and the keys over its entries
// and triggers them, so the row takes no input; it only lights up while it is the menu's
// current entry and can be chosen.
class MenuRow : public QWidget {
public:
    MenuRow(QMenu* menu, QAction* action, TvIcon icon, const UiText& text, bool bold, TvColor color)
        : menu_(menu), action_(action)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(48);
        setMinimumWidth(200);
        auto* row = new QHBoxLayout(this);
        setStartEndMargins(row, 14, 0, 16, 0);
        row->setSpacing(12);
        if (!icon.isNull())
            row->addWidget(new IconLabel(icon, 20, color));
        auto* line =
            new TextLine(text, AppTextStyles::font(TextRole::message, bold ? QFont::Bold : QFont::Medium), color);
        line->setMaximumWidth(240);
        row->addWidget(line, 1);
        connect(menu, &QMenu::hovered, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!action_->isEnabled() || menu_->activeAction() != action_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::tint));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QMenu* menu_;
    QAction* action_;
};

// The user menu's popup: a card with corners of 16 (the window is see-through around them).
class UserMenuPopup : public QMenu {
public:
    UserMenuPopup()
    {
        setObjectName(QStringLiteral("userMenuPopup"));
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        // The application's menu rule would add its own border and square window.
        setStyleSheet(QStringLiteral("QMenu{background:transparent;border:none;padding:6px;}"));
        PopupCorners::keepRound(this, 16);
    }

    QAction* addRow(const QString& name, TvIcon icon, const UiText& text, bool bold, TvColor color)
    {
        auto* action = new QWidgetAction(this);
        action->setObjectName(name);
        action->setText(text.text());
        action->setDefaultWidget(new MenuRow(this, action, icon, text, bold, color));
        addAction(action);
        return action;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(AppColors::border), 1));
        p.setBrush(QColor(AppColors::card));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// Opens the user menu 48 pixels below `face`, aligned to its end side. The menu is not modal and
// not a child of the face: the shell can go while it is open (a sign-out elsewhere, a restart, a
// branch switch), and the menu then closes with it; its entries hold only guarded pointers.
void openUserMenu(QWidget* face, const QPointer<ShellController>& ctl, const QString& name)
{
    auto* menu = new UserMenuPopup;
    menu->setLayoutDirection(face->layoutDirection());
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QObject::connect(face, &QObject::destroyed, menu, [menu] {
        menu->hide();
        menu->deleteLater();
    });

    menu->addRow(QStringLiteral("name"), TvIcon(), name, true, AppColors::ink)->setEnabled(false);
    QAction* settings =
        menu->addRow(QStringLiteral("settings"), AppIcons::gear, TextKey("nav.settings"), false, AppColors::ink);
    QObject::connect(settings, &QAction::triggered, menu, goTo(ctl, QString::fromLatin1(SettingsRoutes::kSettings)));
    QAction* logout =
        menu->addRow(QStringLiteral("logout"), AppIcons::signOut, TextKey("auth.logout"), false, AppColors::danger);
    // No confirmation; while acting as a staff account this returns to the owner's account.
    QObject::connect(logout, &QAction::triggered, menu, [] {
        if (SessionService* session = SessionService::I())
            detached(session->logout());
    });

    const QSize size = menu->sizeHint();
    const QRect at(face->mapToGlobal(QPoint(0, 0)), face->size());
    const int x = face->layoutDirection() == Qt::RightToLeft ? at.left() : at.right() + 1 - size.width();
    menu->popup(QPoint(x, at.top() + 48));
}

// The round glass buttons of the header and the top bar.
CircleBtn* glassButton(TvIcon icon, const char* name, const UiText& tooltip, std::function<void()> onTap = {})
{
    auto* button = new CircleBtn(icon, std::move(onTap));
    button->setObjectName(QLatin1String(name));
    button->setSize(38);
    button->setGlass(true);
    button->setTooltip(tooltip);
    return button;
}

QWidget* notificationBell()
{
    auto* bell = new NotificationBell(true, 38);
    bell->setOnTap([] { detached(AppNav::to(QString::fromLatin1(NotificationsRoutes::kNotifications))); });
    return bell;
}

// The content panel inside its padding, in start and end terms; its backdrop is made by the caller
// once the host sits in the frame, so that the shadow is not cut at the host.
QWidget* contentPanel(QWidget* content, const QMargins& startTopEndBottom, bool squareBottom, Sheet** sheet)
{
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("contentPanel"));
    auto* pad = new QVBoxLayout(host);
    const QMargins& m = startTopEndBottom;
    setStartEndMargins(pad, m.left(), m.top(), m.right(), m.bottom());
    *sheet = new Sheet(content, 26, squareBottom);
    pad->addWidget(*sheet);
    return host;
}

// The header's user menu: the signed-in user's name, settings, sign-out.
QWidget* userMenu(ShellController* controller)
{
    SessionService* s = SessionService::I();
    const QString name = s ? ProfileCard::from(s->profile.get()).name : QString();
    CircleBtn* face = glassButton(AppIcons::user, "userMenu", name);
    QPointer<ShellController> ctl(controller);
    // The handler lives in the face, so the face is there whenever it runs.
    face->setOnTap([face, ctl, name] { openUserMenu(face, ctl, name); });
    return face;
}

// The appearance button of the header.
QWidget* motionButton()
{
    CircleBtn* button = glassButton(themeIcon(AppStorage::themeMode()), "appearanceButton", TextKey("ui_theme.title"),
                                    [] { detached(showThemeSheet()); });
    QObject::connect(&ThemeService::I(), &ThemeService::modeChanged, button,
                     [button](const QString& mode) { button->setIcon(themeIcon(mode)); });
    return button;
}

QWidget* supportCard()
{
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new IconDisc(AppIcons::headset, 18, AppColors::primary, 34,
                                [](const QRectF&) { return QBrush(QColor(AppColors::tint)); }));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Two lines rather than a word cut in the middle ("Support rund um …").
    auto* title = new TextLine(TextKey("support.title"), AppTextStyles::font(TextRole::smallTitle), AppColors::ink);
    title->setMaxLines(2);
    texts->addWidget(title);
    auto* text = new TextLine(TextKey("support.text"), AppTextStyles::font(TextRole::footnote), AppColors::muted);
    text->setObjectName(QStringLiteral("supportText"));
    text->setMaxLines(2);
    texts->addWidget(text);
    top->addLayout(texts, 1);
    col->addLayout(top);
    auto* cta = new AppButton(TextKey("support.cta"), [] { detached(contactSupport()); });
    cta->setKind(BtnKind::lime);
    cta->setSmall(true);
    cta->setExpand(true);
    cta->setIcon(AppIcons::whatsappLogo);
    col->addWidget(cta);
    auto* card = new AppCard(body);
    card->setPadding(12);
    card->setObjectName(QStringLiteral("supportCard"));
    return card;
}

// The floating bar's card: it starts kTop below the top of the bar's space, which the centre
// button rises into.
class BarCard : public QWidget {
public:
    static constexpr int kTop = 8;
    static constexpr int kRadius = 24;
    using QWidget::QWidget;

    static QRectF card(const QRect& rect) { return QRectF(rect).adjusted(0, kTop, 0, 0); }
    static QList<BoxShadow> shadow()
    {
        if (ThemeService::isDark())
            return {BoxShadow{QColor(0, 0, 0, 110), QPointF(0, 10), 26, 0}};
        return {BoxShadow{QColor::fromRgba(0x24102820), QPointF(0, 10), 26, 0}};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(AppColors::border), 1));
        p.setBrush(QColor(AppColors::card));
        p.drawRoundedRect(card(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

// The centre button of the phone frame, with a glow that shrinks along with it when pressed.
class CentreButton : public Pressable {
public:
    CentreButton(QWidget* face, QWidget* parent) : Pressable(face, parent)
    {
        glow_ = new ShadowCaster(
            this, [] { return AppShadows::glow(AppColors::primary); }, 29);
        glow_->setBox([this] { return QRectF(rect()).adjusted(2, 2, -2, -2); });
    }

protected:
    void scaleChanged(qreal scale) override
    {
        Pressable::scaleChanged(scale);
        if (glow_)
            glow_->setScale(scale);
    }

private:
    QPointer<ShadowCaster> glow_;
};

} // namespace

qreal sidebarWidth(int windowWidth)
{
    return std::clamp(windowWidth * 0.1667, 236.0, 290.0);
}

ShellFrame::ShellFrame(ShellController* controller, QWidget* content, QWidget* parent)
    : QWidget(parent), controller_(controller), content_(content)
{}

ShellFrame::~ShellFrame() = default;

void ShellFrame::follow_()
{
    sync_();
    if (controller_)
        sectionSub_ = std::make_unique<Subscription>(controller_->section.listen([this](const QString&) { sync_(); }));
    if (SessionService* s = SessionService::I())
        profileSub_ = std::make_unique<Subscription>(s->profile.listen([this](const Json&) { sync_(); }));
}

void ShellFrame::sync_()
{
    SessionService* s = SessionService::I();
    if (!s || !controller_)
        return;
    syncEntries_(*s, controller_->section.get());
}

void ShellFrame::showEntries_(QBoxLayout* layout, const QStringList& key,
                              const std::function<bool(const QString&)>& isActive, const std::function<void()>& build)
{
    if (key == shownKey_) {
        for (const QPointer<QWidget>& entry : std::as_const(entries_))
            if (entry)
                static_cast<NavEntry*>(entry.data())->setActive(isActive(entry->objectName()));
        return;
    }
    shownKey_ = key;
    entries_.clear();
    clearLayout(layout);
    build();
}

QWidget* ShellFrame::entry_(QWidget* entry, bool haptic)
{
    entries_ << entry;
    return pressable(entry, goTo(controller_, entry->objectName()), haptic);
}

void ShellFrame::release(QWidget* newParent)
{
    if (content_)
        content_->setParent(newParent);
}

// ---- wide

WideFrame::WideFrame(ShellController* controller, QWidget* content, QWidget* parent)
    : ShellFrame(controller, content, parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    header_ = new EdgeLined(EdgeLined::Edge::Bottom);
    header_->setObjectName(QStringLiteral("wideHeader"));
    header_->setFixedHeight(64);
    auto* head = new QHBoxLayout(header_);
    head->setContentsMargins(22, 0, 22, 1);
    head->setSpacing(10);
    head->addWidget(new StoreBadge(false), 1);
    head->addWidget(notificationBell());
    head->addWidget(new LanguagePill);
    head->addWidget(motionButton());
    head->addWidget(userMenu(controller));
    col->addWidget(header_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new EdgeLined(EdgeLined::Edge::End);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    auto* side = new QVBoxLayout(sidebar_);
    // The line along the end side keeps its pixel.
    setStartEndMargins(side, 0, 0, 1, 0);
    side->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The application style sheet gives scroll areas a light fill; the sidebar is dark.
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,46); border-radius: 3px; min-height: 28px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    items_ = new QWidget;
    items_->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(items_);
    list->setContentsMargins(14, 22, 14, 12);
    list->setSpacing(6);
    scroll->setWidget(items_);
    side->addWidget(scroll, 1);
    scroll_ = scroll;
    // The range grows as the entries are laid out; a kept place applies once it fits.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (pendingScroll_ < 0)
            return;
        scroll_->verticalScrollBar()->setValue(std::min(pendingScroll_, max));
        if (max >= pendingScroll_)
            pendingScroll_ = -1;
    });
    // The user's own scrolling ends the wait for the kept place.
    connect(scroll->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { pendingScroll_ = -1; });
    auto* support = new QWidget;
    auto* supportPad = new QVBoxLayout(support);
    supportPad->setContentsMargins(14, 0, 14, 10);
    supportPad->addWidget(supportCard());
    side->addWidget(support);
    auto* version =
        new TextLine(QString::fromLatin1(kVersion), AppTextStyles::font(TextRole::footnote), AppColors::onDarkFaint);
    version->setAlignment(Qt::AlignHCenter);
    side->addWidget(version);
    side->addSpacing(14);
    row->addWidget(sidebar_);

    Sheet* sheet = nullptr;
    // Start 4, top 8, end 18, bottom 22.
    row->addWidget(contentPanel(content, QMargins(4, 8, 18, 22), false, &sheet), 1);
    col->addLayout(row, 1);
    new SheetBackdrop(sheet);

    follow_();
    fitSidebar_();
}

void WideFrame::syncEntries_(const SessionService& session, const QString& current)
{
    const QList<NavItem> items = visibleNav(session);
    QStringList key;
    for (const NavItem& item : items)
        key << entryKey(item);
    auto* list = static_cast<QVBoxLayout*>(items_->layout());
    showEntries_(
        list, key, [&](const QString& route) { return route == current; },
        [&] {
            for (const NavItem& item : items)
                list->addWidget(entry_(new SideItem(item, current == item.route), false));
            list->addStretch(1);
        });
}

int WideFrame::sidebarScroll() const
{
    return pendingScroll_ >= 0 ? pendingScroll_ : scroll_->verticalScrollBar()->value();
}

void WideFrame::keepSidebarScroll(int y)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    bar->setValue(y);
    pendingScroll_ = bar->value() == y ? -1 : y;
}

void WideFrame::fitSidebar_()
{
    sidebar_->setFixedWidth(qRound(sidebarWidth(window()->width())));
}

void WideFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSidebar_();
}

// ---- phone

PhoneFrame::PhoneFrame(ShellController* controller, QWidget* content, QWidget* parent)
    : ShellFrame(controller, content, parent)
{
    column_ = new QWidget(this);
    auto* col = new QVBoxLayout(column_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("phoneTopBar"));
    top->setFixedHeight(60);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(14, 0, 14, 0);
    topRow->setSpacing(8);
    topRow->addWidget(new StoreBadge(true), 1);
    topRow->addWidget(glassButton(AppIcons::qrCode, "scanButton", TextKey("scan.title"),
                                  [] { detached(AppNav::full(QString::fromLatin1(ScanRoutes::kScan))); }));
    topRow->addWidget(notificationBell());
    topRow->addWidget(new LanguagePill);
    col->addWidget(top);
    Sheet* sheet = nullptr;
    col->addWidget(contentPanel(content, QMargins(6, 0, 6, 0), true, &sheet), 1);
    new SheetBackdrop(sheet);

    bar_ = new BarCard(this);
    bar_->setObjectName(QStringLiteral("bottomBar"));
    auto* barShadow = new ShadowCaster(bar_, &BarCard::shadow, BarCard::kRadius);
    barShadow->setBox([bar = bar_] { return BarCard::card(bar->rect()); });
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(6, BarCard::kTop, 6, 0);
    barRow->setSpacing(0);
    follow_();
}

void PhoneFrame::syncEntries_(const SessionService& session, const QString& current)
{
    const QList<NavItem> bar = barSections(session);
    const bool adds = session.can(QStringLiteral("repairs_add"));
    bool onBar = false;
    QStringList key{adds ? QStringLiteral("+") : QStringLiteral("scan")};
    for (const NavItem& item : bar) {
        onBar = onBar || current == item.route;
        key << entryKey(item);
    }
    const auto activeFor = [&](const QString& route) {
        return route == QLatin1String(ShellRoutes::kMore) ? !onBar : current == route;
    };
    auto* row = static_cast<QHBoxLayout*>(bar_->layout());
    showEntries_(row, key, activeFor, [&] {
        const auto add = [&](const QString& route, TvIcon icon, const UiText& text) {
            row->addWidget(entry_(new BarItem(route, icon, text, activeFor(route)), true), 1);
        };
        for (int i = 0; i < bar.size(); ++i) {
            const NavItem& item = bar.at(i);
            add(item.route, item.icon(), TextKey(item.labelKey));
            if (i == 1)
                row->addSpacing(76);
        }
        add(QString::fromLatin1(ShellRoutes::kMore), AppIcons::squaresFour, TextKey("nav.more"));
        showCentre_(adds);
    });
}

// The centre button: the intake form for those who may add repairs, else the code scan.
void PhoneFrame::showCentre_(bool adds)
{
    if (centre_) {
        centre_->deleteLater();
        centre_ = nullptr;
    }
    auto* face = new IconDisc(
        adds ? AppIcons::plusBold : AppIcons::qrCode, 26, AppColors::lime, 62,
        [](const QRectF& r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor(AppColors::primary));
            g.setColorAt(1, QColor(AppColors::dark));
            return QBrush(g);
        },
        4);
    face->setObjectName(QStringLiteral("centreFace"));
    const QString target = QString::fromLatin1(adds ? RepairsRoutes::kAdd : ScanRoutes::kScan);
    auto* centre = new CentreButton(face, this);
    centre->setHaptic(true);
    centre->setOnTap([target] { detached(AppNav::full(target)); });
    centre->setObjectName(QStringLiteral("centreButton"));
    centre->setProperty("target", target);
    centre_ = centre;
    centre_->show();
    place_();
}

void PhoneFrame::place_()
{
    column_->setGeometry(rect());
    const QRect barRect(12, height() - 10 - 74, width() - 24, 74);
    bar_->setGeometry(barRect);
    bar_->raise();
    if (centre_) {
        // Centred over the gap (the middle of the bar), rising 10 above the card.
        centre_->setGeometry(QRect(width() / 2 - 31, barRect.top() + BarCard::kTop - 10, 62, 62));
        centre_->raise();
    }
}

void PhoneFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_();
}
