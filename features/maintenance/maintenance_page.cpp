/*
 * Builds the maintenance notice as a column of texts and two buttons, and keeps it in step with a
 * controller the page owns. Changes of the controller's info redraw the message and the time pill,
 * and its busy flag drives the retry button's loading state. The widgets start without words; one
 * retranslation at the end of the constructor, repeated on each language change, fills them.
 */
#include "features/maintenance/maintenance_page.h"

#include "core/session/support_contact.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/notice_column.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/back_interceptor.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rounded label under the text that says when the service expects to be back.
class UntilPill : public QWidget {
public:
    explicit UntilPill(TextLine* line)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 7, 16, 7);
        row->addWidget(line);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side keeps the one-pixel outline inside the widget; a radius of
        // half the height makes the ends round.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(AppColors::lime.withOpacity(0.35), 1));
        p.setBrush(AppColors::lime.withOpacity(0.10));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

} // namespace

MaintenancePage::MaintenancePage(const Json& arguments, QWidget* parent) : QWidget(parent), controller_(arguments)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new NoticeColumn;
    layout->addWidget(frame_);

    title_ = NoticeColumn::title({});
    message_ = NoticeColumn::paragraph({});
    untilLine_ = new TextLine({}, AppTextStyles::font(TextRole::smallTitle, QFont::DemiBold), AppColors::lime);
    auto* pill = new UntilPill(untilLine_);
    // The pill keeps its own width, centred in the column.
    until_ = new QWidget;
    auto* pillRow = new QHBoxLayout(until_);
    // The gap above belongs to the pill, so that no gap is left when it hides.
    pillRow->setContentsMargins(0, 18, 0, 0);
    pillRow->addWidget(pill, 0, Qt::AlignHCenter);

    retry_ = new AppButton({}, [this] { detached(controller_->check(false)); });
    retry_->setKind(BtnKind::lime);
    retry_->setExpand(true);
    contact_ = new AppButton({}, [] { detached(contactSupport()); });
    contact_->setKind(BtnKind::glass);
    contact_->setExpand(true);

    frame_->addItem(title_, 28);
    frame_->addItem(message_, 12);
    frame_->addItem(until_, 0);
    frame_->addItem(retry_, 28);
    frame_->addItem(contact_, 12);

    // The service decides when this page goes.
    BackInterceptor::install(this, [] { return true; });

    // The object passed in is ignored: showInfo_ reads the message and time the controller has
    // derived from it.
    infoSub_ = controller_->info.listen([this](const Json&) { showInfo_(); });
    busySub_ = controller_->busy.listen([this](bool busy) { retry_->setLoading(busy); });
    // Needs the title, message, pill and buttons to exist, so it comes after they are all built.
    retranslate_();
    onLanguageChange(this, [this] { retranslate_(); });
}

MaintenancePage::~MaintenancePage()
{
    // Leaving the page, however it happens, stops the re-checks: the controller closes after this.
    infoSub_.cancel();
    busySub_.cancel();
}

QString MaintenancePage::untilText() const
{
    // isHidden() tells only whether the pill itself was hidden; isVisible() would also be false
    // while the page is not on screen.
    return until_->isHidden() ? QString() : untilLine_->text();
}

// Without a time the line keeps its former text, but the pill is hidden and untilText() answers
// empty.
void MaintenancePage::showInfo_()
{
    message_->setText(controller_->message());
    const std::optional<QString> until = controller_->until();
    if (until)
        untilLine_->setText(TextKey("mnt.until", {{QStringLiteral("time"), *until}}));
    until_->setVisible(until.has_value());
}

void MaintenancePage::retranslate_()
{
    title_->setText(TextKey("mnt.title"));
    retry_->setLabel(TextKey("mnt.retry"));
    contact_->setLabel(TextKey("mnt.contact"));
    // The message is a plain string, not a key, so it must be fetched again in the new language.
    showInfo_();
}
