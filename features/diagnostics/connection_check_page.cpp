/*
 * Draws the connection check from two observables of its controller: the row list fills the tiles,
 * and the running flag drives the summary card and the two buttons. When the flag rises, the
 * summary is hidden and the next row list is marked as a new set; that list rebuilds the tiles
 * with a staggered entrance, while later lists of the same length only update them in place. When
 * the flag falls, the card takes its verdict from the controller. The page starts the first run
 * itself, from a zero timer.
 */
#include "features/diagnostics/connection_check_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/diagnostics/check_tile.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Side of the fixed square given to the icon. paintEvent fills an ellipse over that geometry, so
// the two equal sides are what make the disc round.
constexpr int kDisc = 40;

} // namespace

// Green when every row passed, red otherwise: the one-line verdict above the rows.
class ConnectionSummaryCard : public QWidget {
public:
    ConnectionSummaryCard()
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(18, 16, 18, 16);
        row->setSpacing(14);
        icon_ = new IconLabel(AppIcons::checkCircle, 22, AppColors::success);
        icon_->setFixedSize(kDisc, kDisc);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        text_ = new TextLine({}, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
        wrappingText(text_, 3);
        text_->setLineHeight(1.4);
        row->addWidget(text_, 1, Qt::AlignVCenter);
        // Maximum stops the card from growing past its size hint when the column has height to
        // spare.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }

    // ok_ has to change first, because color_() and retranslate() both read it. The outline, the
    // tint and the disc belong to the card and not to the icon, hence the update() at the end.
    void setOk(bool ok)
    {
        ok_ = ok;
        icon_->setIcon(ok ? AppIcons::checkCircle : AppIcons::warningCircle);
        icon_->setColor(color_());
        retranslate();
        update();
    }
    bool ok() const { return ok_; }
    QString text() const { return text_->text(); }
    void retranslate() { text_->setText(tx(QLatin1String(ok_ ? "diag.all_ok" : "diag.has_problem"))); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 px outline on whole pixels: on a card 100 wide the path
        // runs from 0.5 to 99.5, and the stroke covers 0 to 1 and 99 to 100.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        // The card colour goes down first so that the 10 percent tint mixes with it and not with
        // whatever lies behind the card.
        p.setBrush(AppColors::card.color());
        p.drawRoundedRect(r, AppCard::kRadius, AppCard::kRadius);
        p.setPen(QPen(color_().withOpacity(0.35), 1));
        p.setBrush(color_().withOpacity(0.10));
        p.drawRoundedRect(r, AppCard::kRadius, AppCard::kRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(color_().withOpacity(0.16));
        // Child widgets paint after their parent, so the disc ends up behind the icon.
        p.drawEllipse(QRectF(icon_->geometry()));
    }

private:
    TvColor color_() const { return ok_ ? AppColors::success : AppColors::danger; }

    bool ok_ = true;
    IconLabel* icon_ = nullptr;
    TextLine* text_ = nullptr;
};

ConnectionCheckPage::ConnectionCheckPage(QWidget* parent) : PageScaffold(QString(), nullptr, parent)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    summary_ = new ConnectionSummaryCard;
    summary_->hide();
    column->addWidget(summary_);
    tilesHost_ = new QWidget;
    tilesLayout_ = new QVBoxLayout(tilesHost_);
    tilesLayout_->setContentsMargins(0, 0, 0, 0);
    tilesLayout_->setSpacing(12);
    column->addWidget(tilesHost_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(12);
    again_ = new AppButton;
    again_->setKind(BtnKind::outline);
    again_->setExpand(true);
    copy_ = new AppButton;
    copy_->setExpand(true);
    buttons->addWidget(again_, 1);
    buttons->addWidget(copy_, 1);
    column->addLayout(buttons);
    column->addStretch(1);

    setSubtitle(ConnectionCheckController::apiRoot());
    setScroll(true);
    setBody(body);

    runningSub_ = controller_->running.listen([this](bool running) {
        // The rows of a new run are made right after it starts: they enter afresh.
        if (running)
            freshRun_ = true;
        showRunning_(running);
    });
    checksSub_ = controller_->checks.listen([this] { showRows_(); });
    // Called by hand to give the buttons their idle handlers. There are no tiles yet, so this does
    // not show the summary.
    showRunning_(false);
    summary_->hide();
    retranslate_();
    onLanguageChange(this, [this] { retranslate_(); });

    // The first run starts once the route has been set up, in the next turn of the loop.
    QTimer::singleShot(0, this, [this] { detached(controller_->run()); });
}

// Ends both callbacks while the page is still whole, since they capture it and touch its widgets
// and tiles_.
ConnectionCheckPage::~ConnectionCheckPage()
{
    checksSub_.cancel();
    runningSub_.cancel();
}

QString ConnectionCheckPage::summaryText() const
{
    // isHidden() reads the card's own hidden flag, so the text is also returned while the page
    // itself is not on screen.
    return summary_->isHidden() ? QString() : summary_->text();
}

bool ConnectionCheckPage::summaryOk() const
{
    return !summary_->isHidden() && summary_->ok();
}

void ConnectionCheckPage::copyReport()
{
    QGuiApplication::clipboard()->setText(controller_->report());
    Toast::success(tx(QStringLiteral("diag.copied")));
}

void ConnectionCheckPage::showRows_()
{
    const QList<ConnectionCheckRow>& rows = controller_->checks.items();
    // A new run rebuilds the tiles even if the number of rows is unchanged. The size test also
    // keeps tiles_[i] in range in the update loop below.
    if (freshRun_ || tiles_.size() != rows.size()) {
        freshRun_ = false;
        qDeleteAll(tiles_);
        tiles_.clear();
        QList<StaggerItem> entrance;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto* tile = new CheckTile(int(i) + 1);
            tile->setRow(rows[i]);
            tilesLayout_->addWidget(tile);
            tiles_.append(tile);
            // Each tile's offset grows by one step: the first gets 0 ms, the third 2 * 60 = 120 ms
            // and the sixth 5 * 60 = 300 ms.
            entrance.append({tile, int(i) * kTileStepMs, kTileFadeMs, 0, 1.0, QEasingCurve(QEasingCurve::OutCubic)});
        }
        StaggerEffect::play(tilesHost_, entrance);
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        tiles_[i]->setRow(rows[i]);
}

void ConnectionCheckPage::showRunning_(bool running)
{
    if (running) {
        // With no tiles neither branch applies: before the first rows there is nothing to give a
        // verdict on.
        summary_->hide();
    } else if (!tiles_.isEmpty()) {
        summary_->setOk(controller_->allOk());
        summary_->show();
    }
    again_->setLoading(running);
    // An empty std::function takes the handler away during a run, so a report cannot be copied
    // from this button half-way through. It is spelled out because the lambda needs a
    // std::function in the other branch to convert to.
    again_->setOnPressed(running ? std::function<void()>() : [this] { detached(controller_->run()); });
    copy_->setOnPressed(running ? std::function<void()>() : [this] { copyReport(); });
}

// Runs once from the constructor and again on each language change. The summary picks its text
// from the stored ok_, so a change of language keeps the verdict.
void ConnectionCheckPage::retranslate_()
{
    setTitle(TextKey("diag.title"));
    again_->setLabel(TextKey("diag.again"));
    copy_->setLabel(TextKey("diag.copy"));
    summary_->retranslate();
    for (CheckTile* tile : tiles_)
        tile->retranslate();
}
