// The sign-in failure box: a warning glyph and the message on a faint danger fill. Showing and
// hiding it animate its height; each showing shakes it sideways once.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;
class TextLine;

class ErrorBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShakeMs = 400;
    static constexpr int kSizeMs = 250;

    explicit ErrorBox(QWidget* parent = nullptr);

    // None hides the box.
    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const { return message_; }
    // The offset of the shake now, in pixels.
    qreal shake() const { return shake_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fullHeight_(int width) const;
    void setShown_(qreal shown);

    std::optional<QString> message_;
    QWidget* box_;
    TextLine* text_;
    qreal shown_ = 0; // 0 collapsed, 1 at full height
    qreal shake_ = 0;
    QPointer<QVariantAnimation> sizeAnim_;
    QPointer<QVariantAnimation> shakeAnim_;
};
