#pragma once

#include "engine/base/Error.h"

#include <functional>
#include <nlohmann/json.hpp>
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
    float Float(const std::string& field);
    bool Bool(const std::string& field);
    std::string String(const std::string& field);
    bool Has(const std::string& field) const;
    ConfigObject Object(const std::string& field);
    /// Each element of an array of objects, in order.
    void EachObject(const std::string& field, const std::function<void(ConfigObject&)>& read);
    /// Every field of an object, as name and value reader.
    void EachField(const std::function<void(const std::string&, ConfigObject&)>& read);
    /// Every field of this object, each a text: a map from names to texts.
    void EachText(const std::function<void(const std::string&, const std::string&)>& read);
    std::vector<std::string> Strings(const std::string& field);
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

/// A parsed configuration file; its root object reads `config/<name>.json`.
class ConfigFile {
public:
    /// Reads `config/<name>.json` from the content folder; raises ConfigError naming the file when
    /// it is missing or is not JSON.
    static ConfigFile Open(const std::string& name);
    static ConfigFile FromText(std::string file, const std::string& text);

    ConfigObject Root() const { return ConfigObject(file, "", json); }

private:
    std::string file;
    nlohmann::json json;
};

} // namespace Verelta
