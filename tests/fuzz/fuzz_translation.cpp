// The translation lookup with placeholders. Input: a first line, the text; then one "name=value"
// a line. Values go in as they are; a text where no name follows an "@" comes back unchanged.
#include "core/state/translation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [text, rest] = fuzz::firstLine(fuzz::bytes(data, size));
    const QString shown = QString::fromUtf8(text);
    QList<std::pair<QString, QString>> params;
    for (const QByteArray& line : rest.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0)
            params.append({QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1))});
    }
    Translation& t = Translation::instance();
    t.setTables({{QStringLiteral("en"), {{QStringLiteral("fuzz.key"), shown}}}});
    const QString out = t.lookup(QStringLiteral("fuzz.key"), params);

    bool anyName = false;
    for (const auto& [name, value] : params)
        anyName = anyName || (!name.isEmpty() && shown.contains(QLatin1Char('@') + name));
    if (!anyName && out != shown)
        fuzz::broken("a text without placeholders changed");
    return 0;
}
