// The lookup behind every visible text: a key in the current language, else in English,
// else the key itself, so a missing text shows up on screen rather than as a blank.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <utility>

class QTranslator;

class Translation : public QObject {
    Q_OBJECT

public:
    // Language code -> key -> text.
    using Tables = QMap<QString, QHash<QString, QString>>;

    static constexpr const char* kFallback = "en";

    static Translation& instance();

    void setTables(Tables tables);
    const Tables& tables() const { return tables_; }

    // "en" until a language is set.
    QString language() const { return language_; }
    // Also turns the application's layout direction, the default QLocale and Qt's own
    // translations (standard buttons, dialogs) to the language.
    void setLanguage(const QString& code);
    bool isRtl() const { return language_ == QLatin1String("ar"); }

    QString lookup(const QString& key) const;
    // Each "@" + name is replaced by its value, in the order given: a name that begins
    // another ("n" and "name") must come after it. A placeholder without a value stays.
    QString lookup(const QString& key, const QList<std::pair<QString, QString>>& params) const;

Q_SIGNALS:
    void languageChanged(const QString& code);

private:
    Translation() = default;

    void applyToApplication();

    Tables tables_;
    QString language_ = QString::fromLatin1(kFallback);
    bool applied_ = false;
    QTranslator* qtTranslator_ = nullptr;
};

QString tx(const QString& key);
QString tx(const QString& key, const QList<std::pair<QString, QString>>& params);
