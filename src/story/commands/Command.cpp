/*
 * Turns the text of script lines into typed command parameters and finds command classes by name.
 * A command's parameter fields list themselves in it as they are constructed; Assign then parses
 * the written text at once or, when it holds an expression, only checks it and marks the parameter
 * dynamic. Resolve must run before a dynamic value is read: it evaluates the kept text and sends
 * the result through the same Parse that literals use. Bad values raise ScriptError with no script
 * or line in the message.
 */
#include "story/commands/Command.h"

#include "story/commands/BuiltInCommands.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Story {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative value, which a UTF-8 byte becomes
    // where char is signed. Case folds byte by byte, so in the default C locale only A to Z match
    // their small letters.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
} // namespace

// Splits at the first dot only: `Intro.Start` gives the name Intro and the value Start, `.Start`
// an empty name, and `A.B.C` the value `B.C`. Without a dot the value stays unset, while `Intro.`
// sets it to an empty text.
NamedString NamedString::Parse(std::string_view text) {
    NamedString named;
    auto dot = text.find('.');
    if (dot == std::string_view::npos) {
        named.name = std::string(text);
    } else {
        named.name = std::string(text.substr(0, dot));
        named.value = std::string(text.substr(dot + 1));
    }
    return named;
}

std::string CommandSpot::Location() const {
    if (!FromScript()) return scriptName.empty() ? std::string("code") : scriptName;
    return inFile ? fmt::format("{}.story:{}", scriptName, lineNumber)
                  : fmt::format("{}:{}", scriptName, lineNumber);
}

ParameterBase::ParameterBase(Command& owner, std::string_view name) : name(name) {
    owner.parameters.push_back(this);
}

bool ParameterBase::Answers(std::string_view scriptName) const {
    if (EqualsIgnoreCase(scriptName, name)) return true;
    for (auto alias : aliases)
        if (EqualsIgnoreCase(scriptName, alias)) return true;
    return false;
}

void ParameterBase::Assign(std::string value, bool quoted, const std::string& owningScript) {
    scriptName = owningScript;
    quotedText = quoted;
    text = std::move(value);
    assigned = true;
    if (Interpolates()) {
        dynamic = text.find('{') != std::string::npos;
        if (dynamic) {
            // Check every braced part now, so a fault shows when the script is read.
            for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
                // A brace after a backslash is literal text and is not checked. It still counts
                // for `dynamic`, so the text goes through Interpolate when the command runs.
                if (at > 0 && text[at - 1] == '\\') continue;
                auto close = text.find('}', at);
                if (close == std::string::npos) throw ScriptError("a brace is not closed");
                if (auto fault = CheckExpression(std::string_view(text).substr(at + 1, close - at - 1)))
                    throw ScriptError(*fault);
            }
            return;
        }
        Parse(text, quoted);
        return;
    }
    // Kinds that do not interpolate need the braces around the whole text: `{Tactics+1}` is
    // dynamic, while `{Tactics}+1` goes to Parse as a literal.
    dynamic = text.size() >= 2 && text.front() == '{' && text.back() == '}';
    if (dynamic) {
        if (auto fault = CheckExpression(std::string_view(text).substr(1, text.size() - 2)))
            throw ScriptError(*fault);
        return;
    }
    Parse(text, quoted);
}

void ParameterBase::Resolve(VariableSource& variables) {
    if (!dynamic) return;
    if (Interpolates()) {
        Parse(Interpolate(text, variables), quotedText);
        return;
    }
    auto result = Evaluate(std::string_view(text).substr(1, text.size() - 2), variables);
    Parse(result.ToText(), false);
}

void IntegerParameter::Parse(std::string_view text, bool) {
    int parsed = 0;
    // from_chars skips no spaces and takes no plus sign, and `end` must reach the end of the text:
    // `12` passes, while `12px`, `+12` and an empty text are refused. `value` changes only after
    // both checks.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc::result_out_of_range)
        throw ScriptError(fmt::format("{} is too large a number", text));
    if (error != std::errc() || end != text.data() + text.size())
        throw ScriptError(fmt::format("\"{}\" is not a whole number", text));
    value = parsed;
}

namespace {
float ParseDecimal(std::string_view text) {
    float parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars ignores the locale, so the decimal mark is a point everywhere. It also accepts
    // `inf` and `nan`, which isfinite turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        throw ScriptError(fmt::format("\"{}\" is not a decimal (write it with a point)", text));
    return parsed;
}

// Keeps empty items, so the result has one item more than there are commas: `a,,b` gives a, an
// empty text and b, and an empty text gives one empty item.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        auto comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}
} // namespace

void DecimalParameter::Parse(std::string_view text, bool) { value = ParseDecimal(text); }

void BooleanParameter::Parse(std::string_view text, bool) {
    if (EqualsIgnoreCase(text, "true"))
        value = true;
    else if (EqualsIgnoreCase(text, "false"))
        value = false;
    else
        throw ScriptError(fmt::format("\"{}\" is not true or false", text));
}

void StringListParameter::Parse(std::string_view text, bool) { value = SplitList(text); }

void DecimalListParameter::Parse(std::string_view text, bool) {
    value.clear();
    for (auto& item : SplitList(text)) {
        auto trimmed = std::string_view(item);
        while (!trimmed.empty() && trimmed.front() == ' ')
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.remove_suffix(1);
        // An empty item keeps its place as 0: `1, ,3` reads as 1, 0, 3.
        value.push_back(trimmed.empty() ? 0.0f : ParseDecimal(trimmed));
    }
}

void NamedStringParameter::Parse(std::string_view text, bool) { value = NamedString::Parse(text); }

// Evaluates the text of `if:` as written, so it can be asked before the parameters are resolved. A
// number or text as the result is an error, not a truth value.
bool Command::ShouldExecute(VariableSource& variables) const {
    if (!ConditionalExpression.HasValue()) return true;
    auto result = Evaluate(ConditionalExpression.Text(), variables);
    if (!result.IsBool())
        throw ScriptError(fmt::format("if:\"{}\" gives {}, not true or false", ConditionalExpression.Text(),
                                      result.ToText()));
    return result.AsBool();
}

ParameterBase* Command::FindParameter(std::string_view scriptName) const {
    for (auto* parameter : parameters)
        if (parameter->Answers(scriptName)) return parameter;
    return nullptr;
}

CommandRegistry& CommandRegistry::Global() {
    // The built-in commands go into the local `made`, not through Global(), which must not be
    // entered again while its static is being set up. Moving the registry out keeps byName valid,
    // since its pointers lead to entries on the heap.
    static CommandRegistry registry = [] {
        CommandRegistry made;
        RegisterBuiltInCommands(made);
        return made;
    }();
    return registry;
}

void CommandRegistry::Add(std::string name, std::vector<std::string> aliases, Factory create,
                          const std::type_info& type) {
    for (auto& entry : entries) {
        bool clash = EqualsIgnoreCase(entry->name, name);
        for (auto& alias : aliases)
            clash = clash || EqualsIgnoreCase(entry->name, alias);
        if (!clash) continue;
        // Registering the same class again (a second test, a second launch) changes nothing.
        Engine::Require(*entry->type == type, "The script command \"{}\" is registered twice", name);
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->name = std::move(name);
    entry->aliases = std::move(aliases);
    entry->prototype = create();
    entry->create = std::move(create);
    entry->type = &type;
    byName[Lower(entry->name)] = entry.get();
    for (auto& alias : entry->aliases)
        byName[Lower(alias)] = entry.get();
    entries.push_back(std::move(entry));
}

const CommandRegistry::Entry* CommandRegistry::Find(std::string_view name) const {
    auto found = byName.find(Lower(name));
    return found == byName.end() ? nullptr : found->second;
}

std::unique_ptr<Command> CommandRegistry::Create(std::string_view name) const {
    auto* entry = Find(name);
    Engine::Require(entry != nullptr, "No script command \"{}\"", name);
    return entry->create();
}

} // namespace Story
