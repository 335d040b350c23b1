// The lookup behind every visible text: a key in the current language, else in English,
// else the key itself, so a missing text shows up on screen rather than as a blank.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QTranslator;

class Translation : public QObject {
    Q_OBJECT

public:
    // Language code -> key -> text.
    using Tables = QMap<QString, QHash<QString, QString>>;

    static constexpr const char* kFallback = "en";

    // Reads one language's texts.
    using Reader = std::function<QHash<QString, QString>(const QString& code)>;

    static Translation& instance();

    void setTables(Tables tables);
    // The languages `read` can give: each is read when it is first set (English with the first),
    // so a language never shown costs nothing.
    void setTables(const QStringList& languages, Reader read);
    // Every language, reading those not read yet. On the thread the language is set on.
    const Tables& tables() const;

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
    // Reads `code` when the reader gives it and it is not read yet.
    void ensureRead(const QString& code) const;

    // Written only where the language is set: lookups read the current language and English,
    // both read before they become current.
    mutable Tables tables_;
    mutable QStringList unread_;
    Reader reader_;
    QString language_ = QString::fromLatin1(kFallback);
    bool applied_ = false;
    QTranslator* qtTranslator_ = nullptr;
};

QString tx(const QString& key);
QString tx(const QString& key, const QList<std::pair<QString, QString>>& params);
