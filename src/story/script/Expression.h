#pragma once

#include "engine/base/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Story {

/// A fault in a script, a slot or an expression, with its place in the message
/// (`Story1.story:42: no label "cellar" in Story1`).
class ScriptError : public Engine::Error {
public:
    using Engine::Error::Error;
};

/// A value of the script language: a truth value, a whole number, a decimal or a text.
class Value {
public:
    using Storage = std::variant<bool, std::int64_t, double, std::string>;

    Value() : storage(std::string()) {}
    Value(bool value) : storage(value) {}
    Value(int value) : storage(static_cast<std::int64_t>(value)) {}
    Value(std::int64_t value) : storage(value) {}
    Value(double value) : storage(value) {}
    Value(std::string value) : storage(std::move(value)) {}
    Value(const char* value) : storage(std::string(value)) {}

    /// Reads a stored variable text: true and false, then a whole number, then a decimal, else text.
    static Value FromText(std::string_view text);

    bool IsBool() const { return std::holds_alternative<bool>(storage); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(storage); }
    bool IsDecimal() const { return std::holds_alternative<double>(storage); }
    bool IsNumber() const { return IsInteger() || IsDecimal(); }
    bool IsText() const { return std::holds_alternative<std::string>(storage); }

    /// Raise ScriptError when the value is of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDecimal() const;
    /// The text the variable service stores: "true", "12", "0.5", or the text itself.
    std::string ToText() const;

    bool operator==(const Value& other) const = default;
    const Storage& Get() const { return storage; }

private:
    Storage storage;
};

/// What expressions read variables through: the custom-variable service in a running story.
class VariableSource {
public:
    virtual ~VariableSource() = default;
    /// The stored text of a variable, or nothing when there is none.
    virtual std::optional<std::string> ReadVariable(const std::string& name) = 0;
    virtual void WriteVariable(const std::string& name, const std::string& value) = 0;
};

/// Evaluates `text` with numbers, texts in quotes, true and false, variables, `+ - * / %`,
/// comparisons, `&& || !` and brackets. Division by zero, overflow, an unknown variable and a
/// malformed expression raise ScriptError.
Value Evaluate(std::string_view text, VariableSource& variables);

/// Whether `text` is a well-formed expression; the reason when it is not. Reads no variable.
std::optional<std::string> CheckExpression(std::string_view text);

/// Runs assignments `a=1;b+=2` (also `-=`, `*=`, `/=`), each evaluated and stored in turn.
void Assign(std::string_view text, VariableSource& variables);
std::optional<std::string> CheckAssignments(std::string_view text);

/// Replaces every `{expression}` in a text with its value; `\{` stays a brace.
std::string Interpolate(std::string_view text, VariableSource& variables);

} // namespace Story
