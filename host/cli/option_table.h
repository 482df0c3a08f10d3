// Every command-line option of the tool, declared once: its names, the
// value it takes, where the parser puts what it is given, and its help.
// The parser registers the options with CLI11 from this table and --help
// lists them from it, so the manual page and the bash completion, which
// read --help, follow it too. An option is added here, with its field in
// OptionWords and, where its words need converting, a line in the parser.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/option_words.h"

namespace CLI {
class App;
}

namespace render {

// Where the parser puts an option's words: a flag; a value, of which the
// last one given counts; a value that may be given again and again; the
// settings, one option per name.
using OptionField = std::variant<bool OptionWords::*, std::string OptionWords::*,
                                 std::vector<std::string> OptionWords::*, SettingWords OptionWords::*>;

// What the parser refuses of a value before it is converted. Values it
// lets through as they are (numbers, labels) are checked where they are
// converted.
enum class Refuse {
    Nothing,
    Empty,        // "--preset ''": the option needs a value
    EmptyOrDash,  // and '-': standard input and output are only for INPUT and OUTPUT
};

struct CommandOption {
    // Comma separated: aliases of one option ("--quiet,-q"), or for the
    // settings one option per name ("--input,--treble,--bass").
    std::string names;
    // The value's name in --help, after each name: FILE, DIR, N, ..., or the
    // values themselves ("32|64"); empty for a flag. The bash completion
    // completes by it: folders after DIR, the values themselves, encodings
    // after [C:]E, nothing after other capitals but FILE and PLUGIN.
    std::string value;
    OptionField field;
    std::string help;  // one paragraph, wrapped by --help
    Refuse refuse = Refuse::Nothing;
};

// Options listed together in --help under a heading, with a paragraph after
// them where they need one.
struct OptionGroup {
    std::string heading;
    std::vector<CommandOption> options;
    std::string note = {};
};

// Its names, split at the commas.
std::vector<std::string> optionNames(const CommandOption& option);

// Every option, in --help's order. Any thread.
const std::vector<OptionGroup>& optionTable();

// Registers every option of the table with app, to fill words.
void registerOptions(CLI::App& app, OptionWords& words);

// Once app has parsed into words: refuses an option of one value given more
// than once, and each value the table says to, in the table's order. Throws
// UsageError naming the option.
void refuseValues(const CLI::App& app, const OptionWords& words);

}  // namespace render
