#include "app/root_view.h"

#include "app/i18n/app_translations.h"
#include "app/routes/app_pages.h"
#include "core/state/obs.h"
#include "ui/kit/feedback/offline_banner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_service.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

std::function<double()>& platformTextScale()
{
    static std::function<double()> provider;
    return provider;
}

bool isTextInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The field a focused editor belongs to: the kit's text field around it, else the editor itself.
const QWidget* fieldOf(const QWidget* focused)
{
    for (const QWidget* w = focused; w; w = w->parentWidget()) {
        if (qobject_cast<const AppTextField*>(w))
            return w;
    }
    return focused;
}

} // namespace

RootView::RootView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootView"));
    AppTranslations::start();

    navigator_ = new Navigator(AppPages::table().factory(), this);
    navigator_->setObjectName(QStringLiteral("rootNavigator"));
    navigator_->makeRoot();

    // Last child: over every page, sheet and dialog.
    banner_ = new OfflineBanner(this);
    banner_->raise();

    themeWatch_ = std::make_unique<Subscription>(ThemeService::I().rebuildCount().listen([this](const int&) {
        applyTextScale_();
        update();
    }));

    applyTextScale_();
    qApp->installEventFilter(this);
    layOut_();
    navigator_->start(QString::fromLatin1(AppPages::kInitialRoute));
}

RootView::~RootView()
{
    qApp->removeEventFilter(this);
}

double RootView::clampTextScale(double platformScale)
{
    // A reading that is no number at all leaves the text as designed.
    if (!std::isfinite(platformScale))
        return 1.0;
    return std::clamp(platformScale, kMinTextScale, kMaxTextScale);
}

double RootView::textScale()
{
    return clampTextScale(platformTextScale() ? platformTextScale()() : 1.0);
}

void RootView::setPlatformTextScale(std::function<double()> provider)
{
    platformTextScale() = std::move(provider);
}

bool RootView::followTextScale()
{
    const double scale = textScale();
    if (scale == AppFonts::textScale())
        return false;
    applyTextScale_();
    return true;
}

void RootView::applyTextScale_()
{
    AppFonts::setTextScale(textScale());
    // The application font and the style sheet's sizes come from the scaled fonts.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::apply(*app);
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut_();
}

void RootView::layOut_()
{
    navigator_->setGeometry(rect());
    banner_->raise(); // it follows this view's width on its own
}

bool RootView::eventFilter(QObject* watched, QEvent* event)
{
    // Let the press through: Qt has already moved the focus to a control that takes it by click.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* pressed = qobject_cast<QWidget*>(watched);
        if (pressed && pressed->window() == window() && (pressed == this || isAncestorOf(pressed)))
            dropFocusOutside_(pressed);
    }
    return QWidget::eventFilter(watched, event);
}

void RootView::dropFocusOutside_(QWidget* pressed)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !isTextInput(focused) || !isAncestorOf(focused))
        return;
    const QWidget* field = fieldOf(focused);
    if (pressed == field || field->isAncestorOf(pressed))
        return;
    focused->clearFocus();
}
