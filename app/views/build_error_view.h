// What stands in place of a part of the screen whose building failed: the error and its stack
// as selectable text on a pale red surface. The failure is logged before it shows.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPlainTextEdit;

class BuildErrorView : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 kSurface = 0xFFFFF4F4;
    static constexpr quint32 kText = 0xFF9B1C1C;
    static constexpr int kPadding = 16;

    BuildErrorView(const QString& error, const QString& stack, QWidget* parent = nullptr);

    // The text shown, as ErrorLog::viewText gives it.
    QString text() const;

    // The widget `build` makes, or, when it throws, the failure logged and this view in its place.
    static QWidget* guard(const std::function<QWidget*()>& build);
    // For a catch block: logs the exception being handled and gives the view for it.
    static BuildErrorView* forCurrentException(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* text_ = nullptr;
};
