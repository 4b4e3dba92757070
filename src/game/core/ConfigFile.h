#pragma once

#include "game/util/Utilities.h"

#include "engine/base/Error.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Verelta {

/// A configuration file that is not as it must be: the message names the file, the field and what
/// would be right.
class ConfigError : public Engine::Error {
public:
    using Engine::Error::Error;
};

/// One object of a configuration file, read field by field. Every read checks the type; `Done()`
/// raises for a field that nobody read, so a misspelt field is an error rather than a default.
class ConfigObject {
public:
    ConfigObject(std::string file, std::string path, const nlohmann::json& value);

    int Int(const std::string& field);
    /// A whole number above 0 (intervals, cooldowns).
    int PositiveInt(const std::string& field);
    /// A whole number 0 or more (counts, prices).
    int CountInt(const std::string& field);
    /// A finite number.
    double Double(const std::string& field);
    bool Bool(const std::string& field);
    std::string String(const std::string& field);
    /// A text, or none for a null.
    std::optional<std::string> OptionalString(const std::string& field);
    /// A sprite key of a picture that the content holds.
    std::string Picture(const std::string& field);
    /// A sprite key of a picture that the content holds, or none for a null.
    std::optional<std::string> OptionalPicture(const std::string& field);
    /// Raises, naming `field`, unless the content holds the picture `key`.
    void CheckPicture(const std::string& field, const std::string& key) const;
    bool Has(const std::string& field) const;
    ConfigObject Object(const std::string& field);
    /// Each element of an array of objects, in order.
    void EachObject(const std::string& field, const std::function<void(ConfigObject&)>& read);
    /// Every field of an object, as name and value reader.
    void EachField(const std::function<void(const std::string&, ConfigObject&)>& read);
    /// Every field of this object, each a text: a map from names to texts.
    void EachText(const std::function<void(const std::string&, const std::string&)>& read);
    std::vector<std::string> Strings(const std::string& field);
    /// The names of this object's fields, in name order.
    std::vector<std::string> FieldNames() const;
    /// A value of this object itself (for maps of plain values).
    std::string AsString() const;

    /// Raises for the fields that were never read.
    void Done();

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
    const std::string& File() const { return file; }

private:
    const nlohmann::json& Field(const std::string& field, nlohmann::json::value_t type, const char* typeName);

    std::string file;
    std::string path;
    const nlohmann::json& value;
    std::set<std::string> read;
};

/// The value of E named `name`, or a fault at `field` that lists the names there are.
template <NamedEnum E>
E NamedValue(ConfigObject& object, const std::string& field, std::string_view name) {
    try {
        return Utilities::ParseEnum<E>(name);
    } catch (const Engine::PreconditionError& error) {
        object.Fail(field, error.what());
    }
}

/// An object whose field names are names of E and whose values are texts (sprites by value).
template <NamedEnum E>
std::map<E, std::string> NamedTexts(ConfigObject object) {
    std::map<E, std::string> texts;
    object.EachText([&](const std::string& name, const std::string& text) {
        texts[NamedValue<E>(object, name, name)] = text;
    });
    object.Done();
    return texts;
}

/// A parsed configuration file; its root object reads `config/<name>.json`.
class ConfigFile {
public:
    /// Reads `config/<name>.json` from the content folder; raises ConfigError naming the file when
    /// it is missing or is not JSON.
    static ConfigFile Open(const std::string& name);
    static ConfigFile FromText(std::string file, const std::string& text);

    ConfigObject Root() const { return ConfigObject(file, "", json); }

    /// The file as a T, every field of its root read.
    template <typename T>
    T As() const {
        auto root = Root();
        T value = T::Read(root);
        root.Done();
        return value;
    }
    /// Reads `config/<name>.json` as a T.
    template <typename T>
    static T ReadAs(const std::string& name) {
        return Open(name).As<T>();
    }

private:
    std::string file;
    nlohmann::json json;
};

} // namespace Verelta
