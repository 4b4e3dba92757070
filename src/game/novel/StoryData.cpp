#include "game/novel/StoryData.h"

#include <fmt/format.h>

namespace Verelta {

std::string StoryData::ToString() const {
    return fmt::format("story_{0}_book_{1}_chapter_{2}", story, book, chapter);
}

std::size_t StoryEqualityComparer::operator()(const StoryData& data) const {
    return std::hash<StoryData>()(data);
}

} // namespace Verelta
