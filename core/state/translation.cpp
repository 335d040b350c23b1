#include "core/state/translation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QStringList& toolkitLanguages()
{
    static const QStringList codes = {QStringLiteral("ar"), QStringLiteral("tr"), QStringLiteral("en"),
                                      QStringLiteral("fr"), QStringLiteral("de")};
    return codes;
}

QLocale localeFor(const QString& code)
{
    // Qt's plain Arabic locale writes Arabic-Indic digits in spin boxes and calendars;
    // the Emirates variant has the same month names with ASCII digits.
    if (code == QLatin1String("ar"))
        return QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates);
    return QLocale(code);
}

} // namespace

Translation& Translation::instance()
{
    // Never destroyed: views may still ask for texts while the process tears down.
    static Translation* const translation = new Translation;
    return *translation;
}

void Translation::setTables(Tables tables)
{
    tables_ = std::move(tables);
    unread_.clear();
    reader_ = nullptr;
}

void Translation::setTables(const QStringList& languages, Reader read)
{
    tables_.clear();
    unread_ = languages;
    reader_ = std::move(read);
    ensureRead(QString::fromLatin1(kFallback));
    ensureRead(language_);
}

void Translation::ensureRead(const QString& code) const
{
    if (!reader_ || !unread_.contains(code))
        return;
    unread_.removeOne(code);
    tables_.insert(code, reader_(code));
}

const Translation::Tables& Translation::tables() const
{
    for (const QString& code : QStringList(unread_))
        ensureRead(code);
    return tables_;
}

void Translation::setLanguage(const QString& code)
{
    const bool changed = code != language_;
    // Before it becomes current: what follows the switch finds its texts at once.
    ensureRead(code);
    language_ = code;
    if (changed || !applied_)
        applyToApplication();
    if (changed)
        Q_EMIT languageChanged(language_);
}

void Translation::applyToApplication()
{
    QLocale::setDefault(localeFor(language_));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(isRtl() ? Qt::RightToLeft : Qt::LeftToRight);
    if (!QCoreApplication::instance())
        return;
    applied_ = true;

    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_);
        delete qtTranslator_;
        qtTranslator_ = nullptr;
    }
    if (!toolkitLanguages().contains(language_))
        return;
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_") + language_, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator_ = translator;
    } else {
        delete translator;
    }
}

QString Translation::lookup(const QString& key) const
{
    static const QString fallback = QString::fromLatin1(kFallback);
    for (const QString* code : {&language_, &fallback}) {
        const auto table = tables_.constFind(*code);
        if (table == tables_.cend())
            continue;
        const auto text = table->constFind(key);
        if (text != table->cend())
            return *text;
    }
    return key;
}

QString Translation::lookup(const QString& key, const QList<std::pair<QString, QString>>& params) const
{
    const QString text = lookup(key);
    if (params.isEmpty())
        return text;
    // One pass over the text: a value is never read again for placeholders, so a name that
    // holds "@n" stays as typed. At each "@" the first name in the caller's order that follows wins.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('@')); at >= 0; at = text.indexOf(QLatin1Char('@'), from)) {
        out += QStringView(text).mid(from, at - from);
        from = at + 1;
        bool replaced = false;
        for (const auto& [name, value] : params) {
            if (!name.isEmpty() && QStringView(text).mid(at + 1).startsWith(name)) {
                out += value;
                from = at + 1 + name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += QLatin1Char('@');
    }
    out += QStringView(text).mid(from);
    return out;
}

QString tx(const QString& key)
{
    return Translation::instance().lookup(key);
}

QString tx(const QString& key, const QList<std::pair<QString, QString>>& params)
{
    return Translation::instance().lookup(key, params);
}
