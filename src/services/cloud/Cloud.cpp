/*
 * Gives references, snapshots and statuses their behaviour. A reference is a list of keys plus the
 * database it belongs to, and stepping down to a child only builds a longer list. The database is
 * first asked when a read, write or removal hands it the whole list, and a removal is simply a
 * write of null.
 */
#include "services/cloud/Cloud.h"

namespace Services {

std::string_view Name(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::string DataSnapshot::Text() const { return value.is_string() ? value.get<std::string>() : value.dump(); }

DatabaseReference::DatabaseReference(Engine::Ref<IDatabase> database, std::vector<std::string> path)
    : database(std::move(database)), path(std::move(path)) {}

DatabaseReference DatabaseReference::Child(std::string_view childPath) const {
    auto segments = path;
    std::size_t start = 0;
    // Cuts off one key per turn: "u1/Stars" gives "u1", then "Stars", where no further '/' is
    // found and the loop ends. An empty text, a '/' at either end or "a//b" yields an empty key,
    // which the check refuses.
    while (true) {
        auto end = childPath.find('/', start);
        auto key =
            childPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Engine::Require(!key.empty(), "\"{}\" has an empty key: a path is keys split by single '/'",
                        childPath);
        segments.emplace_back(key);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return DatabaseReference(database, std::move(segments));
}

std::string DatabaseReference::Key() const { return path.empty() ? std::string() : path.back(); }

std::string DatabaseReference::Path() const { return fmt::format("{}", fmt::join(path, "/")); }

Engine::Task<DataSnapshot> DatabaseReference::GetValueAsync() const { return database->Get(path); }

Engine::Task<> DatabaseReference::SetValueAsync(nlohmann::json value) const {
    return database->Set(path, std::move(value));
}

Engine::Task<> DatabaseReference::RemoveValueAsync() const { return database->Set(path, nullptr); }

DatabaseReference IDatabase::RootReference() { return DatabaseReference(this, {}); }

} // namespace Services
