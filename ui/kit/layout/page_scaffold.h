// The frame of every section page: a header (back button, title, subtitle, actions), the body
// (optionally scrolling with pull-to-refresh, optionally width-limited) and an optional bar at
// the bottom. It adapts to where it is shown: the shell on a wide window, the shell on a
// narrow window (above the floating bottom bar), or stand-alone on the root navigator.
#pragma once

#include "core/state/ui_text.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CircleBtn;
class Navigator;
class PullRefresh;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class TextLine;
class WidthLimit;

class PageScaffold : public QWidget {
    Q_OBJECT
public:
    enum class Place {
        WideShell,
        PhoneShell,
        StandAlone
    };

    static constexpr int kStandAloneMaxWidth = 980;
    static constexpr int kBackSize = 42;
    static constexpr int kBottomBarLift = 86;

    // A title or subtitle given as a key follows the language.
    explicit PageScaffold(const UiText& title, QWidget* body = nullptr, QWidget* parent = nullptr);
    ~PageScaffold() override;

    void setTitle(const UiText& title);
    void setSubtitle(const UiText& subtitle);
    // The page content (taken over; the previous one is deleted).
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    void setActions(const QList<QWidget*>& actions);
    // No value: the back button shows whenever the page's navigator can go back.
    void setCanBack(std::optional<bool> canBack);
    // Used only with `scroll` on.
    void setOnRefresh(std::function<QCoro::Task<void>()> onRefresh);
    void setScroll(bool scroll);
    void setMaxWidth(std::optional<int> maxWidth);
    // The action bar under the body (taken over).
    void setBottom(QWidget* bottom);

    Place place() const { return place_; }
    bool isWide() const { return place_ == Place::WideShell; }
    bool backShown() const;
    QMargins headerPadding() const;
    QMargins bodyPadding() const;
    QMargins bottomPadding() const;

    // Parts, for the pages' own checks.
    TextLine* titleLine() const { return title_; }
    TextLine* subtitleLine() const { return subtitle_; }
    CircleBtn* backButton() const { return back_; }
    QWidget* column() const { return column_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    PullRefresh* pullRefresh() const { return pull_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildBody_();
    void relayout_();
    void centre_();
    void watch_();
    Place resolvePlace_() const;
    Navigator* navigator_() const;

    QPointer<QWidget> body_;
    QList<QPointer<QWidget>> actions_;
    std::optional<bool> canBack_;
    std::function<QCoro::Task<void>()> onRefresh_;
    bool scroll_ = false;
    std::optional<int> maxWidth_;
    QPointer<QWidget> bottom_;

    Place place_ = Place::StandAlone;
    QHBoxLayout* outer_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QWidget* header_ = nullptr;
    QHBoxLayout* headerLayout_ = nullptr;
    CircleBtn* back_ = nullptr;
    QWidget* backGap_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* subtitle_ = nullptr;
    QHBoxLayout* actionsLayout_ = nullptr;
    QWidget* bodyArea_ = nullptr; // the scroll area or the padded host
    QWidget* bodyHost_ = nullptr; // holds the padding
    WidthLimit* limit_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    PullRefresh* pull_ = nullptr;
    QWidget* bottomHost_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    QPointer<Navigator> watchedNavigator_;
};
