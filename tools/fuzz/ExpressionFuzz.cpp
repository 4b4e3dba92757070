// The script language's expressions, assignments and texts with `{expression}` in them, as a
// running story evaluates them: each refused with a ScriptError or evaluated.

#include "Fuzz.h"

#include "story/script/Expression.h"

#include <map>

namespace {

/// Variables as the story's variable service keeps them: texts by name.
class Variables final : public Story::VariableSource {
public:
    std::optional<std::string> ReadVariable(const std::string& name) override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void WriteVariable(const std::string& name, const std::string& value) override { values[name] = value; }

    std::map<std::string, std::string> values{
        {"Tactics", "3"}, {"Intuition", "-2"}, {"visits", "9223372036854775807"},
        {"ratio", "0.5"}, {"paid", "true"},    {"name", "Maren"}};
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Story::ScriptError;
    using Verelta::Fuzz::Accepting;
    std::string text(Verelta::Fuzz::Text(data, size));
    Variables variables;
    Story::CheckExpression(text);
    Story::CheckAssignments(text);
    Accepting<ScriptError>([&] { Story::Evaluate(text, variables).ToText(); });
    Accepting<ScriptError>([&] { Story::Assign(text, variables); });
    Accepting<ScriptError>([&] { Story::Interpolate(text, variables); });
    // Whatever an assignment stored is read back as a stored variable is.
    for (auto& [name, value] : variables.values)
        Story::Value::FromText(value).ToText();
    return 0;
}
