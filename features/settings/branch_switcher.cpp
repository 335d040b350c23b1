#include "features/settings/branch_switcher.h"

#include "app/routes/app_nav.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_fonts.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/widgets/app_sheet.h"
#include "core/widgets/paint/text_line.h"
#include "core/widgets/toast.h"
#include "features/settings/branch_tile.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
constexpr int kButtonHeight = 40;
constexpr int kButtonPadding = 12;

// A flat button of an icon and a label in the primary colour.
class IconTextButton : public QAbstractButton {
public:
    IconTextButton(TvIcon icon, const QString& text, QWidget* parent = nullptr) : QAbstractButton(parent), icon_(icon)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font_());
        return QSize(int(std::ceil(kButtonPadding * 2 + kIconSize + kIconGap + fm.horizontalAdvance(text()))),
                     kButtonHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primary.withOpacity(isDown() ? 0.12 : 0.08));
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        const QFontMetricsF fm(font_());
        const qreal textWidth = fm.horizontalAdvance(text());
        const qreal start = (width() - (kIconSize + kIconGap + textWidth)) / 2.0;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF iconRect(rtl ? width() - start - kIconSize : start, (height() - kIconSize) / 2.0, kIconSize,
                              kIconSize);
        const QRectF textRect(rtl ? start : start + kIconSize + kIconGap, 0, textWidth + 1, height());
        icon_.paint(p, iconRect, kIconSize, AppColors::primary, layoutDirection());
        p.setFont(font_());
        p.setPen(AppColors::primary.color());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter, text());
    }

private:
    static QFont font_() { return AppFonts::text(14, QFont::DemiBold); }

    TvIcon icon_;
};

} // namespace

QCoro::Task<> switchBranch(Json branch)
{
    SessionService* session = SessionService::I();
    if (!session)
        co_return;
    const QString name = JsonRead::str(branch, "name");
    try {
        auto switching = session->switchBranch(int(JsonRead::intv(branch, "s_code")));
        co_await switching;
    } catch (const ApiException& error) {
        Toast::error(error);
        co_return;
    } catch (...) {
        Toast::error(tx(QStringLiteral("err.generic")));
        co_return;
    }
    Toast::success(tx(QStringLiteral("branches.switched"), {{QStringLiteral("name"), name}}));
}

QCoro::Task<> showBranchSwitcher()
{
    auto shown = showAppSheet(new BranchSwitcherSheet);
    co_await shown;
}

BranchSwitcherSheet::BranchSwitcherSheet(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);

    auto* title = new TextLine(tx(QStringLiteral("branches.title")), AppFonts::text(17, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(12);

    // Read once: the sheet shows the branches as they were when it opened.
    const QList<Json> branches = SessionService::I() ? SessionService::I()->branches() : QList<Json>{};
    for (const Json& branch : branches) {
        std::function<void()> onTap;
        if (!JsonRead::boolv(branch, "current")) {
            onTap = [branch] {
                AppNav::close();
                detached(switchBranch(branch));
            };
        }
        auto* tile = new BranchTile(branch, std::move(onTap));
        if (!tiles_.isEmpty())
            column->addSpacing(8);
        column->addWidget(tile);
        tiles_.append(tile);
    }

    column->addSpacing(8);
    manage_ = new IconTextButton(kManageIcon, tx(QStringLiteral("branches.manage")), this);
    column->addWidget(manage_, 0, Qt::AlignHCenter);
    connect(manage_, &QAbstractButton::clicked, this, [] {
        AppNav::close();
        detached(AppNav::to(QString::fromLatin1(kBranchesRoute)));
    });
}
