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
    if (spot.offset < 0 || index > LineCount())
        throw ScriptError(fmt::format("{}.story has no line {} after {}", name, spot.offset,
                                      spot.label.empty() ? "its start" : "label \"" + spot.label + "\""));
    return index;
}

std::unique_ptr<Command> Script::CreateCommand(int lineIndex) const {
    const auto& line = Line(lineIndex);
    std::unique_ptr<Command> command;
    if (line.kind == ScriptLine::Kind::Text) {
        auto print = std::make_unique<Commands::PrintText>();
        print->Text.Set({name, line.text});
        if (!line.speaker.empty()) print->AuthorId.Set(line.speaker);
        command = std::move(print);
    } else {
        Engine::Require(line.kind == ScriptLine::Kind::Command, "{}.story:{} is no command", name,
                        line.lineNumber);
        command = line.command->create();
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
                auto* parameter = line.command->prototype->FindParameter(written.name);
                if (dynamic_cast<LocalizableTextParameter*>(parameter))
                    texts.push_back({line.lineNumber, written.text});
            }
        }
    }
    return texts;
}

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// Reads a quoted value starting at `at` (on the quote); `\"` and `\\` are escapes.
std::string ReadQuoted(std::string_view text, std::size_t& at) {
    std::string value;
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
            value += text[++at];
        } else if (c == '"') {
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
    return end - at + 1;
}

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
                if (c == '"') quoted = !quoted;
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
        if (at > 0 && text[at - 1] == '\\') continue;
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

} // namespace

std::shared_ptr<Script> ParseScript(std::string name, std::string_view text, const CommandRegistry& registry,
                                    bool transient) {
    auto script = std::make_shared<Script>();
    script->name = std::move(name);
    script->transient = transient;
    std::vector<std::string> faults;
    auto fault = [&](int lineNumber, const std::string& what) {
        auto place = transient ? fmt::format("{}:{}", script->name, lineNumber)
                               : fmt::format("{}.story:{}", script->name, lineNumber);
        faults.push_back(place + ": " + what);
    };
    struct Block {
        int lastBranch;
        std::vector<int> branches;
        int lineNumber;
    };
    std::vector<Block> blocks;
    struct Target {
        int lineNumber;
        std::string label;
    };
    std::vector<Target> targets;

    std::size_t start = 0;
    int lineNumber = 0;
    int currentLabel = -1;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3; // a byte-order mark
    auto lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    script->lines.reserve(lineCount);
    script->labelOfLine.reserve(lineCount);
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto raw = text.substr(start, end - start);
        ++lineNumber;
        ScriptLine line;
        line.lineNumber = lineNumber;
        int index = script->LineCount();
        auto body = Engine::Trimmed(raw);
        if (!Engine::IsValidUtf8(raw)) {
            fault(lineNumber, "broken UTF-8");
        } else if (body.empty()) {
            line.kind = ScriptLine::Kind::Empty;
        } else if (body.substr(0, 2) == "//") {
            line.kind = ScriptLine::Kind::Comment;
        } else if (body.substr(0, 2) == "==") {
            line.kind = ScriptLine::Kind::Label;
            line.label = std::string(Engine::Trimmed(body.substr(2)));
            bool named = !line.label.empty();
            for (char c : line.label)
                named = named && IsNameChar(c);
            if (!named) {
                fault(lineNumber, fmt::format("\"{}\" is no label name (letters, digits and _)", line.label));
            } else if (!script->labels.emplace(line.label, index).second) {
                fault(lineNumber, fmt::format("label \"{}\" is defined twice", line.label));
            } else {
                currentLabel = static_cast<int>(script->labelLines.size());
                script->labelLines.push_back(index);
            }
        } else if (body.front() == '@') {
            line.kind = ScriptLine::Kind::Command;
            auto nameEnd = body.find_first_of(" \t");
            auto commandName = body.substr(1, nameEnd == std::string_view::npos ? nameEnd : nameEnd - 1);
            line.command = registry.Find(commandName);
            if (!line.command) {
                fault(lineNumber, fmt::format("unknown command \"@{}\"", commandName));
            } else {
                try {
                    line.parameters = SplitParameters(
                        nameEnd == std::string_view::npos ? std::string_view() : body.substr(nameEnd));
                    auto& prototype = *line.command->prototype;
                    std::vector<ParameterBase*> given;
                    for (auto& written : line.parameters) {
                        auto* parameter = prototype.FindParameter(written.name);
                        if (!parameter) {
                            fault(lineNumber,
                                  written.name.empty()
                                      ? fmt::format("@{} takes no nameless value", line.command->name)
                                      : fmt::format("@{} has no parameter \"{}\"", line.command->name,
                                                    written.name));
                            continue;
                        }
                        if (std::find(given.begin(), given.end(), parameter) != given.end()) {
                            fault(lineNumber,
                                  fmt::format("{} is given twice", DescribeParameter(written.name)));
                            continue;
                        }
                        given.push_back(parameter);
                        try {
                            parameter->Assign(written.text, written.quoted, script->name);
                            if (parameter == &prototype.ConditionalExpression) {
                                if (auto bad = CheckExpression(written.text)) throw ScriptError(*bad);
                            }
                            if (auto* target = dynamic_cast<NamedStringParameter*>(parameter);
                                target && !parameter->IsDynamic()) {
                                auto& named = target->Value();
                                bool local = named.name.empty() || named.name == script->name;
                                if (local && !(transient && named.name.empty()))
                                    targets.push_back({lineNumber, named.value.value_or("")});
                                if (!local)
                                    script->externalTargets.push_back(
                                        {lineNumber, named.name, named.value.value_or("")});
                            }
                        } catch (const ScriptError& error) {
                            fault(lineNumber, fmt::format("@{} {}: {}", line.command->name,
                                                          DescribeParameter(written.name), error.what()));
                        }
                    }
                    for (auto* parameter : prototype.Parameters())
                        if (parameter->IsRequired() &&
                            std::find(given.begin(), given.end(), parameter) == given.end())
                            fault(lineNumber, fmt::format("@{} needs {}", line.command->name,
                                                          DescribeParameter(parameter->Name())));
                    if (auto* flow = dynamic_cast<Commands::CheckedCommand*>(&prototype)) {
                        for (auto& problem : flow->Check(line.parameters))
                            fault(lineNumber, fmt::format("@{}: {}", line.command->name, problem));
                    }
                } catch (const ScriptError& error) {
                    fault(lineNumber, error.what());
                }
                // Blocks of @if, @else and @endIf.
                const auto& canonical = line.command->name;
                if (canonical == "if") {
                    blocks.push_back({index, {index}, lineNumber});
                } else if (canonical == "else") {
                    if (blocks.empty()) {
                        fault(lineNumber, "@else without @if");
                    } else {
                        auto& block = blocks.back();
                        script->lines[static_cast<std::size_t>(block.lastBranch)].nextBranch = index;
                        block.lastBranch = index;
                        block.branches.push_back(index);
                    }
                } else if (canonical == "endIf") {
                    if (blocks.empty()) {
                        fault(lineNumber, "@endIf without @if");
                    } else {
                        auto& block = blocks.back();
                        script->lines[static_cast<std::size_t>(block.lastBranch)].nextBranch = index;
                        for (int branch : block.branches)
                            script->lines[static_cast<std::size_t>(branch)].blockEnd = index;
                        blocks.pop_back();
                    }
                }
            }
        } else {
            line.kind = ScriptLine::Kind::Text;
            std::size_t colon = 0;
            while (colon < body.size() && IsNameChar(body[colon]))
                ++colon;
            if (colon > 0 && colon < body.size() && body[colon] == ':') {
                line.speaker = std::string(body.substr(0, colon));
                line.text = std::string(Engine::Trimmed(body.substr(colon + 1)));
            } else {
                line.text = std::string(body);
            }
            if (line.text.empty()) fault(lineNumber, fmt::format("{} says nothing", line.speaker));
            if (auto bad = CheckInterpolation(line.text)) fault(lineNumber, *bad);
        }
        script->lines.push_back(std::move(line));
        script->labelOfLine.push_back(currentLabel);
        if (end >= text.size()) break;
        start = end + 1;
    }
    for (auto& block : blocks)
        fault(block.lineNumber, "@if without @endIf");
    for (auto& target : targets) {
        if (target.label.empty()) continue;
        if (script->FindLabel(target.label) < 0)
            fault(target.lineNumber, fmt::format("no label \"{}\" in {}", target.label, script->name));
    }
    if (!faults.empty()) {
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
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        start = end + 1;
        if (line.empty()) continue;
        if (!Engine::IsValidUtf8(line)) {
            faults.push_back(fmt::format("{}:{}: broken UTF-8", fileName, lineNumber));
            continue;
        }
        auto tab = line.find('\t');
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
            faults.push_back(fmt::format("{}:{}: a line holds an English text, one tab and its translation",
                                         fileName, lineNumber));
            continue;
        }
        translations.pairs.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    if (!faults.empty()) {
        std::string message;
        for (auto& each : faults)
            message += (message.empty() ? "" : "\n") + each;
        throw ScriptError(message);
    }
    return translations;
}

const std::string* ScriptTranslations::Find(const std::string& english) const {
    auto found = pairs.find(english);
    return found == pairs.end() ? nullptr : &found->second;
}

} // namespace Story
