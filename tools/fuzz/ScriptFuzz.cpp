// A story script, and a script's table of translations: both read whole or refused with every
// faulty line in one ScriptError.

#include "Fuzz.h"

#include "game/novel/choices/CustomChoiceHandler.h"
#include "story/script/Expression.h"
#include "story/script/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's own commands, as the shipped scripts use them.
    Verelta::RegisterNovelCommands();
    Verelta::Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Verelta::Fuzz::Accepting;
    auto text = Verelta::Fuzz::Text(data, size);
    Accepting<Story::ScriptError>([&] {
        auto script = Story::ParseScript("Fuzzed", text);
        // What the player and the translators use of a script that was read.
        script->LocalizableTexts();
        for (int line = 0; line < script->LineCount(); ++line) {
            script->IndexOf(script->SpotOf(line));
            if (script->Line(line).Playable()) script->CreateCommand(line);
        }
    });
    Accepting<Story::ScriptError>(
        [&] { Story::ParseScript("Fuzzed", text, Story::CommandRegistry::Global(), true); });
    Accepting<Story::ScriptError>([&] { Story::ScriptTranslations::Parse("Fuzzed.ru.tsv", text); });
    return 0;
}
