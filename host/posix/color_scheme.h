#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

// The desktop's light or dark preference: the freedesktop settings portal's
// color-scheme when a session bus answers, else the palette's own lightness.
class ColorScheme : public QObject {
    Q_OBJECT
public:
    explicit ColorScheme(QObject* parent = nullptr);

    bool prefersDark() const;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    // 1 prefers dark, 2 prefers light; none or 0 leaves it to the palette.
    std::optional<unsigned int> portalScheme_;
};
