/*
 * Supplies the settings that the story's services read. The provider builds a configuration on the
 * first request for its type, keeps it in a map that owns it and returns that same object from
 * then on. References to it therefore hold for as long as the provider lives, and a change made
 * through one is seen through the others. The actor configurations set their fallback metadata in
 * their constructors, and a lookup of an id without an entry ends there.
 */
#include "story/services/Configuration.h"

#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/commands/Command.h"

#include <fmt/format.h>

namespace Story {

// Only as many characters as the prefix has are compared: with "global_", "Global_score" is global
// and "glob" is local. An empty prefix would match every name, so it is ruled out first and makes
// all variables local.
bool CustomVariablesConfiguration::IsGlobalVariable(const std::string& name) const {
    return !globalPrefix.empty() &&
           EqualsIgnoreCase(std::string_view(name).substr(0, globalPrefix.size()), globalPrefix);
}

// The result refers into this configuration, so erasing the entry or destroying the configuration
// leaves it dangling. An unknown id adds nothing to the map.
const ActorMetadata& ActorsConfiguration::GetMetadataOrDefault(const std::string& id) const {
    auto found = metadata.find(id);
    return found == metadata.end() ? defaultMetadata : found->second;
}

CharactersConfiguration::CharactersConfiguration() {
    defaultMetadata.implementation = "Story::CharacterActor";
    defaultMetadata.pathPrefix = "Characters";
}

BackgroundsConfiguration::BackgroundsConfiguration() {
    defaultMetadata.implementation = "Story::BackgroundActor";
    defaultMetadata.pathPrefix = "Backgrounds";
}

TextPrintersConfiguration::TextPrintersConfiguration() {
    defaultMetadata.implementation = "Story::TextPrinter";
    defaultMetadata.panel = BuildDefaultPrinterPanel;
}

ChoiceHandlersConfiguration::ChoiceHandlersConfiguration() {
    defaultMetadata.implementation = "Story::ChoiceHandlerActor";
    defaultMetadata.panel = BuildDefaultChoicePanel;
}

Configuration& ProjectConfigurationProvider::GetConfiguration(std::type_index type) {
    if (auto found = made.find(type); found != made.end()) return *found->second;
    std::unique_ptr<Configuration> configuration;
    // The type must match exactly: a shared base such as ActorsConfiguration, or a type derived
    // from a listed one, reaches the exception, and nothing is stored.
    if (type == typeid(ScriptsConfiguration))
        configuration = std::make_unique<ScriptsConfiguration>();
    else if (type == typeid(StateConfiguration))
        configuration = std::make_unique<StateConfiguration>();
    else if (type == typeid(CustomVariablesConfiguration))
        configuration = std::make_unique<CustomVariablesConfiguration>();
    else if (type == typeid(LocalizationConfiguration))
        configuration = std::make_unique<LocalizationConfiguration>();
    else if (type == typeid(CharactersConfiguration))
        configuration = std::make_unique<CharactersConfiguration>();
    else if (type == typeid(BackgroundsConfiguration))
        configuration = std::make_unique<BackgroundsConfiguration>();
    else if (type == typeid(TextPrintersConfiguration))
        configuration = std::make_unique<TextPrintersConfiguration>();
    else if (type == typeid(ChoiceHandlersConfiguration))
        configuration = std::make_unique<ChoiceHandlersConfiguration>();
    else if (type == typeid(UIConfiguration))
        configuration = std::make_unique<UIConfiguration>();
    else if (type == typeid(AudioConfiguration))
        configuration = std::make_unique<AudioConfiguration>();
    else
        throw Engine::PreconditionError(fmt::format("No configuration of type {}", type.name()));
    // Taken before the move, which leaves `configuration` null; the object itself stays where it
    // is.
    auto& reference = *configuration;
    made.emplace(type, std::move(configuration));
    return reference;
}

} // namespace Story
