#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

// What the desktop prefers, from the freedesktop settings portal when a session bus answers:
// a dark appearance (its color-scheme, else the lightness of the palette the platform gave at
// start), animations (the desktop's enable-animations, else on) and the text scaling factor
// (else 1).
class DesktopSettings : public QObject {
    Q_OBJECT
public:
    explicit DesktopSettings(QObject* parent = nullptr);

    bool prefersDark() const;
    bool animationsEnabled() const;
    double textScale() const;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    // 1 prefers dark, 2 prefers light; none or 0 leaves it to the palette.
    std::optional<unsigned int> portalScheme_;
    std::optional<bool> portalAnimations_;
    std::optional<double> portalTextScale_;
    // Read before the application lays its own palette over the platform's.
    bool paletteDark_ = false;
};
