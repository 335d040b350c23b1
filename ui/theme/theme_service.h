// The theme mode ("auto", "light", "dark"), the process-wide dark flag and the restart on a flip.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Kept out of this header: moc cannot parse what obs.h includes.
template <class T>
class Obs;

class ThemeService : public QObject {
    Q_OBJECT
public:
    static ThemeService& I();

    // The flag every colour token reads; false until `init`.
    static bool isDark() { return isDark_; }

    // Sets the dark flag from the stored mode and starts following the platform's brightness.
    void init();
    // Stores the mode, then applies it.
    void setMode(const QString& mode);
    // The stored mode ("auto" when none is stored).
    QString mode() const;
    // The platform's brightness changed: re-applied only while the mode is "auto".
    void didChangePlatformBrightness();

    // Goes up by one on every flip of the dark flag; the root view rebuilds when it changes.
    const Obs<int>& rebuildCount() const;

    // Whether the system prefers a dark appearance. The host may give its own reading; an
    // empty function restores the default, the brightness of the platform's palette.
    void setSystemPrefersDark(std::function<bool()> provider);
    // Called once after each flip of the dark flag, when pending repaints have run, to land
    // the interface again in the new colours.
    void setRestartHook(std::function<void()> hook);

Q_SIGNALS:
    void darkChanged(bool dark);
    // The stored mode changed (with or without a flip of the dark flag).
    void modeChanged(const QString& mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeService();
    ~ThemeService() override;

    bool resolve_(const QString& mode) const;
    bool systemDark_() const;
    void apply_();

    static inline bool isDark_ = false;
    std::unique_ptr<Obs<int>> rebuildCount_;
    std::function<bool()> systemPrefersDark_;
    std::function<void()> restartHook_;
    bool observing_ = false;
    bool restartPending_ = false;
};
