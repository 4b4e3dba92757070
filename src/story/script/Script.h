#pragma once

#include "story/commands/Command.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Story {

/// A parameter of a command line as written: its name (empty for the nameless one) and text.
struct WrittenParameter {
    std::string name;
    std::string text;
    bool quoted = false;
};

/// One line of a script.
struct ScriptLine {
    enum class Kind { Empty, Comment, Label, Command, Text };
    Kind kind = Kind::Empty;
    int lineNumber = 0;
    std::string label;                               ///< of a label line
    const CommandRegistry::Entry* command = nullptr; ///< of a command line
    std::vector<WrittenParameter> parameters;
    std::string speaker; ///< of a text line, when it has one
    std::string text;    ///< of a text line
    /// Of `@if` and `@else`: the line of the next `@else` or of the `@endIf`; of `@endIf`: none.
    int nextBranch = -1;
    /// Of `@if` and `@else`: the line of the block's `@endIf`.
    int blockEnd = -1;

    bool Playable() const { return kind == Kind::Command || kind == Kind::Text; }
};

/// A position given by its label, so that editing another scene keeps it valid.
struct LabelSpot {
    std::string label; ///< empty: from the start of the script
    int offset = 0;    ///< lines after the label line (or after the start)
    bool operator==(const LabelSpot&) const = default;
};

/// A parsed script. Commands are checked against the registry when it is read; a script with any
/// fault is never made (ParseScript raises with all of them).
class Script {
public:
    const std::string& Name() const { return name; }
    const std::vector<ScriptLine>& Lines() const { return lines; }
    int LineCount() const { return static_cast<int>(lines.size()); }
    const ScriptLine& Line(int index) const;

    /// The line index of a label, or -1.
    int FindLabel(std::string_view label) const;
    /// The label at or above a line and the distance from it.
    LabelSpot SpotOf(int lineIndex) const;
    /// Back from a label spot; raises ScriptError when the label is gone or the spot is past the end.
    int IndexOf(const LabelSpot& spot) const;

    /// A fresh command for a command or text line, its parameters given as written.
    std::unique_ptr<Command> CreateCommand(int lineIndex) const;

    /// An English text that the script shows, and the line it is on.
    struct LocalizableLine {
        int lineNumber;
        std::string text;
    };
    /// Every English text that the script shows (text lines and localisable parameters).
    std::vector<LocalizableLine> LocalizableTexts() const;

    /// A jump to a label of another script, checked when the scripts are loaded together.
    struct ExternalTarget {
        int lineNumber;
        std::string script;
        std::string label;
    };
    const std::vector<ExternalTarget>& ExternalTargets() const { return externalTargets; }

private:
    friend std::shared_ptr<Script> ParseScript(std::string name, std::string_view text,
                                               const CommandRegistry& registry, bool transient);
    std::string name;
    std::vector<ScriptLine> lines;
    std::unordered_map<std::string, int> labels;
    std::vector<int> labelOfLine; // the index in `labelLines` of the label above each line, or -1
    std::vector<int> labelLines;
    std::vector<ExternalTarget> externalTargets;
    bool transient = false;
};

/// Reads a script. Every fault of the file (syntax, an unknown command or parameter, a missing
/// required parameter, a bad value, an unknown label, broken UTF-8, unbalanced `@if`) is collected,
/// and then raised at once as a ScriptError of lines `name.story:line: what is wrong`. A transient
/// script's `.label` targets refer to the main script, so they are checked when they run.
std::shared_ptr<Script> ParseScript(std::string name, std::string_view text,
                                    const CommandRegistry& registry = CommandRegistry::Global(),
                                    bool transient = false);

/// The translations of a script for one locale: English text to translated text.
class ScriptTranslations {
public:
    /// Reads `scripts/<name>.<locale>.tsv`: an English text, a tab, its translation, one pair a line.
    /// Raises ScriptError with every faulty line.
    static ScriptTranslations Parse(const std::string& fileName, std::string_view text);
    const std::string* Find(const std::string& english) const;
    std::size_t Count() const { return pairs.size(); }

private:
    std::unordered_map<std::string, std::string> pairs;
};

} // namespace Story
