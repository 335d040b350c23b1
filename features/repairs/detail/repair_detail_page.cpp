/*
 * Shows one repair as a page: header, more menu, and a body that is a skeleton, an error view or
 * the cards. The controller holds the data, and its data and error listeners lead to show_, which
 * picks the body; with data it goes on to showBody_, which wires the card actions and fills or
 * refills the body while keeping the scroll position. Actions that write, such as a status change,
 * an edit or an approval request, end in a controller load, so the new state comes back by that
 * same path. The sheets and two of the cards are reached through replaceable static functions.
 */
#include "features/repairs/detail/repair_detail_page.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/invoices/invoices.h"
#include "features/repairs/detail/repair_detail_body.h"
#include "features/repairs/detail/repair_detail_controller.h"
#include "features/repairs/parts/repair_parts_card.h"
#include "features/repairs/photos/repair_photo_card.h"
#include "features/repairs/repairs_routes.h"
#include "features/repairs/status/approval_sheet.h"
#include "features/repairs/status/status_sheet.h"
#include "features/repairs/status/whatsapp_sheet.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Each key serves as the row's text key, its object name and the value the menu closes with, so
// act_ and menuIcon compare against these same constants.
const QString kCopyTrack = QStringLiteral("repair.copy_track");
const QString kShareLink = QStringLiteral("repair.share_link");
const QString kOpenTracking = QStringLiteral("repair.open_tracking");
const QString kInvoice = QStringLiteral("trading.invoice");
const QString kDelete = QStringLiteral("repair.delete");

// One entry of the more menu: an icon and its text; a tap closes the menu with the entry's key.
class MenuRow : public Pressable {
public:
    MenuRow(const QString& key, TvIcon icon, TvColor colour)
    {
        setObjectName(key);
        setCursor(Qt::PointingHandCursor);
        setScale(Pressable::kCardScale);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(14);
        row->addWidget(new IconLabel(icon, 22, colour));
        row->addWidget(new TextLine(TextKey(key), AppTextStyles::font(TextRole::message, QFont::DemiBold), colour), 1);
        setChild(content);
        // The key given here becomes the result that openMenu awaits from showAppSheet.
        setOnTap([this, key] { AppOverlay::close(this, key); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tint is drawn only under the pointer, which is why entering and leaving both ask for
        // a repaint.
        if (!underMouse())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary.withOpacity(0.06));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
    void enterEvent(QEnterEvent* e) override
    {
        update();
        Pressable::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        update();
        Pressable::leaveEvent(e);
    }
};

TvIcon menuIcon(const QString& key)
{
    if (key == kCopyTrack)
        return AppIcons::copy;
    if (key == kShareLink)
        return AppIcons::shareNetwork;
    if (key == kOpenTracking)
        return AppIcons::arrowSquareOut;
    if (key == kInvoice)
        return AppIcons::receipt;
    // The fallback for keys not matched above, so a new menu entry needs its own branch or it gets
    // the trash icon.
    return AppIcons::trash;
}

} // namespace

RepairDetailPage::StatusFlow& RepairDetailPage::statusFlow()
{
    // Handed out by reference, so a caller can put another flow in its place for the whole
    // process; the sheets and card factories below work the same way.
    static StatusFlow flow = changeRepairStatus;
    return flow;
}

RepairDetailPage::WhatsAppSheet& RepairDetailPage::whatsappSheet()
{
    // Starts the sheet without waiting for it, so the card's action returns at once.
    static WhatsAppSheet sheet = [](const Json& whatsapp, const QString& status) {
        detached(showWhatsAppSheet(whatsapp, status));
    };
    return sheet;
}

RepairDetailPage::ApprovalSheet& RepairDetailPage::approvalSheet()
{
    static ApprovalSheet sheet = showApprovalSheet;
    return sheet;
}

RepairDetailPage::CardFactory& RepairDetailPage::photoCard()
{
    // A change of the photo is a write: the change tick reloads the page.
    static CardFactory factory = [](RepairDetailController* c) -> QWidget* {
        const Json repair = c->repair();
        // Null means no photo card, and the body then hides that place.
        return RepairPhotoCard::visibleFor(repair) ? new RepairPhotoCard(repair) : nullptr;
    };
    return factory;
}

RepairDetailPage::CardFactory& RepairDetailPage::partsCard()
{
    // The card stays busy until the page has the new answer, so a line is never returned twice.
    static CardFactory factory = [](RepairDetailController* c) -> QWidget* {
        // The card may ask for a reload after the controller is gone; the pointer is then null and
        // the reload does nothing.
        QPointer<RepairDetailController> page(c);
        auto reload = [page]() -> QCoro::Task<> {
            if (page)
                co_await page->load();
        };
        return new RepairPartsCard(int(c->id()), c->data.get(), reload);
    };
    return factory;
}

RepairDetailPage::RepairDetailPage(qint64 id, QWidget* parent)
    : PageScaffold(TextKey("repair.title"), nullptr, parent), id_(id), controller_(id)
{
    setObjectName(QStringLiteral("repairDetail"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    // The refresh task ends together with the load, whether that succeeded or failed.
    setOnRefresh([this]() -> QCoro::Task<void> { co_await controller_->load(); });
    dataSub_ = controller_->data.listen([this](const Json&) { show_(); });
    errorSub_ = controller_->error.listen([this](const auto&) {
        // A failed reload keeps the cards; only a page without data shows the error.
        if (!controller_->hasData())
            show_();
    });
    // The session's rights are read while the header and cards are built, so a changed profile
    // builds them again.
    if (SessionService* session = SessionService::I())
        profileSub_ = session->profile.listen([this](const Json&) { show_(); });
    // The dates of the pills are worded in the language: the cards are made again in the new one,
    // and the service words the status names again in it.
    onLanguageChange(this, [this] {
        const QString language = Translation::instance().language();
        // shownIn_ is set by showBody_, so cards already made in this language are not built
        // twice.
        if (language == shownIn_)
            return;
        // The held record is shown in the new language right away; the load below then fetches the
        // service's own words, unless the last load already asked in that language.
        if (controller_->hasData())
            showBody_();
        if (controller_->askedIn() != language)
            controller_->load();
    });
    // Gives the page its first body from whatever the controller holds by now.
    show_();
}

RepairDetailPage::~RepairDetailPage()
{
    // The listeners capture the bare `this`, so they are cancelled before the page's members go.
    dataSub_.cancel();
    errorSub_.cancel();
    profileSub_.cancel();
}

void RepairDetailPage::show_()
{
    const bool has = controller_->hasData();
    if (!has) {
        setTitle(TextKey("repair.title"));
        setSubtitle({});
        setActions({});
        // Both buttons belong to the header just emptied, so the pointers are cleared along with
        // it.
        edit_ = nullptr;
        more_ = nullptr;
        // An error comes before the skeleton. A skeleton already standing is kept, so its shimmer
        // does not start over.
        if (const auto& error = controller_->error.get())
            setBody(new ErrorView(*error, [this] { controller_->load(); }));
        else if (!skeletonShown())
            setBody(new RepairDetailSkeleton);
        return;
    }
    const Json repair = controller_->repair();
    setTitle(QStringLiteral("#") + JsonRead::str(repair, "track"));
    setSubtitle(JsonRead::str(repair, "device_title"));
    const SessionService* session = SessionService::I();
    QList<QWidget*> actions;
    edit_ = nullptr;
    // The record and the session must both allow editing; without a session there is no edit
    // button.
    if (controller_->canEdit() && session && session->canOr(QStringLiteral("repairs_edit"), true)) {
        edit_ = new CircleBtn(AppIcons::pencilSimple, [this] { detached(edit()); });
        edit_->setObjectName(QStringLiteral("edit"));
        edit_->setTooltip(TextKey("common.edit"));
        edit_->setSize(CircleBtn::kHeaderSize);
        actions << edit_;
    }
    more_ = new CircleBtn(AppIcons::dotsThreeVertical, [this] { detached(openMenu()); });
    more_->setObjectName(QStringLiteral("more"));
    more_->setTooltip(TextKey("common.more"));
    more_->setSize(CircleBtn::kHeaderSize);
    actions << more_;
    setActions(actions);
    showBody_();
}

void RepairDetailPage::showBody_()
{
    // Remembered for the language listener, which compares it with the new language.
    shownIn_ = Translation::instance().language();
    RepairDetailActions a;
    QPointer<RepairDetailPage> self(this);
    RepairDetailController* c = controller_.get();
    a.changeStatus = [this] { detached(changeStatus_()); };
    // With an empty function the action stays unset; the approval sheet below is treated the same
    // way.
    if (whatsappSheet()) {
        a.whatsapp = [c] {
            const Json repair = c->repair();
            whatsappSheet()(c->whatsapp(), JsonRead::str(repair, "status"));
        };
    }
    if (approvalSheet())
        a.askApproval = [this] { detached(askApproval_()); };
    a.openRepair = [](qint64 other) { detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(other))); };
    // Takes the id by value, so this action needs neither the page nor the controller.
    a.print = [id = id_] { detached(AppNav::full(QString::fromLatin1(RepairsRoutes::kPrint), Json(id))); };
    a.call = [](const QString& phone) { detached(Launch::call(phone)); };
    a.copyTrack = [c] { c->copyTrack(); };
    a.shareLink = [c] { c->shareLink(); };
    a.copyLink = [c] { c->copyLink(); };
    // Made new on each call, because the body deletes the cards it held when it is refilled.
    RepairDetailInserts inserts;
    if (photoCard())
        inserts.photo = photoCard()(c);
    if (partsCard())
        inserts.parts = partsCard()(c);
    // A reload puts the new cards into the body that stands, where the reader was: the place is
    // taken back once the new cards are laid out tall enough for it. The frame may give a new body
    // a scroll area of its own, so its bar is asked for again.
    auto bar = [this] { return scrollArea() ? scrollArea()->verticalScrollBar() : nullptr; };
    // Read before the cards change. A position still waiting wins over the bar: if 900 is pending
    // and the bar stands at 300 because the content is still short, 900 remains the goal.
    const int at = restoreTo_ > 0 ? restoreTo_ : (bar() ? bar()->value() : 0);
    if (RepairDetailBody* body = detailBody())
        body->refill(c, a, inserts);
    else
        setBody(new RepairDetailBody(c, a, inserts));
    restoreTo_ = at;
    QScrollBar* now = bar();
    if (!now)
        return;
    // Connected once for each bar; without this check every reload would add another connection.
    if (now != hookedBar_) {
        hookedBar_ = now;
        // With 900 pending, a maximum of 500 changes nothing, while 1200 sets the bar to 900 and
        // clears the goal. Later range changes then leave the reader's own scrolling alone.
        connect(now, &QScrollBar::rangeChanged, this, [this, now](int, int max) {
            if (restoreTo_ > 0 && max >= restoreTo_) {
                now->setValue(restoreTo_);
                restoreTo_ = 0;
            }
        });
    }
    // If the range is already tall enough the position is set here and nothing stays pending. A
    // position of 0 ends here too, so restoreTo_ above 0 means a restore is still waiting.
    if (now->maximum() >= at) {
        now->setValue(at);
        restoreTo_ = 0;
    }
}

RepairDetailBody* RepairDetailPage::detailBody() const
{
    // Null while the skeleton or the error view stands, which makes showBody_ build a new body
    // instead of refilling one.
    return qobject_cast<RepairDetailBody*>(body());
}

bool RepairDetailPage::skeletonShown() const
{
    return qobject_cast<RepairDetailSkeleton*>(body()) != nullptr;
}

bool RepairDetailPage::errorShown() const
{
    return qobject_cast<ErrorView*>(body()) != nullptr;
}

QStringList RepairDetailPage::menuKeys() const
{
    // The list order is the order of the menu. The first three entries need no right; without a
    // session they are the only ones.
    QStringList keys{kCopyTrack, kShareLink, kOpenTracking};
    const SessionService* session = SessionService::I();
    if (session && session->role() == QLatin1String("admin"))
        keys << kInvoice;
    if (session && session->can(QStringLiteral("repairs_delete")))
        keys << kDelete;
    return keys;
}

QCoro::Task<> RepairDetailPage::edit()
{
    QPointer<RepairDetailPage> self(this);
    const Json args{{"id", id_}, {"repair", controller_->repair()}};
    // An empty result means the form was left without an answer; like false, it causes no reload.
    const std::optional<bool> saved = co_await AppNav::full<bool>(QString::fromLatin1(RepairsRoutes::kEdit), args);
    if (self && saved && *saved)
        co_await controller_->load();
}

QCoro::Task<> RepairDetailPage::openMenu()
{
    QPointer<RepairDetailPage> self(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("repairMenu"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(2);
    // Only the delete entry gets the danger colour.
    for (const QString& key : menuKeys())
        column->addWidget(new MenuRow(key, menuIcon(key), key == kDelete ? AppColors::danger : AppColors::ink));
    // Waits until the sheet closes. It gives no key when nothing was chosen, and the page may have
    // gone meanwhile, so both are checked before acting.
    const std::optional<QString> chosen = co_await showAppSheet<QString>(content);
    if (!self || !chosen)
        co_return;
    co_await act_(*chosen);
}

// The key is taken by value so that the coroutine holds its own copy while it is suspended.
QCoro::Task<> RepairDetailPage::act_(QString key)
{
    if (key == kCopyTrack) {
        controller_->copyTrack();
    } else if (key == kShareLink) {
        controller_->shareLink();
    } else if (key == kOpenTracking) {
        co_await controller_->openTracking();
    } else if (key == kInvoice) {
        // Not awaited, so this action ends without waiting for the invoice page to close.
        detached(AppNav::to(QString::fromLatin1(InvoicesRoutes::kView),
                            InvoicesRoutes::viewOf(QStringLiteral("repair"), id_)));
    } else if (key == kDelete) {
        co_await confirmDelete();
    }
}

QCoro::Task<> RepairDetailPage::confirmDelete()
{
    QPointer<RepairDetailPage> self(this);
    ConfirmOptions options;
    options.text = UiText(TextKey("repair.delete_text"));
    options.danger = true;
    const bool yes = co_await confirmDialog(TextKey("repair.delete_title"), options);
    if (!self || !yes)
        co_return;
    const bool removed = co_await controller_->remove();
    // Going back while this page is no longer there would close some other page. After a failed
    // delete the page stays, and the controller has already shown the error.
    if (self && removed)
        AppNav::back();
}

QCoro::Task<> RepairDetailPage::changeStatus_()
{
    QPointer<RepairDetailPage> self(this);
    QPointer<RepairDetailController> c(controller_.get());
    // The flow gets the record as it stands at the tap. Its reply goes to the controller, where
    // null means nothing changed and no load follows.
    Json reply = co_await statusFlow()(controller_->repair());
    if (self && c)
        co_await c->changeStatus(std::move(reply));
}

QCoro::Task<> RepairDetailPage::askApproval_()
{
    QPointer<RepairDetailPage> self(this);
    const bool sent = co_await approvalSheet()(controller_->repair());
    // Reloads only when the sheet reports true; otherwise the cards stay as they are.
    if (self && sent)
        co_await controller_->load();
}
