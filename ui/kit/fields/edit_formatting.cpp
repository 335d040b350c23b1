/*
 * Passes each edit of the user through the formatter chain together with the text and selection
 * from before it, then writes the result back into the widget if it differs. Both classes keep
 * that earlier state in `last_`, refreshed after each pass and on cursor moves, so the formatters
 * can compare old with new. While they write back, `applying_` mutes their own handlers.
 */
#include "ui/kit/fields/edit_formatting.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

LineEditFormatting::LineEditFormatting(QLineEdit* edit, TextInputFormatters formatters)
    : QObject(edit), edit_(edit), formatters_(std::move(formatters))
{
    remember_();
    connect(edit_, &QLineEdit::textEdited, this, &LineEditFormatting::edited_);
    // Fires for `setText` by the program too, which `textEdited` does not: without it the next
    // edit would be compared with stale text.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!applying_)
            remember_();
    });
    connect(edit_, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!applying_)
            remember_();
    });
    connect(edit_, &QLineEdit::selectionChanged, this, [this] {
        if (!applying_)
            remember_();
    });
}

void LineEditFormatting::remember_()
{
    last_.text = edit_->text();
    // With nothing selected `selectionStart()` is -1, so the cursor serves as both ends.
    if (edit_->hasSelectedText()) {
        last_.selectionStart = edit_->selectionStart();
        last_.selectionEnd = edit_->selectionEnd();
    } else {
        last_.selectionStart = last_.selectionEnd = edit_->cursorPosition();
    }
}

void LineEditFormatting::edited_(const QString& text)
{
    const int cursor = edit_->cursorPosition();
    const TextEditValue next{text, cursor, cursor};
    const TextEditValue out = applyFormatters(formatters_, last_, next);
    if (out.text != text) {
        // `setText` moves the cursor to the end; the flag keeps that halfway state out of `last_`.
        applying_ = true;
        edit_->setText(out.text);
        // Clamped to the new text: a position of 5 in a text of 3 characters becomes 3.
        edit_->setCursorPosition(qBound(0, out.selectionEnd, int(out.text.size())));
        applying_ = false;
    } else if (out.selectionEnd != cursor) {
        edit_->setCursorPosition(qBound(0, out.selectionEnd, int(out.text.size())));
    }
    remember_();
    Q_EMIT edited(edit_->text());
}

PlainTextFormatting::PlainTextFormatting(QPlainTextEdit* edit, TextInputFormatters formatters)
    : QObject(edit), edit_(edit), formatters_(std::move(formatters))
{
    last_.text = edit_->toPlainText();
    connect(edit_, &QPlainTextEdit::textChanged, this, &PlainTextFormatting::changed_);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (applying_)
            return;
        const QTextCursor c = edit_->textCursor();
        last_.selectionStart = c.selectionStart();
        last_.selectionEnd = c.selectionEnd();
    });
}

void PlainTextFormatting::changed_()
{
    // `insertText` below raises `textChanged` again; this stops that second pass.
    if (applying_)
        return;
    const QString text = edit_->toPlainText();
    // The program's text becomes the base for the next edit, with the cursor taken at its end, and
    // `edited` is not emitted.
    if (programmatic_) {
        last_ = TextEditValue{text, int(text.size()), int(text.size())};
        return;
    }
    const int cursor = edit_->textCursor().position();
    const TextEditValue out = applyFormatters(formatters_, last_, TextEditValue{text, cursor, cursor});
    const bool changed = out.text != text;
    if (changed) {
        applying_ = true;
        // Through the cursor, so the change stays one step of the undo history.
        QTextCursor c(edit_->document());
        c.select(QTextCursor::Document);
        c.insertText(out.text);
        QTextCursor at = edit_->textCursor();
        at.setPosition(qBound(0, out.selectionEnd, int(out.text.size())));
        edit_->setTextCursor(at);
        applying_ = false;
    }
    // The document is read again only when the formatters changed it.
    const int position = edit_->textCursor().position();
    last_ = TextEditValue{changed ? edit_->toPlainText() : text, position, position};
    Q_EMIT edited(last_.text);
}
