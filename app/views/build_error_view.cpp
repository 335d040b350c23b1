/*
 * Turns an exception thrown while a widget is being built into a widget that shows it. guard runs
 * the builder and, on a throw, calls forCurrentException, which logs the failure and fills a new
 * view with its description and stack.
 */
#include "app/views/build_error_view.h"

#include "core/utils/error_log.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

BuildErrorView::BuildErrorView(const QString& error, const QString& stack, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("buildErrorView"));
    // The error reads the same in every language: never mirrored.
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("buildErrorText"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Keyboard selection brings a caret even in read-only text; zero width hides it.
    text_->setCursorWidth(0);
    text_->setFont(AppTextStyles::font(TextRole::footnote, TextFamily::latin));
    text_->document()->setDocumentMargin(kPadding);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, QColor::fromRgba(kSurface));
    palette.setColor(QPalette::Text, QColor::fromRgba(kText));
    text_->setPalette(palette);
    // Repeats kText and kSurface as literals, so change them together.
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFF4F4; color: #9B1C1C; border: none; }"));
    text_->setPlainText(ErrorLog::viewText(error, stack));
    layout->addWidget(text_);
}

QString BuildErrorView::text() const
{
    return text_->toPlainText();
}

QWidget* BuildErrorView::guard(const std::function<QWidget*()>& build)
{
    try {
        // Covers only what is thrown before build returns, not later failures in the widget's
        // events.
        return build();
    } catch (...) {
        return forCurrentException();
    }
}

BuildErrorView* BuildErrorView::forCurrentException(QWidget* parent)
{
    // Null outside a catch block, so this must run while the exception is being handled.
    const std::exception_ptr error = std::current_exception();
    const QString stack = ErrorLog::currentStack();
    ErrorLog::logException(error, stack);
    // guard passes no parent, so its caller has to take ownership of the view.
    return new BuildErrorView(ErrorLog::describe(error), stack, parent);
}

void BuildErrorView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kSurface));
}
