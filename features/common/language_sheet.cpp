#include "features/common/language_sheet.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"
#include "core/push/push_service.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The filled round check at the end of the current choice.
class CheckMark : public QWidget {
public:
    CheckMark() { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::primary));
        p.drawEllipse(rect());
        AppIcons::checkBold.paint(p, QRectF(rect()), 13, QColor(AppColors::white), layoutDirection());
    }
};

} // namespace

const QList<QPair<QString, QString>>& kLanguages()
{
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("ar"), QStringLiteral("العربية")},   {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("en"), QStringLiteral("English")},   {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
    };
    return list;
}

QString currentLanguage()
{
    const QString code = Translation::instance().language();
    return code.isEmpty() ? AppStorage::locale() : code;
}

QCoro::Task<> applyLanguage(QString code)
{
    if (code.isEmpty() || code == currentLanguage())
        co_return;
    AppStorage::setLocale(code);
    Translation::instance().setLanguage(code);
    SessionService* session = SessionService::I();
    if (!session || !AppStorage::token())
        co_return;
    // The profile carries texts of the service in the new language.
    try {
        auto refresh = session->refreshMe();
        co_await refresh;
    } catch (...) {
    }
    if (PushService* push = PushService::I()) {
        auto registration = push->registerDevice();
        co_await registration;
    }
}

QCoro::Task<> showLanguageSheet()
{
    const QString current = currentLanguage();
    QList<ChoiceRow*> rows;
    auto* holder = new QWidget;
    for (const auto& [code, label] : kLanguages()) {
        auto* row = new ChoiceRow(label, code == current, [holder, code = code] { AppOverlay::close(holder, code); });
        if (code != current)
            row->setTrailingText(code.toUpper());
        rows.append(row);
    }
    auto* sheet = choiceSheetContent(tx(QStringLiteral("common.language")), rows);
    auto* wrap = new QVBoxLayout(holder);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(sheet);
    auto shown = showAppSheet<QString>(holder);
    const std::optional<QString> picked = co_await shown;
    if (!picked)
        co_return;
    auto applied = applyLanguage(*picked);
    co_await applied;
}

LanguagePill::LanguagePill(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* activation = new Activation(this);
    activation->setOnTap([] { detached(showLanguageSheet()); });
    connect(&Translation::instance(), &Translation::languageChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString LanguagePill::shownCode() const
{
    const QString code = Translation::instance().language();
    return code.isEmpty() ? QStringLiteral("AR") : code.toUpper();
}

QSize LanguagePill::sizeHint() const
{
    const QFontMetricsF fm(AppTextStyles::font(TextRole::detail, QFont::Bold));
    return QSize(qCeil(12 + 17 + 6 + fm.horizontalAdvance(shownCode()) + 12), kHeight);
}

void LanguagePill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(AppColors::white12), 1));
    p.setBrush(QColor(255, 255, 255, 13));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF iconRect(rtl ? width() - 12 - 17 : 12, (height() - 17) / 2.0, 17, 17);
    AppIcons::globe.paint(p, iconRect, 17, Qt::white, layoutDirection());
    p.setFont(AppTextStyles::font(TextRole::detail, QFont::Bold));
    p.setPen(Qt::white);
    const QRectF textRect = rtl ? QRectF(12, 0, width() - 12 - 17 - 6 - 12, height())
                                : QRectF(12 + 17 + 6, 0, width() - 12 - 17 - 6 - 12, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter, shownCode());
}

ChoiceRow::ChoiceRow(const QString& title, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(14, 12, 14, 12);
    row_->setSpacing(12);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(2);
    title_ = new TextLine(title, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink);
    texts_->addWidget(title_);
    row_->addLayout(texts_, 1);
    if (selected_)
        row_->addWidget(new CheckMark, 0, Qt::AlignVCenter);
}

QString ChoiceRow::title() const
{
    return title_->text();
}

void ChoiceRow::setLeading(TvIcon icon)
{
    if (!leading_) {
        leading_ = new IconLabel(icon, 20, selected_ ? AppColors::primary : AppColors::muted);
        row_->insertWidget(0, leading_, 0, Qt::AlignVCenter);
    }
    leading_->setIcon(icon);
}

void ChoiceRow::setSubtitle(const QString& text)
{
    auto* sub = new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(2);
    texts_->addWidget(sub);
}

void ChoiceRow::setTrailingText(const QString& text)
{
    if (selected_)
        return;
    if (!trailing_) {
        trailing_ = new TextLine(text, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted);
        trailing_->setForceLtr(true);
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    trailing_->setText(text);
}

void ChoiceRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(selected_ ? AppColors::primary : AppColors::border), 1));
    p.setBrush(QColor(selected_ ? AppColors::tint : AppColors::card));
    p.drawRoundedRect(r, 14, 14);
}

void ChoiceRow::mouseReleaseEvent(QMouseEvent* event)
{
    // After the event: the choice closes the sheet that holds this row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        QTimer::singleShot(0, this, onTap_);
}

QWidget* choiceSheetContent(const QString& title, const QList<ChoiceRow*>& rows)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    column->addWidget(new TextLine(title, AppTextStyles::font(TextRole::heading), AppColors::ink));
    column->addSpacing(12);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addSpacing(8);
        column->addWidget(rows.at(i));
    }
    return content;
}
