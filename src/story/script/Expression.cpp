/*
 * Turns the text of a script expression into a typed value, and applies lists of assignments and
 * text with braces on top of that. One recursive-descent pass both parses and computes, so no tree
 * is built: each level takes its operands from the next tighter level and combines them at once.
 * The same pass serves to check a text without a source of variables, in which case the faults
 * that depend on values are muted. Variables live outside as text; they get a type when read and
 * lose it when written. Faults of form and of value are raised as ScriptError, which the two
 * checking functions turn into a returned message.
 */
#include "story/script/Expression.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Story {

// Guesses the type from the whole text: truth value, then integer, then decimal, else text. A
// partial match does not count, so "12 apples" stays text, as does " 5" with its leading space. An
// integer too large for 64 bits falls through and becomes a decimal, while "inf" and "nan" parse
// but are not finite, so they stay text.
Value Value::FromText(std::string_view text) {
    if (text == "true" || text == "True") return Value(true);
    if (text == "false" || text == "False") return Value(false);
    if (!text.empty()) {
        std::int64_t integer = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
        if (error == std::errc() && end == text.data() + text.size()) return Value(integer);
        double decimal = 0;
        auto [dend, derror] = std::from_chars(text.data(), text.data() + text.size(), decimal);
        if (derror == std::errc() && dend == text.data() + text.size() && std::isfinite(decimal))
            return Value(decimal);
    }
    return Value(std::string(text));
}

bool Value::AsBool() const {
    if (auto* value = std::get_if<bool>(&storage)) return *value;
    throw ScriptError(fmt::format("\"{}\" is not true or false", ToText()));
}

// A decimal passes when it has no fraction: 3.0 gives 3, 2.5 raises. The bound of 9.2e18 lies just
// under the 64-bit limit, since casting a double beyond that limit is undefined.
std::int64_t Value::AsInteger() const {
    if (auto* value = std::get_if<std::int64_t>(&storage)) return *value;
    if (auto* value = std::get_if<double>(&storage)) {
        if (*value == std::floor(*value) && std::fabs(*value) < 9.2e18)
            return static_cast<std::int64_t>(*value);
    }
    throw ScriptError(fmt::format("\"{}\" is not a whole number", ToText()));
}

double Value::AsDecimal() const {
    if (auto* value = std::get_if<double>(&storage)) return *value;
    if (auto* value = std::get_if<std::int64_t>(&storage)) return static_cast<double>(*value);
    throw ScriptError(fmt::format("\"{}\" is not a number", ToText()));
}

// This is also the form in which variables are stored, so FromText must be able to read back what
// is written here. Truth values come out in lower case.
std::string Value::ToText() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return value;
            else
                return fmt::format("{}", value);
        },
        storage);
}

namespace {

// Bounds the recursion, so that a long run of brackets or signs raises an error instead of
// exhausting the stack. Depth is counted in Unary, which every nested bracket and prefix passes
// through: 63 brackets around a number reach depth 64 and pass, one more fails.
constexpr int MaxDepth = 64;

// The cast matters: std::isalpha is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// A recursive-descent evaluator. When checking, variables read as 0 and arithmetic faults are
/// ignored, so that only the form of the expression is judged.
class Evaluator {
public:
    // A null source selects checking. The text is kept as a view, so it must outlive the
    // evaluator.
    Evaluator(std::string_view text, VariableSource* variables) : text(text), variables(variables) {}

    // The leftover test rejects a text that merely starts well: "1 2" reads 1 and then fails on
    // "2".
    Value Whole() {
        Value value = Or();
        Skip();
        if (at < text.size()) Fail(fmt::format("unexpected \"{}\"", text.substr(at)));
        return value;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(fmt::format("bad expression \"{}\": {}", text, what));
    }

private:
    void Skip() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    // Moves past the token only on a match, though leading spaces are consumed either way.
    bool Take(std::string_view token) {
        Skip();
        if (text.substr(at, token.size()) != token) return false;
        at += token.size();
        return true;
    }
    struct Deeper {
        Evaluator& self;
        explicit Deeper(Evaluator& self) : self(self) {
            if (++self.depth > MaxDepth) self.Fail("nested too deeply");
        }
        ~Deeper() { --self.depth; }
    };

    // The right side is parsed and computed even when the left is already true, because the
    // position has to move past it; a missing variable there still raises. Only its truth test is
    // skipped, so "true || 5" is true while "false || 5" fails. Without an operator the value
    // passes through unchanged and need not be a truth value.
    Value Or() {
        Value left = And();
        while (Take("||")) {
            Value right = And();
            left = Value(Truth(left) || Truth(right));
        }
        return left;
    }
    // Sits below Or and so binds tighter: "true || false && false" groups as true || (false &&
    // false), which is true.
    Value And() {
        Value left = Compare();
        while (Take("&&")) {
            Value right = Compare();
            left = Value(Truth(left) && Truth(right));
        }
        return left;
    }
    Value Compare() {
        Value left = Sum();
        for (;;) {
            std::string_view op;
            // Two-character operators must come first, or "<=" would be taken as "<" with a stray
            // "=" left over. The test for "<>" keeps it from being read as "<", so it ends up
            // reported as unexpected.
            for (std::string_view candidate : {"==", "!=", "<=", ">=", "<", ">"}) {
                Skip();
                if (text.substr(at, candidate.size()) == candidate &&
                    !(candidate.size() == 1 && text.substr(at, 2) == "<>")) {
                    op = candidate;
                    break;
                }
            }
            if (op.empty()) return left;
            at += op.size();
            Value right = Sum();
            // The result becomes the next left side, so "1 < 2 == true" compares true with true. A
            // chain such as "3 > 2 > 1" fails, because a truth value cannot be ordered against a
            // number.
            left = Value(Comparison(op, left, right));
        }
    }
    // Groups from the left, so 10 - 3 - 2 is 5. The order shows with text too: 1 + 2 + "a" gives
    // "3a", but "a" + 1 + 2 gives "a12".
    Value Sum() {
        Value left = Product();
        for (;;) {
            Skip();
            if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return left;
            char op = text[at++];
            Value right = Product();
            left = Arithmetic(op, left, right);
        }
    }
    Value Product() {
        Value left = Unary();
        for (;;) {
            Skip();
            if (at >= text.size() || (text[at] != '*' && text[at] != '/' && text[at] != '%')) return left;
            char op = text[at++];
            Value right = Unary();
            left = Arithmetic(op, left, right);
        }
    }
    Value Unary() {
        Deeper deeper(*this);
        Skip();
        // Prefixes bind tighter than comparisons: "!a == b" negates a first.
        if (at < text.size() && text[at] == '!' && text.substr(at, 2) != "!=") {
            ++at;
            return Value(!Truth(Unary()));
        }
        if (at < text.size() && text[at] == '-') {
            ++at;
            // Negation is a subtraction from zero, which brings the type and overflow checks of
            // Arithmetic with it.
            return Arithmetic('-', Value(0), Unary());
        }
        if (at < text.size() && text[at] == '+') {
            ++at;
            return Unary();
        }
        return Primary();
    }
    Value Primary() {
        Skip();
        if (at >= text.size()) Fail("a value is missing at the end");
        char c = text[at];
        if (c == '(') {
            ++at;
            // Brackets restart at the loosest level, so any expression may stand inside them.
            Value inner = Or();
            if (!Take(")")) Fail("a bracket is not closed");
            return inner;
        }
        if (c == '"' || c == '\'') return Quoted(c);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
        if (IsNameStart(c)) {
            std::size_t start = at;
            while (at < text.size() && IsNameChar(text[at]))
                ++at;
            std::string name(text.substr(start, at - start));
            if (name == "true" || name == "True") return Value(true);
            if (name == "false" || name == "False") return Value(false);
            return Variable(name);
        }
        Fail(fmt::format("unexpected \"{}\"", text.substr(at)));
    }
    // Either quote mark may open a text, and the same one must close it, so the other can appear
    // inside freely. A backslash takes the next character as it is: \" gives a quote, and \n gives
    // the letter n, not a line break.
    Value Quoted(char quote) {
        std::string value;
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) {
                value += text[++at];
            } else if (text[at] == quote) {
                ++at;
                return Value(std::move(value));
            } else {
                value += text[at];
            }
        }
        Fail("a text is not closed");
    }
    // Reads digits with at most one point; a sign belongs to Unary. Exponents are not part of the
    // grammar, so "1e3" reads 1 and leaves "e3" as unexpected. A lone "." is malformed.
    Value Number() {
        std::size_t start = at;
        bool point = false;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
            if (text[at] == '.') {
                if (point) Fail("a number has two points");
                point = true;
            }
            ++at;
        }
        auto digits = text.substr(start, at - start);
        if (point) {
            double decimal = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), decimal);
            if (error != std::errc() || end != digits.data() + digits.size()) Fail("a decimal is malformed");
            return Value(decimal);
        }
        std::int64_t integer = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), integer);
        // Raised in checking as well, since the size of a literal does not depend on variables. No
        // other error can occur here: without a point, the text holds at least one digit and
        // nothing else.
        if (error == std::errc::result_out_of_range) Fail(fmt::format("{} is too large", digits));
        return Value(integer);
    }
    // The type follows from the stored text at each read: "5" acts as an integer, "true" as a
    // truth value.
    Value Variable(const std::string& name) {
        if (!variables) return Value(0);
        auto stored = variables->ReadVariable(name);
        if (!stored) Fail(fmt::format("no variable \"{}\"", name));
        return Value::FromText(*stored);
    }

    // Numbers and texts do not convert to truth values, so "1 && true" fails when evaluated.
    // Checking must tolerate them, because a variable that will hold true reads as the number 0
    // there.
    bool Truth(const Value& value) const {
        if (value.IsBool()) return value.AsBool();
        if (!variables) return false;
        Fail(fmt::format("\"{}\" is not true or false", value.ToText()));
    }

    bool Comparison(std::string_view op, const Value& left, const Value& right) const {
        if (left.IsNumber() && right.IsNumber()) {
            // Two integers are compared as integers, since doubles cannot tell neighbouring values
            // apart beyond 2^53. A mixed pair goes through decimals, so 1 == 1.0 holds.
            if (left.IsInteger() && right.IsInteger())
                return Ordered(op, left.AsInteger(), right.AsInteger());
            return Ordered(op, left.AsDecimal(), right.AsDecimal());
        }
        // Unlike types are equal when their texts are: true == "true" holds, and so does 5 == "5".
        // Ordering needs two texts and goes character by character, so "10" comes before "9".
        if (op == "==") return left.ToText() == right.ToText();
        if (op == "!=") return left.ToText() != right.ToText();
        if (left.IsText() && right.IsText()) return Ordered(op, left.ToText(), right.ToText());
        if (!variables) return false;
        Fail(fmt::format("cannot order \"{}\" and \"{}\"", left.ToText(), right.ToText()));
    }
    template <typename T>
    static bool Ordered(std::string_view op, const T& a, const T& b) {
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        return a >= b;
    }

    // Two integers stay integer where the result allows it; a decimal on either side makes the
    // whole operation decimal. With "+", one text is enough to join both sides as text, whatever
    // the other is.
    Value Arithmetic(char op, const Value& left, const Value& right) const {
        if (op == '+' && (left.IsText() || right.IsText())) return Value(left.ToText() + right.ToText());
        if (!left.IsNumber() || !right.IsNumber()) {
            if (!variables) return Value(0);
            Fail(fmt::format("\"{}\" {} \"{}\" needs numbers", left.ToText(), op, right.ToText()));
        }
        if (left.IsInteger() && right.IsInteger()) {
            std::int64_t a = left.AsInteger(), b = right.AsInteger(), result = 0;
            bool overflow = false;
            switch (op) {
            case '+':
                overflow = __builtin_add_overflow(a, b, &result);
                break;
            case '-':
                overflow = __builtin_sub_overflow(a, b, &result);
                break;
            case '*':
                overflow = __builtin_mul_overflow(a, b, &result);
                break;
            default:
                if (b == 0) return Fault(fmt::format("division of {} by zero", a));
                // This quotient does not fit in 64 bits, and the processor may trap on it even for
                // the remainder, so it is caught before either operator runs.
                if (a == INT64_MIN && b == -1) {
                    overflow = true;
                } else if (op == '%') {
                    // The remainder takes the sign of the left side: -7 % 3 is -1. The decimal
                    // branch with std::fmod behaves alike.
                    result = a % b;
                } else if (a % b == 0) {
                    // Exact division keeps an integer, 6 / 2 giving 3; otherwise the result is a
                    // decimal, 7 / 2 giving 3.5.
                    result = a / b;
                } else {
                    return Value(static_cast<double>(a) / static_cast<double>(b));
                }
            }
            if (overflow) return Fault(fmt::format("{} {} {} overflows", a, op, b));
            return Value(result);
        }
        double a = left.AsDecimal(), b = right.AsDecimal(), result = 0;
        switch (op) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        default:
            if (b == 0) return Fault(fmt::format("division of {} by zero", a));
            result = op == '/' ? a / b : std::fmod(a, b);
        }
        if (!std::isfinite(result)) return Fault(fmt::format("{} {} {} overflows", a, op, b));
        return Value(result);
    }
    Value Fault(const std::string& what) const {
        if (!variables) return Value(0);
        Fail(what);
    }

    std::string_view text;
    VariableSource* variables;
    std::size_t at = 0;
    int depth = 0;
};

// The expression is a view into the text given to SplitAssignments, which must therefore outlive
// the list. An op other than '=' means the old value is combined with the new one.
struct Assignment {
    std::string name;
    char op; // '=', '+', '-', '*', '/'
    std::string_view expression;
};

// Splits the whole list before anything is evaluated, so a malformed later part raises before an
// earlier one is written. Blank parts are skipped, which permits a trailing semicolon: "a=1;
// b+=2;" gives two assignments. A list with no assignment at all raises.
std::vector<Assignment> SplitAssignments(std::string_view text) {
    std::vector<Assignment> assignments;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Split at semicolons outside quotes.
        std::size_t end = start;
        char quote = 0;
        for (; end < text.size(); ++end) {
            char c = text[end];
            if (quote) {
                // Steps over an escaped character so that \" does not end the quote. After a final
                // backslash this leaves the end past the text; substr clamps the length, and the
                // later test with >= still stops the loop.
                if (c == '\\')
                    ++end;
                else if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == ';') {
                break;
            }
        }
        auto part = text.substr(start, end - start);
        std::size_t first = part.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            part = part.substr(first);
            std::size_t at = 0;
            if (part.empty() || !IsNameStart(part[0]))
                throw ScriptError(
                    fmt::format("bad assignment \"{}\": it must start with a variable name", part));
            while (at < part.size() && IsNameChar(part[at]))
                ++at;
            Assignment assignment{std::string(part.substr(0, at)), '=', {}};
            while (at < part.size() && part[at] == ' ')
                ++at;
            if (at < part.size() && std::string_view("+-*/").find(part[at]) != std::string_view::npos &&
                at + 1 < part.size() && part[at + 1] == '=') {
                assignment.op = part[at];
                at += 2;
            } else if (at < part.size() && part[at] == '=' &&
                       (at + 1 >= part.size() || part[at + 1] != '=')) {
                at += 1;
            } else {
                throw ScriptError(fmt::format("bad assignment \"{}\": \"=\" is missing", part));
            }
            assignment.expression = part.substr(at);
            if (assignment.expression.find_first_not_of(" \t") == std::string_view::npos)
                throw ScriptError(fmt::format("bad assignment \"{}\": the value is missing", part));
            assignments.push_back(assignment);
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    if (assignments.empty()) throw ScriptError("an assignment is empty");
    return assignments;
}

} // namespace

Value Evaluate(std::string_view text, VariableSource& variables) {
    if (text.find_first_not_of(" \t") == std::string_view::npos) throw ScriptError("an expression is empty");
    return Evaluator(text, &variables).Whole();
}

// Returns the first fault, or nothing when the form is sound. Missing variables and mismatched
// types surface only in Evaluate.
std::optional<std::string> CheckExpression(std::string_view text) {
    if (text.find_first_not_of(" \t") == std::string_view::npos) return "an expression is empty";
    try {
        Evaluator(text, nullptr).Whole();
        return std::nullopt;
    } catch (const ScriptError& error) {
        return error.what();
    }
}

// Runs from left to right, each result written before the next is evaluated: "a=1; b=a+1" sets b
// to 2. If a later one fails, the earlier writes remain.
void Assign(std::string_view text, VariableSource& variables) {
    for (auto& assignment : SplitAssignments(text)) {
        // The right side is computed in full before the old value joins in: with x at 4, "x *= 2 +
        // 3" stores 20.
        Value value = Evaluate(assignment.expression, variables);
        if (assignment.op != '=') {
            auto current = variables.ReadVariable(assignment.name);
            if (!current) throw ScriptError(fmt::format("no variable \"{}\" to change", assignment.name));
            // Reuse the evaluator's arithmetic, with both values as literals.
            struct Pair : VariableSource {
                Value a, b;
                std::optional<std::string> ReadVariable(const std::string& name) override {
                    return (name == "a" ? a : b).ToText();
                }
                void WriteVariable(const std::string&, const std::string&) override {}
            } pair;
            pair.a = Value::FromText(*current);
            pair.b = value;
            value = Evaluate(fmt::format("a {} b", assignment.op), pair);
        }
        variables.WriteVariable(assignment.name, value.ToText());
    }
}

std::optional<std::string> CheckAssignments(std::string_view text) {
    try {
        for (auto& assignment : SplitAssignments(text))
            if (auto fault = CheckExpression(assignment.expression)) return fault;
        return std::nullopt;
    } catch (const ScriptError& error) {
        return error.what();
    }
}

// Replaces each {expression} with its value: with gold at 4, "{gold + 1} coins" becomes "5 coins".
// Inserted values are not scanned again, so braces inside a variable stay plain text. A fault in
// any expression raises, and no partial text is returned.
std::string Interpolate(std::string_view text, VariableSource& variables) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        // Only a backslash before a brace is dropped; others are kept as written. A closing brace
        // without an opening one is copied too.
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '{' || text[at + 1] == '}')) {
            result += text[++at];
        } else if (c == '{') {
            // The first closing brace ends the expression, even inside quotes, so an expression
            // cannot contain one. Empty braces raise, as Evaluate refuses a blank text.
            auto close = text.find('}', at);
            if (close == std::string_view::npos)
                throw ScriptError(fmt::format("\"{}\": a brace is not closed", text));
            result += Evaluate(text.substr(at + 1, close - at - 1), variables).ToText();
            at = close;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace Story
