/*
 * Gives a chapter's address its text, JSON and hash forms.
 */
#include "game/novel/StoryData.h"

#include "game/util/JsonUtils.h"

#include <fmt/format.h>

namespace Verelta {

std::string StoryData::ToString() const {
    return fmt::format("story_{0}_book_{1}_chapter_{2}", story, book, chapter);
}

void to_json(nlohmann::json& json, const StoryData& data) {
    json = {{"story", data.story}, {"book", data.book}, {"chapter", data.chapter}};
}

void from_json(const nlohmann::json& json, StoryData& data) {
    // A missing field raises here, so a partly read address is not passed off as chapter 0.
    data.story = JsonUtils::ReadInt(json.at("story"));
    data.book = JsonUtils::ReadInt(json.at("book"));
    data.chapter = JsonUtils::ReadInt(json.at("chapter"));
}

std::size_t StoryEqualityComparer::operator()(const StoryData& data) const {
    // The hash mixes the numbers by XOR: 2, 0, 5 and 5, 0, 2 both give 7, and equality tells them
    // apart.
    return std::hash<StoryData>()(data);
}

} // namespace Verelta
