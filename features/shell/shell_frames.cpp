#include "features/shell/shell_frames.h"

#include "app/routes/app_nav.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_fonts.h"
#include "app/theme/app_shadows.h"
#include "app/theme/icon_label.h"
#include "app/theme/theme_service.h"
#include "app/theme/tv_icon.h"
#include "core/platform/support_contact.h"
#include "core/session/session_service.h"
#include "core/state/navigator.h"
#include "core/state/obs.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/version.h"
#include "core/widgets/app_button.h"
#include "core/widgets/app_card.h"
#include "core/widgets/app_logo.h"
#include "core/widgets/circle_btn.h"
#include "core/widgets/kit_tween.h"
#include "core/widgets/network_image.h"
#include "core/widgets/notification_bell.h"
#include "core/widgets/pressable.h"
#include "features/common/language_sheet.h"
#include "features/common/theme_sheet.h"
#include "features/shell/nav_items.h"
#include "features/shell/shell_controller.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kVersion = "v" TOLVAREN_VERSION_TEXT;

QLabel* label(const QString& text, qreal px, int weight, QColor color, QWidget* parent = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setFont(AppFonts::text(px, weight));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// Text elided to the label's width on every resize.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, qreal px, int weight, QColor color, int maxWidth)
        : full_(text)
    {
        setFont(AppFonts::text(px, weight));
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
        setMaximumWidth(maxWidth);
        setMinimumWidth(20);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setText(full_);
    }
    QSize sizeHint() const override
    {
        return {std::min(maximumWidth(), fontMetrics().horizontalAdvance(full_) + 2), fontMetrics().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

// The content panel: the page colour with rounded corners, its content clipped to them.
class Sheet : public QWidget {
public:
    Sheet(QWidget* content, int radius, bool squareBottom) : radius_(radius), squareBottom_(squareBottom)
    {
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(content);
        content->show();
    }

protected:
    QPainterPath shape_() const
    {
        QPainterPath path;
        const QRectF r = rect();
        if (!squareBottom_) {
            path.addRoundedRect(r, radius_, radius_);
            return path;
        }
        // One outline with rounded top corners only: a mask made of two overlapping shapes
        // would lose their union.
        const qreal d = 2.0 * radius_;
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + radius_);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.lineTo(r.right() - radius_, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        return path;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape_(), QColor(AppColors::page));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawPath(shape_());
    }
    void resizeEvent(QResizeEvent*) override { setMask(QRegion(shape_().toFillPolygon().toPolygon())); }

private:
    int radius_;
    bool squareBottom_;
};

// The store's logo (or the app logo), its name and, in the wide header, the role pill.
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
        inner->addWidget(new AppLogo(34, false, true, QColor(AppColors::primary)), 0, Qt::AlignCenter);
        logo_->installEventFilter(this);
        row->addWidget(logo_);
        SessionService* s = SessionService::I();
        row->addWidget(new ElidedLabel(s ? s->storeName() : QString(), compact ? 15 : 17, QFont::Bold, Qt::white,
                                       compact ? 150 : 260));
        if (!compact) {
            auto* pill = label(tx(QStringLiteral("role.") + (s ? s->role() : QString())), 12, QFont::DemiBold,
                               QColor(AppColors::lime));
            pill->setObjectName(QStringLiteral("rolePill"));
            pill->setContentsMargins(10, 3, 10, 3);
            pill->setStyleSheet(QStringLiteral("QLabel#rolePill{background:rgba(212,244,121,30);border-radius:11px;}"));
            pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row->addWidget(pill, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        if (s && s->logoUrl()) {
            QPointer<StoreBadge> self(this);
            NetworkImage::instance().load(QUrl(*s->logoUrl()), this, [self](const QImage& image) {
                if (!self || image.isNull())
                    return;
                self->image_ = image;
                for (QWidget* child : self->logo_->findChildren<QWidget*>())
                    child->hide();
                self->logo_->update();
            });
        }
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
    QWidget* logo_ = nullptr;
    QImage image_;
};

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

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
        const QColor fg = mix(mix(QColor(AppColors::onDarkFaint), Qt::white, h), QColor(AppColors::darkFixed), a);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, QSize(20, 20),
                                                   rect().adjusted(16, 0, -16, 0));
        item_.icon().paint(p, iconRect, 20, fg, layoutDirection());
        p.setPen(fg);
        p.setFont(AppFonts::text(14.5, a >= 0.5 ? QFont::Bold : QFont::Medium));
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
    BarItem(const QString& route, TvIcon icon, QString text, bool active)
        : NavEntry(route, active), icon_(icon), text_(std::move(text))
    {
    }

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
        const QColor fg = mix(QColor(AppColors::muted), QColor(AppColors::primary), a);
        const QPoint c = pill.center().toPoint();
        icon_.paint(p, QRect(c.x() - 11, c.y() - 11, 22, 22), 22, fg, layoutDirection());
        p.setPen(fg);
        p.setFont(AppFonts::text(11, a >= 0.5 ? QFont::Bold : QFont::Medium));
        const QRect text(2, qRound(pill.bottom()) + 3, width() - 4, 16);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, p.fontMetrics().elidedText(text_, Qt::ElideRight, text.width()));
    }

private:
    TvIcon icon_;
    QString text_;
};

QWidget* pressable(QWidget* face, std::function<void()> tap, bool haptic)
{
    auto* press = new Pressable(face);
    press->setHaptic(haptic);
    press->setOnTap(std::move(tap));
    press->setObjectName(face->objectName());
    press->setProperty("active", face->property("active"));
    return press;
}

// The header's user menu: the signed-in user's name, settings, sign-out.
QWidget* userMenu(ShellController* controller)
{
    SessionService* s = SessionService::I();
    const QString name = s ? JsonRead::str(s->user(), "name") : QString();
    auto* face = new CircleBtn(TvIcon::regular(0xE4C2));
    face->setObjectName(QStringLiteral("userMenu"));
    face->setSize(38);
    face->setGlass(true);
    face->setTooltip(name);
    QPointer<CircleBtn> guard(face);
    QPointer<ShellController> ctl(controller);
    face->setOnTap([guard, ctl, name] {
        if (!guard)
            return;
        QMenu menu(guard);
        menu.setStyleSheet(QStringLiteral("QMenu{border-radius:16px;padding:6px;}"));
        QAction* title = menu.addAction(name);
        QFont bold = AppFonts::text(14, QFont::Bold);
        title->setFont(bold);
        title->setEnabled(false);
        QAction* settings = menu.addAction(tx(QStringLiteral("nav.settings")));
        settings->setIcon(QIcon(TvIcon::regular(0xE270).pixmap(18, QColor(AppColors::ink))));
        QAction* logout = menu.addAction(tx(QStringLiteral("auth.logout")));
        logout->setIcon(QIcon(TvIcon::regular(0xE42A).pixmap(18, QColor(AppColors::danger))));
        const QPoint at = guard->mapToGlobal(QPoint(0, 48));
        QAction* chosen = menu.exec(at);
        if (chosen == settings && ctl)
            ctl->go(QStringLiteral("/settings"));
        else if (chosen == logout)
            if (SessionService* session = SessionService::I())
                detached(session->logout());
    });
    return face;
}

// The appearance button of the header.
QWidget* motionButton()
{
    auto* button = new CircleBtn(themeIcon(AppStorage::themeMode()), [] { detached(showThemeSheet()); });
    button->setObjectName(QStringLiteral("appearanceButton"));
    button->setSize(38);
    button->setGlass(true);
    button->setTooltip(tx(QStringLiteral("ui_theme.title")));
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
    top->addWidget(new IconLabel(TvIcon::regular(0xE584), 18, AppColors::primary));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(tx(QStringLiteral("support.title")), 13.5, QFont::Bold, QColor(AppColors::ink)));
    auto* text = label(tx(QStringLiteral("support.text")), 12, QFont::Normal, QColor(AppColors::muted));
    text->setWordWrap(true);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(text);
    top->addLayout(texts, 1);
    col->addLayout(top);
    auto* cta = new AppButton(tx(QStringLiteral("support.cta")), [] { detached(contactSupport()); });
    cta->setKind(BtnKind::lime);
    cta->setSmall(true);
    cta->setExpand(true);
    cta->setIcon(TvIcon::regular(0xE5D0));
    col->addWidget(cta);
    auto* card = new AppCard(body);
    card->setPadding(12);
    card->setObjectName(QStringLiteral("supportCard"));
    return card;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
}

} // namespace

qreal sidebarWidth(int windowWidth)
{
    return std::clamp(windowWidth * 0.1667, 236.0, 290.0);
}

ShellFrame::ShellFrame(ShellController* controller, QWidget* content, QWidget* parent)
    : QWidget(parent), controller_(controller), content_(content)
{
}

ShellFrame::~ShellFrame() = default;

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

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("wideHeader"));
    header_->setFixedHeight(64);
    auto* head = new QHBoxLayout(header_);
    head->setContentsMargins(22, 0, 22, 1);
    head->setSpacing(10);
    head->addWidget(new StoreBadge(false), 1);
    auto* bell = new NotificationBell(true, 38);
    bell->setOnTap([] { detached(AppNav::to(QStringLiteral("/notifications"))); });
    head->addWidget(bell);
    head->addWidget(new LanguagePill);
    head->addWidget(motionButton());
    head->addWidget(userMenu(controller));
    col->addWidget(header_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new QWidget;
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(0, 0, 1, 0);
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
    auto* support = new QWidget;
    auto* supportPad = new QVBoxLayout(support);
    supportPad->setContentsMargins(14, 0, 14, 10);
    supportPad->addWidget(supportCard());
    side->addWidget(support);
    auto* version = label(QString::fromLatin1(kVersion), 12, QFont::Normal, QColor(AppColors::onDarkFaint));
    version->setAlignment(Qt::AlignCenter);
    version->setContentsMargins(0, 0, 0, 14);
    side->addWidget(version);
    row->addWidget(sidebar_);

    auto* panelHost = new QWidget;
    auto* panelPad = new QVBoxLayout(panelHost);
    // Start 4, top 8, end 18, bottom 22; layouts mirror start and end in right to left.
    panelPad->setContentsMargins(4, 8, 18, 22);
    panelPad->addWidget(new Sheet(content, 26, false));
    row->addWidget(panelHost, 1);
    col->addLayout(row, 1);

    sync_();
    if (controller_)
        sectionSub_ = std::make_unique<Subscription>(controller_->section.listen([this](const QString&) { sync_(); }));
    if (SessionService* s = SessionService::I())
        profileSub_ = std::make_unique<Subscription>(s->profile.listen([this](const Json&) { sync_(); }));
    fitSidebar_();
}

void WideFrame::sync_()
{
    SessionService* s = SessionService::I();
    if (!s || !controller_)
        return;
    const QString current = controller_->section.get();
    const QList<NavItem> items = visibleNav(*s);
    QStringList key;
    for (const NavItem& item : items)
        key << item.route + QLatin1Char('=') + tx(item.labelKey);
    // Same entries: only the active look moves, so that it can ease from one entry to the next.
    if (key == shownKey_) {
        for (const QPointer<QWidget>& entry : std::as_const(entries_))
            if (entry)
                static_cast<NavEntry*>(entry.data())->setActive(entry->objectName() == current);
        return;
    }
    shownKey_ = key;
    auto* list = static_cast<QVBoxLayout*>(items_->layout());
    clearLayout(list);
    entries_.clear();
    QPointer<ShellController> ctl(controller_);
    for (const NavItem& item : items) {
        const QString route = item.route;
        auto* entry = new SideItem(item, current == route);
        entries_ << entry;
        list->addWidget(pressable(entry, [ctl, route] {
            if (ctl)
                ctl->go(route);
        }, false));
    }
    list->addStretch(1);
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
    auto* scan = new CircleBtn(TvIcon::regular(0xE3E6), [] { detached(AppNav::full(QStringLiteral("/scan"))); });
    scan->setObjectName(QStringLiteral("scanButton"));
    scan->setSize(38);
    scan->setGlass(true);
    scan->setTooltip(tx(QStringLiteral("scan.title")));
    topRow->addWidget(scan);
    auto* bell = new NotificationBell(true, 38);
    bell->setOnTap([] { detached(AppNav::to(QStringLiteral("/notifications"))); });
    topRow->addWidget(bell);
    topRow->addWidget(new LanguagePill);
    col->addWidget(top);
    auto* panelHost = new QWidget;
    auto* pad = new QVBoxLayout(panelHost);
    pad->setContentsMargins(6, 0, 6, 0);
    pad->addWidget(new Sheet(content, 26, true));
    col->addWidget(panelHost, 1);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("bottomBar"));
    bar_->installEventFilter(this);
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(6, 8, 6, 0);
    barRow->setSpacing(0);
    sync_();
    if (controller_)
        sectionSub_ = std::make_unique<Subscription>(controller_->section.listen([this](const QString&) { sync_(); }));
    if (SessionService* s = SessionService::I())
        profileSub_ = std::make_unique<Subscription>(s->profile.listen([this](const Json&) { sync_(); }));
}

namespace {

// The bar's card and the centre button's circle, painted behind their entries.
class BarPainter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint)
            return false;
        QPainter p(w);
        p.setRenderHint(QPainter::Antialiasing);
        if (w->objectName() == QLatin1String("bottomBar")) {
            const QRectF r = QRectF(w->rect()).adjusted(0.5, 8.5, -0.5, -0.5);
            p.setPen(QPen(QColor(AppColors::border), 1));
            p.setBrush(QColor(AppColors::card));
            p.drawRoundedRect(r, 24, 24);
        } else {
            const QRectF r = QRectF(w->rect()).adjusted(2, 2, -2, -2);
            p.setPen(QPen(Qt::white, 4));
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor(AppColors::primary));
            g.setColorAt(1, QColor(AppColors::dark));
            p.setBrush(g);
            p.drawEllipse(r);
        }
        return false;
    }
};

} // namespace

void PhoneFrame::sync_()
{
    SessionService* s = SessionService::I();
    if (!s || !controller_)
        return;
    const QString current = controller_->section.get();
    const QList<NavItem> bar = barSections(*s);
    const bool adds = s->can(QStringLiteral("repairs_add"));
    bool onBar = false;
    QStringList key{adds ? QStringLiteral("+") : QStringLiteral("scan")};
    for (const NavItem& item : bar) {
        onBar = onBar || current == item.route;
        key << item.route + QLatin1Char('=') + tx(item.labelKey);
    }
    const auto activeFor = [&](const QString& route) {
        return route == QLatin1String("/more") ? !onBar : current == route;
    };
    if (key == shownKey_) {
        for (const QPointer<QWidget>& entry : std::as_const(entries_))
            if (entry)
                static_cast<NavEntry*>(entry.data())->setActive(activeFor(entry->objectName()));
        return;
    }
    shownKey_ = key;
    auto* row = static_cast<QHBoxLayout*>(bar_->layout());
    clearLayout(row);
    if (centre_) {
        centre_->deleteLater();
        centre_ = nullptr;
    }
    static BarPainter painter;
    bar_->removeEventFilter(this);
    bar_->installEventFilter(&painter);
    QPointer<ShellController> ctl(controller_);
    entries_.clear();
    const auto add = [&](const QString& route, TvIcon icon, const QString& text) {
        auto* entry = new BarItem(route, icon, text, activeFor(route));
        entries_ << entry;
        row->addWidget(pressable(entry, [ctl, route] {
            if (ctl)
                ctl->go(route);
        }, true), 1);
    };
    for (int i = 0; i < bar.size(); ++i) {
        const NavItem& item = bar.at(i);
        add(item.route, item.icon(), tx(item.labelKey));
        if (i == 1)
            row->addSpacing(76);
    }
    add(QStringLiteral("/more"), TvIcon::regular(0xE464), tx(QStringLiteral("nav.more")));

    auto* face = new IconLabel(adds ? TvIcon::bold(0xE3D4) : TvIcon::regular(0xE3E6), 26, AppColors::lime);
    face->setFixedSize(62, 62);
    face->installEventFilter(&painter);
    face->setObjectName(QStringLiteral("centreFace"));
    const QString target = adds ? QStringLiteral("/repairs/add") : QStringLiteral("/scan");
    auto* centre = new Pressable(face, this);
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
        centre_->setGeometry(QRect(width() / 2 - 31, barRect.top() + 8 - 10, 62, 62));
        centre_->raise();
    }
}

void PhoneFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_();
}
