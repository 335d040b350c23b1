#include "features/shell/site_card.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_fonts.h"
#include "app/theme/icon_label.h"
#include "core/api/api_client.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/widgets/app_button.h"
#include "core/widgets/circle_btn.h"
#include "core/widgets/toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* text(const QString& value, qreal px, int weight, QColor color)
{
    auto* l = new QLabel(value);
    l->setFont(AppFonts::text(px, weight));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

QCoro::Task<> load(QPointer<SiteCard> card, std::function<void(const SiteInfo&)> apply)
{
    try {
        auto request = ApiClient::I().get(QStringLiteral("site_info"));
        const Json answer = co_await request;
        if (card && answer.is_object())
            apply(SiteInfo::from(answer));
    } catch (...) {
        // The card simply stays hidden.
    }
}

} // namespace

SiteCard::SiteCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("siteCard"));
    hide();
    SessionService* s = SessionService::I();
    if (!s || s->role() != QLatin1String("admin"))
        return;
    QPointer<SiteCard> self(this);
    detached(load(self, [self](const SiteInfo& info) {
        if (self)
            self->show_(info);
    }));
}

void SiteCard::show_(const SiteInfo& info)
{
    info_ = info;
    Q_EMIT loaded();
    if (!info.shown())
        return;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16 + 18);
    col->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* globe = new IconLabel(TvIcon::regular(0xE288), 22, AppColors::lime);
    globe->setFixedSize(42, 42);
    head->addWidget(globe);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(text(tx(QStringLiteral("site.title")), 15, QFont::Bold, Qt::white));
    auto* status = text(QStringLiteral("● ") + tx(info.published ? QStringLiteral("site.published")
                                                                 : QStringLiteral("site.unpublished")),
                        12, QFont::Medium, info.published ? QColor(0xFF3CC48A) : QColor(0xFFE0A23A));
    status->setObjectName(QStringLiteral("siteStatus"));
    titles->addWidget(status);
    head->addLayout(titles, 1);
    if (info.newBookings > 0) {
        auto* badge = text(tx(QStringLiteral("site.new_bookings"), {{QStringLiteral("n"), QString::number(info.newBookings)}}),
                           11.5, QFont::Bold, Qt::white);
        badge->setObjectName(QStringLiteral("siteBookings"));
        badge->setContentsMargins(10, 3, 10, 3);
        badge->setStyleSheet(QStringLiteral("QLabel#siteBookings{background:#E5484D;border-radius:11px;}"));
        head->addWidget(badge);
    }
    col->addLayout(head);

    const QString url = info.url;
    auto* address = new QWidget;
    address->setObjectName(QStringLiteral("siteAddressRow"));
    address->setStyleSheet(QStringLiteral("QWidget#siteAddressRow{background:rgba(255,255,255,20);border:1px solid "
                                          "rgba(255,255,255,40);border-radius:12px;}"));
    auto* addressRow = new QHBoxLayout(address);
    addressRow->setContentsMargins(12, 4, 4, 4);
    auto* shown = text(info.shownAddress(), 13, QFont::Medium, Qt::white);
    shown->setObjectName(QStringLiteral("siteAddress"));
    // An address reads left to right also in Arabic.
    shown->setLayoutDirection(Qt::LeftToRight);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    shown->setTextFormat(Qt::PlainText);
    shown->setText(QChar(0x202A) + info.shownAddress() + QChar(0x202C));
    shown->setMinimumWidth(10);
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addressRow->addWidget(shown, 1);
    auto* copy = new CircleBtn(TvIcon::regular(0xE1CA), [url] {
        QGuiApplication::clipboard()->setText(url);
        Toast::success(tx(QStringLiteral("common.copied")));
    });
    copy->setObjectName(QStringLiteral("siteCopy"));
    copy->setSize(34);
    copy->setGlass(true);
    copy->setTooltip(tx(QStringLiteral("common.copied")));
    addressRow->addWidget(copy);
    auto* share = new CircleBtn(TvIcon::regular(0xE408), [url] {
        if (PluginRegistry* r = PluginRegistry::instance())
            if (auto* plugin = r->find<SharePlugin>())
                plugin->shareText(url, {});
    });
    share->setObjectName(QStringLiteral("siteShare"));
    share->setSize(34);
    share->setGlass(true);
    addressRow->addWidget(share);
    col->addWidget(address);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* view = new AppButton(tx(QStringLiteral("site.view")), [url] { detached(Launch::page(url)); });
    view->setObjectName(QStringLiteral("siteView"));
    view->setKind(BtnKind::lime);
    view->setIcon(TvIcon::regular(0xE288));
    view->setExpand(true);
    const QString edit = info.editUrl(SessionService::siteBase());
    auto* editBtn = new AppButton(tx(QStringLiteral("site.edit")), [edit] { detached(Launch::url(edit)); });
    editBtn->setObjectName(QStringLiteral("siteEdit"));
    editBtn->setProperty("target", edit);
    editBtn->setKind(BtnKind::glass);
    editBtn->setIcon(TvIcon::regular(0xE560));
    editBtn->setExpand(true);
    actions->addWidget(view, 1);
    actions->addWidget(editBtn, 1);
    col->addLayout(actions);
    show();
}

void SiteCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -18);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xFF0F5A45));
    g.setColorAt(1, QColor(0xFF0B332F));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 22, 22);
}
