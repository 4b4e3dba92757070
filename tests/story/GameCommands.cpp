#include "GameCommands.h"

#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <fmt/format.h>

namespace StoryTesting {

std::vector<std::string>& GameCommandLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string>& LaidOutItems() {
    static std::vector<std::string> items;
    return items;
}

namespace {
void Record(const Story::Command& command, const std::string& what) {
    GameCommandLog().push_back(
        fmt::format("{}:{} {}", command.Spot().scriptName, command.Spot().lineNumber, what));
}
} // namespace

Engine::Task<> CreateChoiceTimer::ExecuteAsync(Engine::CancellationToken token) {
    // Logged before the wait, so the entry marks the start of the timer, not its end.
    Record(*this, fmt::format("timer {}", seconds.Value()));
    co_await Engine::Delay(seconds.Value(), token);
    Story::Commands::ClearChoiceHandler clear;
    co_await clear.ExecuteAsync(token);
}
Engine::Task<> Introduce::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, "introduce " + character.Value());
    co_return;
}
Engine::Task<> OpenWardrobe::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, "wardrobe " + view.Value());
    co_return;
}
Engine::Task<> SelectItem::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, "item " + item.Value());
    auto& target = gotoPath.Value();
    // A target with name "Shop" and value "Exit" is stored as "Shop.Exit"; without a value the
    // name stands alone, with no dot.
    LaidOutItems().push_back(target.name + (target.value ? "." + *target.value : ""));
    co_return;
}
Engine::Task<> SetValue::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, fmt::format("{} {}", name.Value(), value.Value()));
    auto& variables = Story::StoryEngine::GetService<Story::ICustomVariableManager>();
    // An unset variable counts as 0, so adding 2 stores "2", and adding 3 after that stores "5".
    // Text already stored must start with an integer, or stoi throws.
    auto current = variables.GetVariableValue(name.Value()).value_or("0");
    variables.SetVariableValue(name.Value(), std::to_string(std::stoi(current) + value.Value()));
    co_return;
}
Engine::Task<> ShowLocalized::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, "show " + text.Value().Resolve());
    co_return;
}
Engine::Task<> ShowNamed::ExecuteAsync(Engine::CancellationToken) {
    Record(*this, "show " + name.Value());
    co_return;
}

void RegisterGameCommands() {
    Story::RegisterCommand<CreateChoiceTimer>("CreateChoiceTimer");
    Story::RegisterCommand<Introduce>("Introduce");
    Story::RegisterCommand<OpenWardrobe>("OpenWardrobe");
    Story::RegisterCommand<SelectItem>("SelectItem");
    // The three names share one type, and its log entry shows the variable and amount but not
    // which name the script used.
    Story::RegisterCommand<SetValue>("SetStat", {"SetRelationships", "SetMascot"});
    Story::RegisterCommand<ShowLocalized>("ShowChapterTitle",
                                          {"ShowPlate", "ShowStatNotification", "ShowPhone"});
    Story::RegisterCommand<ShowNamed>("ShowEmotion", {"ShowImage", "ShowItem"});
    // Choice inherits its execution from AddChoice, so it adds no entry through Record.
    Story::RegisterCommand<Choice>("choice");
}

} // namespace StoryTesting
