// The body of a settings page that loads one answer: placeholder rows until the first answer has
// come, the error view with its retry when that load failed, then the page's own content, which
// stays as it was (and no error shows) when a later reload fails.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class QStackedLayout;
class QVBoxLayout;

class AnswerStack : public QWidget {
public:
    AnswerStack(int skeletons, int skeletonHeight, QWidget* content, QWidget* parent = nullptr);

    // No answer yet: the error view of `error` with `retry`, or the placeholders when the first
    // load is still running.
    void showWaiting(const std::exception_ptr& error, std::function<void()> retry);
    void showContent();
    // The content once there is an answer, built by `build` into the content widget the first
    // time; until then `showWaiting`. True when the content shows.
    bool show(bool answered, const std::exception_ptr& error, std::function<void()> retry,
              const std::function<QWidget*()>& build);

    bool skeletonShown() const;
    bool errorShown() const;

private:
    QStackedLayout* stack_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    QWidget* content_ = nullptr;
    bool built_ = false;
};
