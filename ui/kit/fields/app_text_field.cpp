#include "ui/kit/fields/app_text_field.h"

#include "core/state/obs.h"
#include "core/state/translation.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/fields/edit_formatting.h"
#include "ui/kit/fields/field_frame.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr TvIcon kEyeHidden = AppIcons::eye;
constexpr TvIcon kEyeShown = AppIcons::eyeSlash;

// The small "optional" pill beside a label.
class OptionalTag : public QWidget {
public:
    explicit OptionalTag(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font_());
        return QSize(fm.horizontalAdvance(tx(QStringLiteral("common.optional"))) + 16, fm.height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface.color());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(AppColors::muted.color());
        p.setFont(font_());
        p.drawText(rect(), Qt::AlignCenter, tx(QStringLiteral("common.optional")));
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            updateGeometry();
    }

private:
    static QFont font_() { return AppTextStyles::font(TextRole::labelSmall); }
};

QFont editorFont()
{
    return AppTextStyles::font(TextRole::bodyLarge, QFont::Medium);
}

QString editorStyle()
{
    return QStringLiteral("border: none; background: transparent; padding: 0; margin: 0; color: %1;"
                          " selection-background-color: %2; selection-color: %1;")
        .arg(AppColors::ink.color().name(QColor::HexArgb), AppColors::primary.withOpacity(0.25).name(QColor::HexArgb));
}

void setPlaceholderColour(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::PlaceholderText, AppColors::faint.color());
    pal.setColor(QPalette::Text, AppColors::ink.color());
    w->setPalette(pal);
}

// The characters a field of `type` may hold; none for free text.
std::optional<QRegularExpression> allowedCharacters(KeyboardType type)
{
    switch (type) {
    case KeyboardType::number:
        return QRegularExpression(QStringLiteral("[0-9]"));
    case KeyboardType::decimal:
        // Either separator: the shop's staff type the one of their keyboard.
        return QRegularExpression(QStringLiteral("[0-9.,]"));
    case KeyboardType::phone:
        return QRegularExpression(QStringLiteral("[0-9+()\\- ]"));
    default:
        return std::nullopt;
    }
}

} // namespace

AppTextField::AppTextField(Obs<QString>& controller, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      labelRow_(new QWidget(this)),
      label_(new TextLine(QString(), AppTextStyles::font(TextRole::labelLarge), AppColors::ink, labelRow_)),
      optionalTag_(new OptionalTag(labelRow_)),
      frame_(new FieldFrame(true, this)),
      prefix_(new TextLine(QString(), editorFont(), AppColors::muted, frame_)),
      error_(new TextLine(QString(), AppTextStyles::font(TextRole::bodySmall), AppColors::danger, this)),
      eye_(nullptr)
{
    label_->setFont(AppTextStyles::font(TextRole::labelLarge, QFont::DemiBold));
    auto* labelLayout = new QHBoxLayout(labelRow_);
    labelLayout->setContentsMargins(FieldFrame::kGlow, 0, FieldFrame::kGlow, 0);
    labelLayout->setSpacing(6);
    labelLayout->addWidget(label_);
    labelLayout->addWidget(optionalTag_);
    labelLayout->addStretch(1);
    label_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    error_->setMaxLines(2);
    error_->setContentsMargins(0, 0, 0, 0);
    prefix_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(labelRow_);
    column->addWidget(frame_);
    auto* errorRow = new QHBoxLayout;
    errorRow->setContentsMargins(FieldFrame::kGlow + 12, 0, FieldFrame::kGlow + 12, 0);
    errorRow->addWidget(error_);
    column->addLayout(errorRow);

    eye_ = new GlyphButton(kEyeHidden, 20, AppColors::muted, frame_);
    connect(eye_, &QAbstractButton::clicked, this, [this] { setTextHidden(!hidden_); });
    eye_->hide();

    labelRow_->hide();
    optionalTag_->hide();
    prefix_->hide();
    error_->hide();

    sub_ = std::make_unique<Subscription>(controller_.listen([this](const QString& v) {
        if (v != text())
            setEditorText_(v);
    }));
    rebuildEditor_();
}

AppTextField::~AppTextField() = default;

QWidget* AppTextField::editor() const
{
    if (multi_)
        return multi_;
    return line_;
}

QString AppTextField::text() const
{
    if (multi_)
        return multi_->toPlainText();
    return line_ ? line_->text() : QString();
}

void AppTextField::rebuildEditor_()
{
    const bool multi = !obscure_ && maxLines_ > 1;
    const bool hadFocus = editor() && editor()->hasFocus();
    if (line_)
        delete line_.data();
    if (multi_)
        delete multi_.data();
    lineFormatting_ = nullptr;
    multiFormatting_ = nullptr;

    QWidget* ed = nullptr;
    if (multi) {
        auto* m = new QPlainTextEdit(frame_);
        m->setFrameShape(QFrame::NoFrame);
        m->setTabChangesFocus(true);
        m->setPlaceholderText(hint_.text());
        m->setFont(editorFont());
        m->document()->setDocumentMargin(0);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setPlainText(controller_.get());
        // As tall as its laid-out lines, between the least and the most.
        const int lineH = QFontMetrics(editorFont()).lineSpacing();
        auto fit = [this, m, lineH] {
            const int least = minLines_ > 0 ? std::min(minLines_, maxLines_) : maxLines_;
            const int lines = int(std::ceil(m->document()->documentLayout()->documentSize().height()));
            m->setFixedHeight(lineH * std::clamp(lines, least, maxLines_) + 24);
        };
        fit();
        connect(m->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, m, fit);
        multiFormatting_ = new PlainTextFormatting(m, {});
        connect(multiFormatting_, &PlainTextFormatting::edited, this, [this](const QString& t) {
            controller_.set(t);
            Q_EMIT changed(t);
        });
        multi_ = m;
        ed = m;
    } else {
        auto* l = new QLineEdit(frame_);
        l->setFrame(false);
        l->setFont(editorFont());
        l->setPlaceholderText(hint_.text());
        l->setMinimumHeight(44);
        l->setText(controller_.get());
        l->setEchoMode(obscure_ && hidden_ ? QLineEdit::Password : QLineEdit::Normal);
        lineFormatting_ = new LineEditFormatting(l, {});
        connect(lineFormatting_, &LineEditFormatting::edited, this, [this](const QString& t) {
            controller_.set(t);
            Q_EMIT changed(t);
        });
        connect(l, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(text()); });
        line_ = l;
        ed = l;
    }
    ed->setStyleSheet(editorStyle());
    setPlaceholderColour(ed);
    ed->setEnabled(isEnabled());
    frame_->setEditor(ed);
    setFocusProxy(ed);
    applyFormatters_();
    applyDirection_();
    applyHints_();
    updateTrailing_();
    if (hadFocus)
        ed->setFocus();
}

void AppTextField::setEditorText_(const QString& value)
{
    if (multi_) {
        multiFormatting_->setProgrammatic(true);
        multi_->setPlainText(value);
        multiFormatting_->setProgrammatic(false);
    } else if (line_) {
        line_->setText(value);
    }
}

void AppTextField::applyFormatters_()
{
    TextInputFormatters chain;
    // A password keeps its digits exactly as typed.
    if (!obscure_)
        chain << latinDigitsInput();
    // A number, decimal or phone field takes only what such a value holds, so a typo never
    // reaches a value that is later read as nothing.
    if (const std::optional<QRegularExpression> allowed = allowedCharacters(keyboard_))
        chain << allowCharacters(*allowed);
    chain << formatters_;
    if (lineFormatting_)
        lineFormatting_->setFormatters(chain);
    if (multiFormatting_)
        multiFormatting_->setFormatters(chain);
}

void AppTextField::applyDirection_()
{
    const Qt::LayoutDirection dir = ltr_ ? Qt::LeftToRight : layoutDirection();
    // A phone reads left to right as a whole in every language: the dialling code, then the
    // number typed right after it, never "33+" at one end and the number at the other.
    const bool wholeLtr = ltr_ && (keyboard_ == KeyboardType::phone || !prefix_->text().isEmpty());
    if (wholeLtr)
        frame_->setLayoutDirection(Qt::LeftToRight);
    else
        frame_->unsetLayoutDirection();
    prefix_->setForceLtr(ltr_);
    // Absolute, because a line edit otherwise aligns by the direction of its own content.
    const Qt::Alignment start = Qt::AlignAbsolute | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (line_) {
        line_->setLayoutDirection(dir);
        line_->setAlignment(start | Qt::AlignVCenter);
    }
    if (multi_) {
        multi_->setLayoutDirection(dir);
        QTextOption o = multi_->document()->defaultTextOption();
        o.setTextDirection(dir);
        o.setAlignment(start);
        multi_->document()->setDefaultTextOption(o);
    }
}

void AppTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        applyDirection_();
    if (event->type() == QEvent::LanguageChange) {
        applyHint_();
        // The message shown stays the one of the same check, in the new language.
        if (validatorError_)
            validatorError_ = validator_ ? validator_(text()) : std::nullopt;
        updateError_();
    }
    QWidget::changeEvent(event);
}

void AppTextField::applyHints_()
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (keyboard_) {
    case KeyboardType::text:
        break;
    case KeyboardType::number:
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::decimal:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::email:
        hints = Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
        break;
    case KeyboardType::url:
        hints = Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
        break;
    case KeyboardType::multiline:
        hints = Qt::ImhMultiLine;
        break;
    }
    if (obscure_)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    if (QWidget* ed = editor())
        ed->setInputMethodHints(hints);
}

void AppTextField::updateTrailing_()
{
    GlyphButton* eye = eye_;
    if (obscure_) {
        if (suffix_)
            suffix_->hide();
        eye->setGlyph(hidden_ ? kEyeHidden : kEyeShown);
        frame_->setTrailing(eye);
    } else {
        eye->hide();
        frame_->setTrailing(suffix_);
    }
}

void AppTextField::setLabel(const UiText& label)
{
    labelText_ = label;
    refreshLabel_();
}

void AppTextField::refreshLabel_()
{
    label_->setText(labelText_);
    labelRow_->setVisible(!labelText_.isEmpty());
    optionalTag_->setVisible(!labelText_.isEmpty() && optional_);
}

void AppTextField::setOptional(bool optional)
{
    optional_ = optional;
    refreshLabel_();
}

void AppTextField::setHint(const UiText& hint)
{
    hint_ = hint;
    applyHint_();
}

void AppTextField::applyHint_()
{
    const QString hint = hint_.text();
    if (line_)
        line_->setPlaceholderText(hint);
    if (multi_)
        multi_->setPlaceholderText(hint);
}

void AppTextField::setIcon(TvIcon icon)
{
    frame_->setPrefixIcon(icon, 20);
}

void AppTextField::setValidator(Validator validator)
{
    validator_ = std::move(validator);
}

void AppTextField::setKeyboardType(KeyboardType type)
{
    keyboard_ = type;
    applyHints_();
    applyFormatters_();
    applyDirection_();
}

void AppTextField::setObscure(bool obscure)
{
    if (obscure_ == obscure)
        return;
    obscure_ = obscure;
    hidden_ = obscure;
    rebuildEditor_();
}

void AppTextField::setTextHidden(bool hidden)
{
    if (!obscure_)
        return;
    hidden_ = hidden;
    if (line_)
        line_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    updateTrailing_();
}

void AppTextField::setErrorText(const std::optional<UiText>& text)
{
    errorText_ = text;
    updateError_();
}

std::optional<QString> AppTextField::shownError() const
{
    if (validatorError_)
        return validatorError_;
    if (errorText_ && !errorText_->isEmpty())
        return errorText_->text();
    return std::nullopt;
}

void AppTextField::updateError_()
{
    const std::optional<QString> e = shownError();
    error_->setText(e.value_or(QString()));
    error_->setVisible(e.has_value());
    frame_->setError(e.has_value());
}

void AppTextField::setLtr(bool ltr)
{
    ltr_ = ltr;
    applyDirection_();
}

void AppTextField::setMaxLines(int lines)
{
    lines = qMax(1, lines);
    if (lines == maxLines_)
        return;
    maxLines_ = lines;
    rebuildEditor_();
}

void AppTextField::setMinLines(int lines)
{
    lines = qMax(0, lines);
    if (lines == minLines_)
        return;
    minLines_ = lines;
    rebuildEditor_();
}

void AppTextField::setPrefixText(const QString& text)
{
    prefix_->setText(text);
    prefix_->setVisible(!text.isEmpty());
    frame_->setLeading(text.isEmpty() ? nullptr : prefix_);
    applyDirection_();
}

void AppTextField::setInputFormatters(TextInputFormatters formatters)
{
    formatters_ = std::move(formatters);
    applyFormatters_();
}

void AppTextField::setSuffix(QWidget* suffix)
{
    if (suffix_ && suffix_ != suffix)
        suffix_->deleteLater();
    suffix_ = suffix;
    if (suffix)
        suffix->setParent(frame_);
    updateTrailing_();
}

void AppTextField::setAutofocus(bool autofocus)
{
    autofocus_ = autofocus;
}

void AppTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (autofocus_ && !autofocused_) {
        autofocused_ = true;
        QPointer<QWidget> ed = editor();
        QTimer::singleShot(0, this, [ed] {
            if (ed)
                ed->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool AppTextField::validate()
{
    validatorError_ = validator_ ? validator_(text()) : std::nullopt;
    updateError_();
    return !validatorError_.has_value();
}

void AppTextField::bind(FormKey& key, QWidget* form)
{
    key.attach(form, [form] { return validateAll(form); });
}

bool AppTextField::validateAll(QWidget* form)
{
    bool ok = true;
    for (AppTextField* f : form->findChildren<AppTextField*>()) {
        if (f->isEnabled())
            ok = f->validate() && ok;
    }
    return ok;
}
