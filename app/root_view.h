// The root view: the root navigator filling the window, opened at "/splash", with the offline
// banner laid over every page. A press outside the focused text field takes its focus away.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class Navigator;
class OfflineBanner;
class Subscription;

class RootView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinTextScale = 0.9;
    static constexpr double kMaxTextScale = 1.25;

    // Starts the translations and the root navigator at "/splash".
    explicit RootView(QWidget* parent = nullptr);
    ~RootView() override;

    Navigator* navigator() const { return navigator_; }
    OfflineBanner* banner() const { return banner_; }

    // The platform's text scaling as every page sees it.
    static double clampTextScale(double platformScale);
    // The clamped scaling of the platform's reading in force.
    static double textScale();
    // Replaces the platform's reading (tests); an empty function goes back to the system's
    // setting (Windows' text size, 1 elsewhere).
    static void setPlatformTextScale(std::function<double()> provider);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the fonts of the interface the clamped text scaling and re-applies the theme.
    void applyTextScale_();
    void layOut_();
    void dropFocusOutside_(QWidget* pressed);

    Navigator* navigator_ = nullptr;
    OfflineBanner* banner_ = nullptr;
    std::unique_ptr<Subscription> themeWatch_;
};
