#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Verelta {

/// The address of one chapter: story number (its place in the stories list), book, chapter index
/// from 0. Its text form keys the chapter's story-variable modifiers and its dressing snapshot, and
/// its three fields are stored inside every modifier.
struct StoryData {
    int story = 0;
    int book = 0;
    int chapter = 0;

    StoryData() = default;
    StoryData(int story, int book, int chapter) : story(story), book(book), chapter(chapter) {}

    /// "story_2_book_0_chapter_5".
    std::string ToString() const;
    bool operator==(const StoryData&) const = default;

    friend void to_json(nlohmann::json& json, const StoryData& data);
    friend void from_json(const nlohmann::json& json, StoryData& data);
};

/// Compares addresses by their three numbers; hashes them as the address does.
struct StoryEqualityComparer {
    bool operator()(const StoryData& a, const StoryData& b) const { return a == b; }
    std::size_t operator()(const StoryData& data) const;
};

} // namespace Verelta

template <>
struct std::hash<Verelta::StoryData> {
    std::size_t operator()(const Verelta::StoryData& data) const {
        return static_cast<std::size_t>(static_cast<unsigned>(data.story ^ data.book ^ data.chapter));
    }
};
