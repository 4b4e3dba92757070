/*
 * Turns the text of a script into checked lines and makes fresh commands from them. ParseScript
 * hands the text to a ScriptReader, which sorts each line into a kind, tries written parameters on
 * the command's prototype in the registry and gathers faults instead of stopping at the first.
 * What can only be judged with the whole text known, such as jumps to labels and open @if blocks,
 * waits until the last line is read. Only a reading without faults fills a Script, whose lines
 * CreateCommand later relies on without checking them again. Translations are read separately,
 * with the same habit of raising all faults together.
 */
#include "story/script/Script.h"

#include "story/commands/BuiltInCommands.h"

#include "engine/base/Text.h"
#include "engine/base/Utf8.h"

#include <fmt/format.h>

namespace Story {

const ScriptLine& Script::Line(int index) const {
    Engine::Require(index >= 0 && index < LineCount(), "Line {} is outside {} ({} lines)", index, name,
                    LineCount());
    return lines[static_cast<std::size_t>(index)];
}

int Script::FindLabel(std::string_view label) const {
    // The map is keyed by std::string, so the view is copied into one for the lookup.
    auto found = labels.find(std::string(label));
    return found == labels.end() ? -1 : found->second;
}

LabelSpot Script::SpotOf(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= LineCount() || labelOfLine[static_cast<std::size_t>(lineIndex)] < 0)
        return {"", lineIndex};
    int labelLine = labelLines[static_cast<std::size_t>(labelOfLine[static_cast<std::size_t>(lineIndex)])];
    return {lines[static_cast<std::size_t>(labelLine)].label, lineIndex - labelLine};
}

int Script::IndexOf(const LabelSpot& spot) const {
    int base = 0;
    if (!spot.label.empty()) {
        base = FindLabel(spot.label);
        if (base < 0)
            throw ScriptError(fmt::format("{}.story has no label \"{}\" any more", name, spot.label));
    }
    int index = base + spot.offset;
    // An index equal to LineCount() is accepted: it is the place just after the last line, which
    // SpotOf also gives out for a script that has run to its end. The offset is not held to the
    // label's own scene, so after lines are removed it may reach past the next label.
    if (spot.offset < 0 || index > LineCount())
        throw ScriptError(fmt::format("{}.story has no line {} after {}", name, spot.offset,
                                      spot.label.empty() ? "its start" : "label \"" + spot.label + "\""));
    return index;
}

std::unique_ptr<Command> Script::CreateCommand(int lineIndex) const {
    const auto& line = Line(lineIndex);
    std::unique_ptr<Command> command;
    if (line.kind == ScriptLine::Kind::Text) {
        // A text line has no registry entry, so it is turned into a print command here. The
        // script's name goes along with the text, and the author is set only when the line names a
        // speaker.
        auto print = std::make_unique<Commands::PrintText>();
        print->Text.Set({name, line.text});
        if (!line.speaker.empty()) print->AuthorId.Set(line.speaker);
        command = std::move(print);
    } else {
        Engine::Require(line.kind == ScriptLine::Kind::Command, "{}.story:{} is no command", name,
                        line.lineNumber);
        command = line.command->create();
        // FindParameter is used without a null check because ReadParameters has already refused
        // every name that the prototype does not know. Lines that come from anywhere but the
        // reader would break this.
        for (auto& written : line.parameters)
            command->FindParameter(written.name)->Assign(written.text, written.quoted, name);
    }
    command->SetSpot({name, lineIndex, line.lineNumber, !transient});
    return command;
}

std::vector<Script::LocalizableLine> Script::LocalizableTexts() const {
    std::vector<LocalizableLine> texts;
    for (auto& line : lines) {
        if (line.kind == ScriptLine::Kind::Text) {
            texts.push_back({line.lineNumber, line.text});
        } else if (line.kind == ScriptLine::Kind::Command) {
            for (auto& written : line.parameters) {
                // Whether a parameter is localisable is a matter of its type on the prototype, so
                // no command has to be created to find out. The text is returned as it was
                // written, after quotes and escapes are resolved.
                auto* parameter = line.command->prototype->FindParameter(written.name);
                if (dynamic_cast<LocalizableTextParameter*>(parameter))
                    texts.push_back({line.lineNumber, written.text});
            }
        }
    }
    return texts;
}

namespace {

// Only ASCII counts. The bytes of other UTF-8 characters fail the test, so labels, parameter names
// and speakers cannot hold accented letters.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// Reads a quoted value starting at `at` (on the quote); `\"` and `\\` are escapes.
std::string ReadQuoted(std::string_view text, std::size_t& at) {
    std::string value;
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        // Only an escaped quote or backslash is resolved. In any other pair the backslash stays in
        // the value, so \{ reaches the interpolation check still escaped.
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
            value += text[++at];
        } else if (c == '"') {
            // Leaves `at` just behind the closing quote, where the callers check that a blank or
            // the end follows.
            ++at;
            return value;
        } else {
            value += c;
        }
    }
    throw ScriptError("a quote is not closed");
}

/// The length of a `key:` at `at`, or 0.
std::size_t KeyAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsNameChar(text[end]))
        ++end;
    if (end == at || end >= text.size() || text[end] != ':') return 0;
    // The length includes the colon: speed:2 gives 6, and callers take one off to get the name.
    return end - at + 1;
}

// Splits what follows the command name into at most one nameless value, which has to come first,
// and then key:value pairs. For instance, Hello there speed:2 gives the nameless value "Hello
// there" and speed with "2". Names are not checked here; ReadParameters does that.
std::vector<WrittenParameter> SplitParameters(std::string_view rest) {
    std::vector<WrittenParameter> written;
    std::size_t at = 0;
    auto skip = [&] {
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t'))
            ++at;
    };
    skip();
    // The nameless value runs up to the first `key:` outside quotes.
    if (at < rest.size() && KeyAt(rest, at) == 0) {
        if (rest[at] == '"') {
            written.push_back({"", ReadQuoted(rest, at), true});
            if (at < rest.size() && rest[at] != ' ' && rest[at] != '\t')
                throw ScriptError("a blank is missing after the quoted value");
        } else {
            std::size_t start = at;
            bool quoted = false;
            for (; at < rest.size(); ++at) {
                char c = rest[at];
                // Quotes inside an unquoted nameless value stay part of it and only hide blanks
                // and keys from the search. So a=="b c:d" if:x is cut before if:, not before c:.
                if (c == '"') quoted = !quoted;
                // A key counts only straight after a blank, hence the look at the next character.
                // Blanks that are not followed by a key belong to the value.
                if (!quoted && (c == ' ' || c == '\t') && KeyAt(rest, at + 1) > 0) break;
            }
            if (quoted) throw ScriptError("a quote is not closed");
            written.push_back({"", std::string(Engine::Trimmed(rest.substr(start, at - start))), false});
        }
    }
    for (skip(); at < rest.size(); skip()) {
        auto key = KeyAt(rest, at);
        if (key == 0) throw ScriptError(fmt::format("\"{}\" is no key:value pair", rest.substr(at)));
        std::string name(rest.substr(at, key - 1));
        at += key;
        if (at < rest.size() && rest[at] == '"') {
            auto value = ReadQuoted(rest, at);
            if (at < rest.size() && rest[at] != ' ' && rest[at] != '\t')
                throw ScriptError(fmt::format("a blank is missing after {}:", name));
            written.push_back({std::move(name), std::move(value), true});
        } else {
            // An unquoted value ends at the first blank, so a value with blanks needs quotes. A
            // key with nothing behind its colon gets an empty text.
            std::size_t start = at;
            while (at < rest.size() && rest[at] != ' ' && rest[at] != '\t')
                ++at;
            if (rest.substr(start, at - start).find('"') != std::string_view::npos)
                throw ScriptError(fmt::format("the value of {}: has a stray quote", name));
            written.push_back({std::move(name), std::string(rest.substr(start, at - start)), false});
        }
    }
    return written;
}

/// Checks the `{expressions}` of a text line.
std::optional<std::string> CheckInterpolation(std::string_view text) {
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        // An escaped brace opens no expression, so the search goes on behind it.
        if (at > 0 && text[at - 1] == '\\') continue;
        // The first closing brace ends the expression, even one within quotes. The search then
        // resumes from that brace, and the first fault found ends the check.
        auto close = text.find('}', at);
        if (close == std::string_view::npos) return "a brace is not closed";
        if (auto fault = CheckExpression(text.substr(at + 1, close - at - 1))) return fault;
        at = close;
    }
    return std::nullopt;
}

std::string DescribeParameter(std::string_view name) {
    return name.empty() ? std::string("the nameless value") : fmt::format("{}:", name);
}

/// Reads one script line by line. Every fault is collected with its line number, so that a writer
/// sees all of them at once.
class ScriptReader {
public:
    /// What a script is made of, as the reader collects it.
    struct Parts {
        std::vector<ScriptLine> lines;
        // Label name to the index of its line.
        std::unordered_map<std::string, int> labels;
        // Runs parallel to `lines`: ReadLine adds one entry to both for each line, and SpotOf
        // depends on their equal length.
        std::vector<int> labelOfLine;
        std::vector<int> labelLines;
        std::vector<Script::ExternalTarget> externalTargets;
    };

    ScriptReader(const std::string& name, const CommandRegistry& registry, bool transient)
        : name(name), registry(registry), transient(transient) {}

    /// Raises ScriptError with every fault of the text.
    Parts Read(std::string_view text) {
        std::size_t start = 0;
        // The mark is skipped, as it would otherwise become part of the first line and hide a
        // leading @ or ==.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3; // a byte-order mark
        // An upper bound for the reservation: a text that ends in a newline gets no empty last
        // line, so "a\nb\n" reserves 3 and makes 2.
        auto lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        parts.lines.reserve(lineCount);
        parts.labelOfLine.reserve(lineCount);
        int lineNumber = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ReadLine(text.substr(start, end - start), ++lineNumber);
            if (end >= text.size()) break;
            start = end + 1;
        }
        // Blocks still on the stack after the last line were never closed.
        for (auto& block : blocks)
            Fault(block.lineNumber, "@if without @endIf");
        // Has to wait for the last line, since a jump may lead to a label further down.
        // RaiseFaults must follow it, so that its faults are raised too and no faulty parts are
        // handed out.
        CheckTargets();
        RaiseFaults();
        // The parts are moved out, so a reader serves for one Read only.
        return std::move(parts);
    }

private:
    /// An `@if` whose `@endIf` is still to come.
    struct Block {
        // The branch whose nextBranch is still unset; the next @else or @endIf of the block fills
        // it in.
        int lastBranch;
        // The @if and each @else so far, which all get their blockEnd once the @endIf is reached.
        std::vector<int> branches;
        int lineNumber;
    };
    /// A jump to a label of this script, checked once every label is known.
    struct Target {
        int lineNumber;
        std::string label;
    };

    void Fault(int lineNumber, const std::string& what) {
        auto place =
            transient ? fmt::format("{}:{}", name, lineNumber) : fmt::format("{}.story:{}", name, lineNumber);
        faults.push_back(place + ": " + what);
    }

    void ReadLine(std::string_view raw, int lineNumber) {
        ScriptLine line;
        line.lineNumber = lineNumber;
        auto body = Engine::Trimmed(raw);
        // Checked before the kind is decided, so that broken bytes are not read as names or text.
        // Such a line keeps the kind Empty.
        if (!Engine::IsValidUtf8(raw)) {
            Fault(lineNumber, "broken UTF-8");
        } else if (body.empty()) {
            line.kind = ScriptLine::Kind::Empty;
        } else if (body.substr(0, 2) == "//") {
            line.kind = ScriptLine::Kind::Comment;
        } else if (body.substr(0, 2) == "==") {
            ReadLabel(body, line);
        } else if (body.front() == '@') {
            ReadCommand(body, line);
        } else {
            ReadText(body, line);
        }
        // Faulty lines are stored as well, which keeps every index equal to the line number minus
        // 1. The push comes last because Index() means the current line only until then.
        parts.lines.push_back(std::move(line));
        // ReadLabel has already moved currentLabel, so a label line belongs to its own label and
        // not to the one above.
        parts.labelOfLine.push_back(currentLabel);
    }

    /// The index that the line being read gets.
    int Index() const { return static_cast<int>(parts.lines.size()); }

    void ReadLabel(std::string_view body, ScriptLine& line) {
        line.kind = ScriptLine::Kind::Label;
        line.label = std::string(Engine::Trimmed(body.substr(2)));
        bool named = !line.label.empty();
        for (char c : line.label)
            named = named && IsNameChar(c);
        if (!named) {
            Fault(line.lineNumber,
                  fmt::format("\"{}\" is no label name (letters, digits and _)", line.label));
        } else if (!parts.labels.emplace(line.label, Index()).second) {
            Fault(line.lineNumber, fmt::format("label \"{}\" is defined twice", line.label));
        } else {
            // Taken before the push, the size is the index that the new entry of labelLines is
            // about to get.
            currentLabel = static_cast<int>(parts.labelLines.size());
            parts.labelLines.push_back(Index());
        }
    }

    void ReadCommand(std::string_view body, ScriptLine& line) {
        line.kind = ScriptLine::Kind::Command;
        auto nameEnd = body.find_first_of(" \t");
        // The view starts behind the @, so the length is one less than the position of the blank:
        // in "@if x" the blank is at 3 and the name is 2 long.
        auto commandName = body.substr(1, nameEnd == std::string_view::npos ? nameEnd : nameEnd - 1);
        line.command = registry.Find(commandName);
        if (!line.command) {
            Fault(line.lineNumber, fmt::format("unknown command \"@{}\"", commandName));
            // Without a registry entry there is no prototype to check the parameters against.
            return;
        }
        try {
            ReadParameters(nameEnd == std::string_view::npos ? std::string_view() : body.substr(nameEnd),
                           line);
        } catch (const ScriptError& error) {
            Fault(line.lineNumber, error.what());
        }
        // Runs even when the parameters were faulty. Otherwise a bad @if would open no block, and
        // its @else and @endIf would be reported as well.
        TrackBlock(line);
    }

    void ReadParameters(std::string_view rest, ScriptLine& line) {
        line.parameters = SplitParameters(rest);
        auto& prototype = *line.command->prototype;
        std::vector<ParameterBase*> given;
        for (auto& written : line.parameters) {
            auto* parameter = prototype.FindParameter(written.name);
            if (!parameter) {
                Fault(line.lineNumber,
                      written.name.empty()
                          ? fmt::format("@{} takes no nameless value", line.command->name)
                          : fmt::format("@{} has no parameter \"{}\"", line.command->name, written.name));
            } else if (std::find(given.begin(), given.end(), parameter) != given.end()) {
                Fault(line.lineNumber, fmt::format("{} is given twice", DescribeParameter(written.name)));
            } else {
                // Noted before the value is checked, so a required parameter with a bad value is
                // not reported as missing too.
                given.push_back(parameter);
                ReadParameter(*parameter, written, line);
            }
        }
        // Goes through the prototype's own parameters, since one that was left out does not appear
        // among the written ones.
        for (auto* parameter : prototype.Parameters())
            if (parameter->IsRequired() && std::find(given.begin(), given.end(), parameter) == given.end())
                Fault(line.lineNumber,
                      fmt::format("@{} needs {}", line.command->name, DescribeParameter(parameter->Name())));
        // Some commands have rules that go beyond a single parameter. They see the complete
        // written list and may report several problems, each a fault of its own.
        if (auto* flow = dynamic_cast<Commands::CheckedCommand*>(&prototype)) {
            for (auto& problem : flow->Check(line.parameters))
                Fault(line.lineNumber, fmt::format("@{}: {}", line.command->name, problem));
        }
    }

    /// Checks one written value on the command's prototype and notes the label it jumps to.
    void ReadParameter(ParameterBase& parameter, const WrittenParameter& written, const ScriptLine& line) {
        try {
            // Assigning to the prototype tests the value; commands that run get theirs in
            // CreateCommand. The prototype serves all lines with this command, so its value has to
            // be read right after the assignment, as is done for the target below.
            parameter.Assign(written.text, written.quoted, name);
            // The condition is only checked for its form. CheckExpression reads no variables, so
            // an unknown one shows up when the condition is evaluated.
            if (&parameter == &line.command->prototype->ConditionalExpression) {
                if (auto bad = CheckExpression(written.text)) throw ScriptError(*bad);
            }
            // The target of a dynamic parameter is not settled while reading, so there is no label
            // to check yet.
            if (auto* target = dynamic_cast<NamedStringParameter*>(&parameter);
                target && !parameter.IsDynamic())
                NoteTarget(target->Value(), line.lineNumber);
        } catch (const ScriptError& error) {
            Fault(line.lineNumber, fmt::format("@{} {}: {}", line.command->name,
                                               DescribeParameter(written.name), error.what()));
        }
    }

    void NoteTarget(const NamedString& named, int lineNumber) {
        // While reading Story1, a target without a script name or with the name Story1 is local,
        // and one with Story2 is external. A transient script's target without a name goes into
        // neither list.
        bool local = named.name.empty() || named.name == name;
        if (local && !(transient && named.name.empty()))
            targets.push_back({lineNumber, named.value.value_or("")});
        if (!local) parts.externalTargets.push_back({lineNumber, named.name, named.value.value_or("")});
    }

    /// Links the branches of `@if`, `@else` and `@endIf`.
    void TrackBlock(const ScriptLine& line) {
        const auto& canonical = line.command->name;
        if (canonical == "if") {
            blocks.push_back({Index(), {Index()}, line.lineNumber});
        } else if (canonical == "else") {
            if (auto* block = ContinueBlock(line)) {
                block->lastBranch = Index();
                block->branches.push_back(Index());
            }
        } else if (canonical == "endIf") {
            if (auto* block = ContinueBlock(line)) {
                for (int branch : block->branches)
                    parts.lines[static_cast<std::size_t>(branch)].blockEnd = Index();
                blocks.pop_back();
            }
        }
    }

    /// The open block that an `@else` or `@endIf` goes on with, its last branch now leading here;
    /// none when no `@if` is open.
    Block* ContinueBlock(const ScriptLine& line) {
        if (blocks.empty()) {
            Fault(line.lineNumber, fmt::format("@{} without @if", line.command->name));
            return nullptr;
        }
        // The innermost open block is the one that goes on, which is what makes nesting work. The
        // returned pointer leads into `blocks` and holds only until a block is added or removed.
        auto& block = blocks.back();
        parts.lines[static_cast<std::size_t>(block.lastBranch)].nextBranch = Index();
        return &block;
    }

    void ReadText(std::string_view body, ScriptLine& line) {
        line.kind = ScriptLine::Kind::Text;
        std::size_t colon = 0;
        // A speaker is an unbroken run of name characters up to a colon: "Anna: Hello" has the
        // speaker Anna, while "Well then: go" is all text because of the blank.
        while (colon < body.size() && IsNameChar(body[colon]))
            ++colon;
        if (colon > 0 && colon < body.size() && body[colon] == ':') {
            line.speaker = std::string(body.substr(0, colon));
            line.text = std::string(Engine::Trimmed(body.substr(colon + 1)));
        } else {
            line.text = std::string(body);
        }
        // ReadLine sends no empty body here, so an empty text means a speaker with nothing after
        // the colon.
        if (line.text.empty()) Fault(line.lineNumber, fmt::format("{} says nothing", line.speaker));
        if (auto bad = CheckInterpolation(line.text)) Fault(line.lineNumber, *bad);
    }

    void CheckTargets() {
        for (auto& target : targets) {
            // A target without a label names nothing that could be looked up.
            if (target.label.empty()) continue;
            if (!parts.labels.contains(target.label))
                Fault(target.lineNumber, fmt::format("no label \"{}\" in {}", target.label, name));
        }
    }

    /// Raises every fault at once, in the order of their lines.
    void RaiseFaults() {
        if (faults.empty()) return;
        std::sort(faults.begin(), faults.end(), [](const std::string& a, const std::string& b) {
            auto number = [](const std::string& fault) {
                auto first = fault.find(':');
                return std::stoi(fault.substr(first + 1));
            };
            return number(a) < number(b);
        });
        std::string message;
        for (auto& each : faults)
            message += (message.empty() ? "" : "\n") + each;
        throw ScriptError(message);
    }

    // Held by reference: the name and the registry have to outlive the reader.
    const std::string& name;
    const CommandRegistry& registry;
    bool transient;
    std::vector<std::string> faults;
    std::vector<Block> blocks;
    std::vector<Target> targets;
    // An index into parts.labelLines, or -1 until the first label is read.
    int currentLabel = -1;
    Parts parts;
};

} // namespace

std::shared_ptr<Script> ParseScript(std::string name, std::string_view text, const CommandRegistry& registry,
                                    bool transient) {
    // The reader is a temporary that refers to `name`, so the name may be moved only after this
    // statement. When Read raises, no Script is made. The lines keep pointers to registry entries,
    // so the registry must outlast the script.
    auto parts = ScriptReader(name, registry, transient).Read(text);
    auto script = std::make_shared<Script>();
    script->name = std::move(name);
    script->transient = transient;
    script->lines = std::move(parts.lines);
    script->labels = std::move(parts.labels);
    script->labelOfLine = std::move(parts.labelOfLine);
    script->labelLines = std::move(parts.labelLines);
    script->externalTargets = std::move(parts.externalTargets);
    return script;
}

ScriptTranslations ScriptTranslations::Parse(const std::string& fileName, std::string_view text) {
    ScriptTranslations translations;
    std::vector<std::string> faults;
    std::size_t start = 0;
    int lineNumber = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        // Files with Windows line ends would otherwise carry the \r into each translation.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        start = end + 1;
        // Empty lines are skipped but counted, so the line numbers in faults match the file.
        if (line.empty()) continue;
        if (!Engine::IsValidUtf8(line)) {
            faults.push_back(fmt::format("{}:{}: broken UTF-8", fileName, lineNumber));
            continue;
        }
        auto tab = line.find('\t');
        // Exactly one tab is allowed, as with a second one it would be unclear where the
        // translation begins.
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
            faults.push_back(fmt::format("{}:{}: a line holds an English text, one tab and its translation",
                                         fileName, lineNumber));
            continue;
        }
        // The first pair wins when an English text is repeated. Neither side is trimmed, and a
        // translation may be empty.
        translations.pairs.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    // The faults were found in line order, so no sorting is needed here.
    if (!faults.empty()) {
        std::string message;
        for (auto& each : faults)
            message += (message.empty() ? "" : "\n") + each;
        throw ScriptError(message);
    }
    return translations;
}

// The text has to match exactly, blanks included; without a translation the result is null. The
// pointer leads into the map, so it must not be used after this object is gone.
const std::string* ScriptTranslations::Find(const std::string& english) const {
    auto found = pairs.find(english);
    return found == pairs.end() ? nullptr : &found->second;
}

} // namespace Story
