/*
 * Builds the account deletion page as four stacked parts and keeps them in step with an
 * AccountDeletionController. Taps and typing go to the controller; its scopeChanged signal and its
 * Obs values come back through sync_(), which alone sets the tile selection, the texts that depend
 * on the scope, the loading state and the fade. The button starts delete_(), which runs the
 * checks, asks for confirmation and only then calls submit(). The parts must exist before the
 * first sync_(), since it uses the box, its text, the button and the fade without null checks.
 */
#include "features/settings/account/delete_account_page.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/ui_text.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kRadius = 22;
constexpr int kRadioSize = 20;
constexpr qreal kLineHeight = 1.45;

// Shared builder of the page's wrapped texts, so that they all get the same line height.
TextLine* paragraph(const UiText& text, TextRole role, TvColor color, QFont::Weight weight = QFont::Normal)
{
    auto* line = wrappingText(new TextLine(text, AppTextStyles::font(role, weight), color), 8);
    line->setLineHeight(kLineHeight);
    return line;
}

// The round mark of a choice: filled in the danger colour when chosen, an empty ring otherwise.
class RadioMark : public QWidget {
public:
    RadioMark() { setFixedSize(kRadioSize, kRadioSize); }
    void setOn(bool on)
    {
        on_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 20 px square shrinks by 1.5 on each side to a 17 px ring. Its 2 px pen reaches 1 px
        // outside that line, which still leaves 0.5 px before the widget's edge, so the stroke is
        // not clipped.
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(on_ ? AppColors::danger.color() : AppColors::faint.color(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        if (on_) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::danger.color());
            // The dot is the ring inset by 3.5 on each side: 17 - 7 = 10 px across.
            p.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
        }
    }

private:
    bool on_ = false;
};

// One choice of what is deleted: its mark, icon, title and what it takes away.
class ScopeTile : public QWidget {
public:
    // A tap only runs onTap and does not select the tile. The selection arrives later through
    // setSelected(), so the two tiles cannot disagree with the controller's scope.
    ScopeTile(TvIcon icon, const UiText& title, const UiText& text, std::function<void()> onTap)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        mark_ = new RadioMark;
        row->addWidget(mark_, 0, Qt::AlignTop);
        row->addWidget(new IconLabel(icon, 18, AppColors::danger), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        title_ = paragraph(title, TextRole::tileTitle, AppColors::ink, QFont::ExtraBold);
        title_->setObjectName(QStringLiteral("title"));
        texts->addWidget(title_);
        texts->addWidget(paragraph(text, TextRole::message, AppColors::muted));
        row->addLayout(texts, 1);
        auto* activation = new Activation(this);
        activation->setOnTap(std::move(onTap));
    }

    bool selected() const { return selected_; }
    // Reports nothing back, so sync_() can call it on every change without starting a loop.
    void setSelected(bool selected)
    {
        selected_ = selected;
        mark_->setOn(selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = selected_ ? 1.6 : 1.0;
        // The pen is centred on the outline, so the box moves in by half its width: 0.8 for the
        // 1.6 pen of a selected tile, 0.5 for the 1.0 pen otherwise. The whole stroke then stays
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        p.setPen(QPen(selected_ ? AppColors::danger.color() : AppColors::border.color(), pen));
        p.setBrush(selected_ ? AppColors::danger.withOpacity(0.05) : AppColors::card.color());
        p.drawRoundedRect(box, kRadius, kRadius);
    }

private:
    RadioMark* mark_ = nullptr;
    TextLine* title_ = nullptr;
    bool selected_ = false;
};

AppCard* card(QWidget* inner)
{
    auto* c = new AppCard(inner);
    c->setPadding(18);
    c->setRadius(kRadius);
    return c;
}

// One icon and text line of the facts card. The bottom margin of 10 separates the lines, because
// the column that holds them has no spacing of its own.
QWidget* bullet(TvIcon icon, const char* key)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 18, AppColors::primary), 0, Qt::AlignTop);
    row->addWidget(paragraph(TextKey(key), TextRole::message, AppColors::ink), 1);
    return w;
}

// Gives an empty name when there is no session, so the page can still be built.
QString storeName()
{
    const SessionService* s = SessionService::I();
    return s ? s->storeName() : QString();
}

} // namespace

DeleteAccountPage::DeleteAccountPage(QWidget* parent) : PageScaffold(TextKey("del.title"), nullptr, parent)
{
    setObjectName(QStringLiteral("deleteAccountPage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    int index = 0;
    // A braced list is evaluated from left to right, so the parts are built in the order shown and
    // enter with the indexes 0 to 3.
    for (QWidget* part : {warning_(), scope_(), facts_(), form_()})
        col->addWidget(Enter::enter(part, index++));
    col->addStretch(1);
    setBody(body);

    AccountDeletionController* c = controller_.get();
    // The listeners are attached after the parts are built, because their callbacks use the
    // widgets created there.
    connect(c, &AccountDeletionController::scopeChanged, this, [this] { sync_(); });
    subs_.push_back(c->understood.listen([this](const bool&) { sync_(); }));
    subs_.push_back(c->busy.listen([this](const bool&) { sync_(); }));
    // The password error goes straight to its field and not through sync_(); an empty value clears
    // the line.
    subs_.push_back(c->passwordError.listen([this](const std::optional<QString>& key) {
        password_->setErrorText(key ? std::optional<UiText>(TextKey(*key)) : std::nullopt);
    }));
    // Sets the first state: form_() starts with the store texts, which a user without that choice
    // must not keep.
    sync_();
}

DeleteAccountPage::~DeleteAccountPage()
{
    // The callbacks capture this and reach the page's widgets, so they are cut off before the
    // controller and the other members are destroyed.
    for (Subscription& s : subs_)
        s.cancel();
}

QWidget* DeleteAccountPage::warning_()
{
    auto* box = new TintedBox(AppColors::danger, 0.07, 18, TintedBox::Outline{AppColors::danger, 0.25});
    box->setObjectName(QStringLiteral("warning"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(new IconLabel(AppIcons::warningCircle, 22, AppColors::danger), 0, Qt::AlignTop);
    row->addWidget(paragraph(TextKey("del.intro"), TextRole::message, AppColors::ink), 1);
    return box;
}

// Decided once, while the page is built. Without a choice a plain card is returned and both tile
// pointers stay null, which sync_(), scopeTile() and scopeTileSelected() allow for.
QWidget* DeleteAccountPage::scope_()
{
    AccountDeletionController* c = controller_.get();
    if (!c->canChooseStore()) {
        auto* inner = new QWidget;
        auto* col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(6);
        col->addWidget(paragraph(TextKey("del.scope_user"), TextRole::tileTitle, AppColors::ink, QFont::ExtraBold));
        col->addWidget(paragraph(TextKey("del.scope_user_text"), TextRole::message, AppColors::muted));
        auto* only = card(inner);
        only->setObjectName(QStringLiteral("userScopeCard"));
        return only;
    }
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new SectionTitle(TextKey("del.what")));
    // The tile calls setScope(), whose scopeChanged signal leads to sync_(), and that marks the
    // new tile. The store's name is isolated so that its writing direction does not disturb the
    // sentence around it.
    storeTile_ = new ScopeTile(
        AppIcons::storefront, TextKey("del.scope_store", {{QStringLiteral("store"), isolated(storeName())}}),
        TextKey("del.scope_store_text"), [c] { c->setScope(AccountDeletionController::kStore); });
    storeTile_->setObjectName(QStringLiteral("scope.store"));
    userTile_ = new ScopeTile(AppIcons::user, TextKey("del.scope_user"), TextKey("del.scope_user_admin_text"),
                              [c] { c->setScope(AccountDeletionController::kUser); });
    userTile_->setObjectName(QStringLiteral("scope.user"));
    col->addWidget(storeTile_);
    col->addWidget(userTile_);
    return w;
}

QWidget* DeleteAccountPage::facts_()
{
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(bullet(AppIcons::clock, "del.when"));
    col->addWidget(bullet(AppIcons::signOut, "del.sessions"));
    col->addWidget(bullet(AppIcons::receipt, "del.kept"));
    more_ = new TextButton(TextKey("del.more"), AppColors::primary);
    more_->setObjectName(QStringLiteral("readMore"));
    more_->setGlyph(AppIcons::arrowUpRight);
    connect(more_, &TextButton::clicked, this, [] {
        // The session is looked up at the click, not when the page is built; without one the click
        // does nothing.
        if (const SessionService* s = SessionService::I())
            detached(Launch::page(s->pageUrl(QStringLiteral("deletion"))));
    });
    col->addWidget(more_, 0, Qt::AlignLeading);
    auto* facts = card(inner);
    facts->setObjectName(QStringLiteral("facts"));
    return facts;
}

// Both text fields are built on the controller's own Obs values, the ones ready() and body() read,
// so nothing has to be copied from the widgets before the request.
QWidget* DeleteAccountPage::form_()
{
    AccountDeletionController* c = controller_.get();
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    reason_ = new AppTextField(c->reason);
    reason_->setObjectName(QStringLiteral("reason"));
    reason_->setLabel(TextKey("del.reason"));
    reason_->setMaxLines(3);
    reason_->setOptional(true);
    col->addWidget(reason_);
    password_ = new AppTextField(c->password);
    password_->setObjectName(QStringLiteral("password"));
    password_->setLabel(TextKey("del.password"));
    password_->setIcon(AppIcons::lock);
    password_->setObscure(true);
    password_->setLtr(true);
    col->addWidget(password_);

    auto* boxRow = new QWidget;
    auto* row = new QHBoxLayout(boxRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    box_ = new QCheckBox;
    box_->setObjectName(QStringLiteral("understand"));
    // One path for every tick: the box sets understood, whose listener runs sync_() for the text
    // colour and the fade.
    connect(box_, &QCheckBox::toggled, this, [c](bool on) { c->understood.set(on); });
    row->addWidget(box_, 0, Qt::AlignTop);
    boxText_ = paragraph(TextKey("del.understand_store"), TextRole::message, AppColors::ink, QFont::DemiBold);
    boxText_->setObjectName(QStringLiteral("understandText"));
    row->addWidget(boxText_, 1);
    // The text ticks the box too, as a label does.
    auto* labelTap = new Activation(boxText_);
    // Toggles the box instead of setting understood, so a tap on the text takes the same path as a
    // tap on the box.
    labelTap->setOnTap([this] { box_->toggle(); });
    col->addWidget(boxRow);

    button_ = new AppButton(TextKey("del.button_store"));
    button_->setObjectName(QStringLiteral("delete"));
    button_->setKind(BtnKind::danger);
    button_->setIcon(AppIcons::trash);
    button_->setExpand(true);
    button_->setOnPressed([this] { detached(delete_()); });
    // The button keeps its handler, which does nothing while the box is unticked: the fade
    // alone tells that it waits for the box.
    auto* holder = new QWidget;
    auto* h = new QVBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(button_);
    // A widget holds one graphics effect at a time, so the fade sits on a holder and leaves the
    // button's own place free. The holder takes ownership of the effect.
    buttonFade_ = new QGraphicsOpacityEffect(holder);
    holder->setGraphicsEffect(buttonFade_);
    col->addWidget(holder);
    return w;
}

// Reads the whole state afresh on each call, so it may run at any time and in any order once the
// parts are built.
void DeleteAccountPage::sync_()
{
    AccountDeletionController* c = controller_.get();
    const bool store = c->storeScope();
    // The members are plain QWidget pointers because ScopeTile is known only in this source file.
    // A cast of a null pointer gives null, so an account without tiles skips both steps.
    if (auto* tile = dynamic_cast<ScopeTile*>(storeTile_))
        tile->setSelected(store);
    if (auto* tile = dynamic_cast<ScopeTile*>(userTile_))
        tile->setSelected(!store);
    boxText_->setText(TextKey(store ? "del.understand_store" : "del.understand_user"));
    boxText_->setColor(c->understood.get() ? AppColors::danger : AppColors::ink);
    // After a user's tick the box already matches understood and is left alone. It is set only
    // when understood was changed from elsewhere, which keeps the two from calling each other in
    // turn.
    if (box_->isChecked() != c->understood.get())
        box_->setChecked(c->understood.get());
    button_->setLabel(TextKey(store ? "del.button_store" : "del.button"));
    button_->setLoading(c->busy.get());
    buttonFade_->setOpacity(c->understood.get() ? 1.0 : kUntickedOpacity);
    // The effect works only while it is needed: an unticked box gives opacity 0.5 with the effect
    // on, a ticked one gives 1.0 with it off, and the button is then painted directly.
    buttonFade_->setEnabled(!c->understood.get());
}

// Runs the checks, the question and the request in that order. When ready() refuses, no dialog
// opens: either the box is unticked, a request is running, or the missing password is now marked
// under its field.
QCoro::Task<> DeleteAccountPage::delete_()
{
    AccountDeletionController* c = controller_.get();
    if (!c->ready())
        co_return;
    QPointer<DeleteAccountPage> self(this);
    ConfirmOptions options;
    options.text = TextKey("del.confirm_text");
    options.ok = TextKey("del.button");
    options.danger = true;
    const bool yes =
        co_await confirmDialog(TextKey(c->storeScope() ? "del.confirm_store_t" : "del.confirm_user_t"), options);
    // The page may be gone by the time the dialog is answered. A refusal or a destroyed page ends
    // here, and the controller is reached through self from now on because the page owns it.
    if (!yes || !self)
        co_return;
    co_await self->controller()->submit();
}

// An unknown scope gives null, as does a known one when the tiles were not built.
QWidget* DeleteAccountPage::scopeTile(const QString& scope) const
{
    return scope == AccountDeletionController::kStore  ? storeTile_
           : scope == AccountDeletionController::kUser ? userTile_
                                                       : nullptr;
}

bool DeleteAccountPage::scopeTileSelected(const QString& scope) const
{
    const auto* tile = dynamic_cast<const ScopeTile*>(scopeTile(scope));
    return tile && tile->selected();
}

// A disabled effect has no influence on the painting, so its stored opacity is ignored and the
// button counts as fully opaque.
qreal DeleteAccountPage::buttonOpacity() const
{
    return buttonFade_->isEnabled() ? buttonFade_->opacity() : 1.0;
}
