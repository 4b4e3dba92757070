#pragma once

#include "engine/tasks/Task.h"
#include "story/script/Expression.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Story {

class Command;
class PlaybackContext;

/// A text that follows the locale: the English text of a script, translated when it is shown.
struct LocalizableText {
    std::string scriptName; ///< whose translations hold it; empty for a text made in code
    std::string text;       ///< in English, as written

    /// The text in the current locale, with its `{expressions}` evaluated.
    std::string Resolve() const;
    bool Empty() const { return text.empty(); }
    bool operator==(const LocalizableText&) const = default;
};

/// `Script.Label`, `.Label` (the label in the script that runs) or `Script`.
struct NamedString {
    std::string name;
    std::optional<std::string> value;

    static NamedString Parse(std::string_view text);
    bool operator==(const NamedString&) const = default;
};

struct Required_t {};
/// Marks a parameter that a script line must give.
inline constexpr Required_t Required{};
/// Other names a parameter answers to in scripts.
struct Aliases {
    std::vector<std::string_view> names;
    Aliases(std::initializer_list<std::string_view> list) : names(list) {}
};

/// One parameter of a command, declared as a field: `IntegerParameter value{*this, "value", Required};`.
/// The empty name is the nameless value written right after the command. A value in braces
/// (`{Tactics+1}`) is an expression, evaluated when the command runs.
class ParameterBase {
public:
    ParameterBase(const ParameterBase&) = delete;
    ParameterBase& operator=(const ParameterBase&) = delete;
    virtual ~ParameterBase() = default;

    std::string_view Name() const { return name; }
    bool Answers(std::string_view scriptName) const;
    bool IsRequired() const { return required; }
    /// Given by the script or by code (else the default applies).
    bool HasValue() const { return assigned; }
    /// The text as the script wrote it.
    const std::string& Text() const { return text; }
    bool IsDynamic() const { return dynamic; }

    /// Takes a value as written; raises ScriptError saying what is wrong with it.
    void Assign(std::string value, bool quoted, const std::string& scriptName);
    /// Evaluates an expression value now, before the command runs.
    void Resolve(VariableSource& variables);

protected:
    ParameterBase(Command& owner, std::string_view name);
    void Configure(Required_t) { required = true; }
    void Configure(const Aliases& list) { aliases = list.names; }
    void MarkSet() { assigned = true; }

    /// Reads a literal value; raises ScriptError.
    virtual void Parse(std::string_view value, bool quoted) = 0;
    /// Texts interpolate `{…}` anywhere; other kinds take one whole expression.
    virtual bool Interpolates() const { return false; }
    std::string scriptName;

private:
    std::string_view name;
    std::vector<std::string_view> aliases;
    bool required = false;
    bool assigned = false;
    bool dynamic = false;
    bool quotedText = false;
    std::string text;
};

template <typename T>
class Parameter : public ParameterBase {
public:
    template <typename... Options>
    Parameter(Command& owner, std::string_view name, Options&&... options) : ParameterBase(owner, name) {
        (Apply(std::forward<Options>(options)), ...);
    }

    /// The given value, else the default.
    const T& Value() const { return value; }
    /// Sets the value from code, as a script line would.
    void Set(T newValue) {
        value = std::move(newValue);
        MarkSet();
    }

protected:
    T value{};

private:
    void Apply(Required_t tag) { Configure(tag); }
    void Apply(const Aliases& list) { Configure(list); }
    template <typename U>
        requires std::is_constructible_v<T, U>
    void Apply(U&& fallback) {
        value = T(std::forward<U>(fallback));
    }
};

class StringParameter final : public Parameter<std::string> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override { value = std::string(text); }
    bool Interpolates() const override { return true; }
};

class LocalizableTextParameter final : public Parameter<LocalizableText> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override { value = {scriptName, std::string(text)}; }
};

class IntegerParameter final : public Parameter<int> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

class DecimalParameter final : public Parameter<float> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

class BooleanParameter final : public Parameter<bool> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

class StringListParameter final : public Parameter<std::vector<std::string>> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

class DecimalListParameter final : public Parameter<std::vector<float>> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

class NamedStringParameter final : public Parameter<NamedString> {
public:
    using Parameter::Parameter;

private:
    void Parse(std::string_view text, bool) override;
};

/// Where a command came from: a line of a script, or code.
struct CommandSpot {
    std::string scriptName;
    int lineIndex = -1; ///< among the script's lines, from 0
    int lineNumber = 0; ///< in the file, from 1
    /// A script made in code (a transient one) has no file: its place is its name and line.
    bool inFile = true;

    bool FromScript() const { return lineIndex >= 0; }
    std::string Location() const;
};

/// One step of a script. A command is a small class with its parameters as fields and
/// `ExecuteAsync`; adding one to the language is one call of RegisterCommand. Every command takes
/// `if:` (run only when true) and `wait:` (whether the script waits for it; force-wait commands are
/// always waited for).
class Command {
    // First, so that it exists when the parameter fields below add themselves to it.
    std::vector<ParameterBase*> parameters;

public:
    StringParameter ConditionalExpression{*this, "if"};
    BooleanParameter Wait{*this, "wait", true};

    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    virtual Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) = 0;
    /// The script always waits for it, whatever its `wait:` says.
    virtual bool ForceWait() const { return false; }
    bool ShouldWait() const { return ForceWait() || Wait.Value(); }
    /// Whether its `if:` holds.
    bool ShouldExecute(VariableSource& variables) const;

    const std::vector<ParameterBase*>& Parameters() const { return parameters; }
    /// The parameter a script name refers to (aliases and letter case included), or none.
    ParameterBase* FindParameter(std::string_view scriptName) const;

    const CommandSpot& Spot() const { return spot; }
    void SetSpot(CommandSpot value) { spot = std::move(value); }
    /// The script run that executes it, or none for a command run from code.
    PlaybackContext* Context() const { return context; }
    void SetContext(PlaybackContext* value) { context = value; }

private:
    friend class ParameterBase;
    CommandSpot spot;
    PlaybackContext* context = nullptr;
};

/// The commands of the script language, by name; names match in any letter case.
class CommandRegistry {
public:
    using Factory = std::function<std::unique_ptr<Command>()>;
    struct Entry {
        std::string name;
        std::vector<std::string> aliases;
        Factory create;
        const std::type_info* type;
        /// A made instance, to check script lines against without making one per line.
        std::shared_ptr<Command> prototype;
    };

    /// The registry of the program: the built-in commands and whatever the game registers.
    static CommandRegistry& Global();

    template <typename T>
    void Register(std::string name, std::vector<std::string> aliases = {}) {
        Add(std::move(name), std::move(aliases), [] { return std::make_unique<T>(); }, typeid(T));
    }
    const Entry* Find(std::string_view name) const;
    std::unique_ptr<Command> Create(std::string_view name) const;

private:
    void Add(std::string name, std::vector<std::string> aliases, Factory create, const std::type_info& type);
    std::vector<std::unique_ptr<Entry>> entries;
    /// Every name and alias in lower case.
    std::unordered_map<std::string, Entry*> byName;
};

/// Adds a command to the script language: `Story::RegisterCommand<SetStat>("SetStat");`.
template <typename T>
void RegisterCommand(std::string name, std::vector<std::string> aliases = {}) {
    CommandRegistry::Global().Register<T>(std::move(name), std::move(aliases));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace Story
