/*
 * Asks which WhatsApp to use and whether to remember the answer. The dialog holds two mode rows
 * and a checkbox; a click on either row is itself the answer, with no separate confirming button.
 * The row's mode and the checkbox's state travel together through the overlay's close to the
 * waiting choose, which returns them, or nothing after a dismissal. The remembered mode passed in
 * affects just how the rows look at the start.
 */
#include "features/common/whatsapp_mode_dialog.h"

#include "core/state/translation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 24;
constexpr int kRadioSide = 20;

// The round mark in front of a choice, filled when it is the remembered mode.
class RadioMark : public QWidget {
public:
    RadioMark(bool selected, QWidget* parent) : QWidget(parent), selected_(selected)
    {
        setFixedSize(kRadioSide, kRadioSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring is 17 across in the 20-pixel square, and its 2-pixel pen reaches from 0.5 to
        // 19.5, so nothing is cut. The dot below is 10 across, which leaves 2.5 pixels clear
        // inside the ring.
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(AppTheme::radio(selected_), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        if (selected_) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::radio(true));
            p.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
        }
    }

private:
    bool selected_;
};

// One mode: its name with a line under it; the whole row is the button.
class ModeChoice : public QAbstractButton {
public:
    ModeChoice(const UiText& title, const UiText& subtitle, bool selected, QWidget* parent)
        : QAbstractButton(parent), title_(title)
    {
        // The button's own text names it to assistive tools; the shown lines follow by themselves.
        setText(title.text());
        onLanguageChange(this, [this] { setText(title_.text()); });
        // Checked is "shown selected"; a click answers instead of toggling.
        setCheckable(true);
        // The mark gets the same flag once, at construction, and has no way to change it later;
        // calling setChecked afterwards would change the row's fill but not its mark.
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(14);
        row->addWidget(new RadioMark(selected, this), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new TextLine(title, AppTextStyles::font(TextRole::titleMedium), AppColors::ink, this);
        auto* under = new TextLine(subtitle, AppTextStyles::font(TextRole::bodySmall), AppColors::muted, this);
        wrappingText(under, 2);
        for (TextLine* line : {name, under}) {
            // Lets presses on the text reach the row, as the mark does for itself.
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    // The second line may wrap, so a narrower row can be taller; the layout works out the height
    // for the parent's column.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // A click on a checkable button would toggle it by default. With this empty, the row keeps its
    // look, and clicked is still emitted, even for the mode already selected.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        // Later choices replace earlier ones: a press wins over everything, then hover or focus,
        // then the plain tint of a selected row. Hovering a selected row darkens its tint slightly
        // instead of swapping it for the fainter primary, so it still reads as selected.
        QColor fill = Qt::transparent;
        if (selected)
            fill = AppColors::tint.color();
        if (isDown())
            fill = AppColors::primary.withOpacity(0.12);
        else if (underMouse() || hasFocus())
            fill = selected ? AppColors::tint.color().darker(104) : AppColors::primary.withOpacity(0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), AppTheme::kFieldRadius, AppTheme::kFieldRadius);
    }

private:
    // Kept because the language callback needs it long after the constructor's argument may be
    // gone.
    UiText title_;
};

} // namespace

WhatsAppModeDialog::WhatsAppModeDialog(std::optional<QString> current, QWidget* parent) : QWidget(parent)
{
    setMaximumWidth(kMaxWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(0);

    auto* title =
        new TextLine(TextKey("wa.choose_title"), AppTextStyles::font(TextRole::headlineSmall), AppColors::ink, this);
    wrappingText(title, 3);
    column->addWidget(title);
    column->addSpacing(16);

    // An empty optional equals no string, so with nothing remembered neither row is selected; the
    // same holds for a mode other than these two.
    app_ = new ModeChoice(TextKey("wa.app"), TextKey("wa.app_sub"), current == QLatin1String("app"), this);
    web_ = new ModeChoice(TextKey("wa.web"), TextKey("wa.web_sub"), current == QLatin1String("web"), this);
    column->addWidget(app_);
    column->addSpacing(6);
    column->addWidget(web_);
    column->addSpacing(14);

    remember_ = new QCheckBox(tx(QStringLiteral("wa.remember")), this);
    // The checkbox holds a plain string, unlike the text lines that are given a key, so its text
    // has to be set again when the language changes.
    onLanguageChange(remember_, [box = remember_] { box->setText(tx(QStringLiteral("wa.remember"))); });
    remember_->setChecked(true);
    column->addWidget(remember_);

    connect(app_, &QAbstractButton::clicked, this, [this] { answer_(QStringLiteral("app")); });
    connect(web_, &QAbstractButton::clicked, this, [this] { answer_(QStringLiteral("web")); });
}

QSize WhatsAppModeDialog::sizeHint() const
{
    // As wide as the dialog may be: the rows are full-width tap targets.
    const int w = kMaxWidth;
    // The height is asked for that same width, since the wrapping texts make it depend on the
    // width.
    return QSize(w, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : layout()->sizeHint().height());
}

// Both rows end here. The checkbox is read at the moment of the click, so its last state counts.
void WhatsAppModeDialog::answer_(const QString& mode)
{
    AppOverlay::close(this, Launch::WhatsAppChoice{mode, remember_->isChecked()});
}

QCoro::Task<std::optional<Launch::WhatsAppChoice>> WhatsAppModeDialog::choose(std::optional<QString> current)
{
    QCoro::Task<std::optional<Launch::WhatsAppChoice>> shown =
        showAppDialog<Launch::WhatsAppChoice>(new WhatsAppModeDialog(std::move(current)));
    const std::optional<Launch::WhatsAppChoice> choice = co_await std::move(shown);
    co_return choice;
}
