#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a Windows command line the way CommandLineToArgvW does: the program name
// (index 0) ends at the next quote when it starts with one and at the first blank
// otherwise; later arguments follow the backslash and quote rules of the C runtime.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// The arguments after the program name, each as UTF-8; one that cannot be converted
// keeps its place as the empty string.
std::vector<std::string> CommandLineArgsUtf8(std::u16string_view commandLine);

// The same for a POSIX argument vector, whose arguments arrive as bytes.
std::vector<std::string> CommandLineArgsUtf8(int argc, const char* const* argv);
