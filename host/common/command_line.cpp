/*
 * Splits a Windows command line into arguments and gives them out as UTF-8 without the program
 * name. The scan keeps two counts: backslashes not yet written, whose meaning depends on whether a
 * quote follows, and quotes, which tell whether a blank separates. A second entry takes arguments
 * that are already split.
 */
#include "host/common/command_line.h"

#include "host/common/utf8.h"

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line)
{
    std::vector<std::u16string> args;
    size_t i = 0;
    const size_t n = line.size();

    // The program name: no escapes, a quoted name runs to the next quote.
    std::u16string program;
    if (i < n && line[i] == u'"') {
        ++i;
        while (i < n && line[i] != u'"')
            program += line[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !isBlank(line[i]))
            program += line[i++];
    }
    // Added even when empty, so the result has at least one element and the arguments start at
    // index 1.
    args.push_back(std::move(program));
    while (i < n && isBlank(line[i]))
        ++i;

    // qcount is odd inside quotes; three quotes in a row give one literal quote.
    std::u16string current;
    bool inArgument = false;
    int qcount = 0;
    size_t backslashes = 0;
    while (i < n) {
        const char16_t c = line[i];
        // Blanks before an argument are already skipped, so this one ends an argument. Inside
        // quotes a blank falls through and is added as text.
        if (isBlank(c) && qcount % 2 == 0) {
            current.append(backslashes, u'\\');
            backslashes = 0;
            args.push_back(std::move(current));
            current.clear();
            inArgument = false;
            qcount = 0;
            while (i < n && isBlank(line[i]))
                ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\') {
            ++backslashes;
            ++i;
        } else if (c == u'"') {
            // Before a quote, two backslashes stand for one, and an odd one left over makes the
            // quote literal. Three backslashes and a quote give one backslash and a quote; two
            // give one backslash, and the quote opens or closes.
            current.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 0)
                ++qcount;
            else
                current += u'"';
            backslashes = 0;
            ++i;
            while (i < n && line[i] == u'"') {
                if (++qcount == 3) {
                    current += u'"';
                    qcount = 0;
                }
                ++i;
            }
            // An opening and a closing quote cancel out. In "a""b the quote after a makes 2 and
            // the next makes 3, which adds a literal quote: a"b.
            if (qcount == 2)
                qcount = 0;
        } else {
            // Backslashes with no quote after them are ordinary text, so C:\dir stays as it is.
            current.append(backslashes, u'\\');
            backslashes = 0;
            current += c;
            ++i;
        }
    }
    // Keeps an empty "" at the end as an argument, while trailing blanks add none.
    if (inArgument) {
        current.append(backslashes, u'\\');
        args.push_back(std::move(current));
    }
    return args;
}

std::vector<std::string> CommandLineArgsUtf8(std::u16string_view commandLine)
{
    const std::vector<std::u16string> argv = SplitCommandLine(commandLine);
    std::vector<std::string> out;
    for (size_t i = 1; i < argv.size(); ++i)
        out.push_back(WideToUtf8(argv[i].c_str()));
    return out;
}

std::vector<std::string> CommandLineArgsUtf8(int argc, const char* const* argv)
{
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        // A null or malformed argument becomes an empty text instead of being dropped, so later
        // ones keep their positions.
        out.emplace_back(IsValidUtf8(arg) ? std::string(arg) : std::string());
    }
    return out;
}
