#include "features/shell/acting_bar.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_fonts.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/widgets/app_button.h"
#include "core/widgets/user_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

ActingBar::ActingBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actingBar"));
    SessionService* s = SessionService::I();
    const QString name = s ? JsonRead::str(s->user(), "name") : QString();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new UserAvatar(name, s ? s->photoUrl() : QString(), 28));
    auto* text = new QLabel(tx(QStringLiteral("staff_switch.bar"), {{QStringLiteral("user"), name}}));
    text->setObjectName(QStringLiteral("actingText"));
    text->setFont(AppFonts::text(13, QFont::DemiBold));
    text->setWordWrap(true);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, QColor(AppColors::darkFixed));
    text->setPalette(p);
    row->addWidget(text, 1);
    back_ = new AppButton(tx(QStringLiteral("staff_switch.back")), [this] { backToOwner_(); });
    back_->setKind(BtnKind::primary);
    back_->setSmall(true);
    back_->setIcon(TvIcon::regular(0xE438));
    row->addWidget(back_);
}

void ActingBar::backToOwner_()
{
    SessionService* s = SessionService::I();
    if (busy_ || !s)
        return;
    busy_ = true;
    back_->setLoading(true);
    QPointer<ActingBar> self(this);
    auto run = [](QPointer<ActingBar> self, SessionService* s) -> QCoro::Task<> {
        auto back = s->backToOwner();
        co_await back;
        if (self) {
            self->busy_ = false;
            self->back_->setLoading(false);
        }
    };
    detached(run(self, s));
}

void ActingBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(AppColors::lime));
}
