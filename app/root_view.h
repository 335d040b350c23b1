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
    // The platform's reading (the host's, of the desktop's text size); an empty function reads
    // 1, the text as designed.
    static void setPlatformTextScale(std::function<double()> provider);
    // The platform's reading may have changed while the application runs: the fonts take the
    // new clamped scaling. True when it differs from the one in force, so that the pages built
    // with the old sizes can be built again.
    static bool followTextScale();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the fonts of the interface the clamped text scaling and re-applies the theme.
    static void applyTextScale_();
    void layOut_();
    void dropFocusOutside_(QWidget* pressed);

    Navigator* navigator_ = nullptr;
    OfflineBanner* banner_ = nullptr;
    std::unique_ptr<Subscription> themeWatch_;
};
