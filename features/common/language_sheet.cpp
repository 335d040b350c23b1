/*
 * Offers the languages in a sheet and carries a choice through the program. A tap on the pill
 * starts the sheet's coroutine, and a tapped row closes the sheet with its code. Only then is the
 * code stored, set on the running translation and, for a signed-in session, followed by a profile
 * refresh and a push registration. The pill keeps no language of its own: it reads the current one
 * whenever it is measured or painted.
 */
#include "features/common/language_sheet.h"

#include "core/push/push_service.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QVBoxLayout>

const QList<QPair<QString, QString>>& kLanguages()
{
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("ar"), QStringLiteral("العربية")}, {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("en"), QStringLiteral("English")}, {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
    };
    return list;
}

QString languageName(const QString& code)
{
    for (const auto& [c, name] : kLanguages())
        if (c == code)
            return name;
    return {};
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
    // Without a session or a stored token the change ends here, on the device alone.
    if (!session || !AppStorage::token())
        co_return;
    // The profile carries texts of the service in the new language.
    try {
        // A refresh that throws is swallowed, so the push registration after it still runs and the
        // language already set stays.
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
    // Made before the rows because their callbacks close this very widget, the one shown below;
    // the code they pass to close is what the await receives.
    auto* holder = new QWidget;
    for (const auto& [code, label] : kLanguages()) {
        auto* row = new ChoiceRow(label, code == current, [holder, code = code] { AppOverlay::close(holder, code); });
        if (code != current)
            row->setTrailingText(code.toUpper());
        rows.append(row);
    }
    auto* sheet = choiceSheetContent(TextKey("common.language"), rows);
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
    // The codes differ in width, so a new language needs a new size as well as a repaint.
    onLanguageChange(this, [this] {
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
    // Padding, icon, gap, text and padding: a text 20.3 wide gives 67.3, rounded up to 68 so that
    // the text is not squeezed.
    return QSize(qCeil(12 + 17 + 6 + fm.horizontalAdvance(shownCode()) + 12), kHeight);
}

void LanguagePill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one-pixel outline stays within the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(AppColors::white12), 1));
    p.setBrush(QColor(255, 255, 255, 13));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF iconRect(rtl ? width() - 12 - 17 : 12, (height() - 17) / 2.0, 17, 17);
    AppIcons::globe.paint(p, iconRect, 17, Qt::white, layoutDirection());
    p.setFont(AppTextStyles::font(TextRole::detail, QFont::Bold));
    p.setPen(Qt::white);
    // The text gets what sizeHint left for it. At width 68 that is 21, starting at 35 left to
    // right, or at 12 right to left, where the icon takes 39 to 56. These numbers and those in
    // sizeHint have to change together.
    const QRectF textRect = rtl ? QRectF(12, 0, width() - 12 - 17 - 6 - 12, height())
                                : QRectF(12 + 17 + 6, 0, width() - 12 - 17 - 6 - 12, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter, shownCode());
}
