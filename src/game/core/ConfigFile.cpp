/*
 * Reads JSON one typed field at a time and turns each mismatch into a ConfigError that names the
 * file and the field's path. Single-field reads go through Field, which notes the name in `read`;
 * Done then compares that set with the names in the JSON, so it belongs after the last read. A
 * ConfigObject keeps a reference into the parsed tree, so the ConfigFile or other owner of that
 * tree must outlive the reader and its children.
 */
#include "game/core/ConfigFile.h"

#include "engine/assets/Assets.h"

#include <cmath>
#include <limits>

namespace Verelta {
namespace {

// "items[2]" and "price" give "items[2].price"; at the root, where the path is empty, the field
// stands alone.
std::string Join(const std::string& path, const std::string& field) {
    return path.empty() ? field : path + "." + field;
}

} // namespace

// The parameters have been moved from and hide the members of the same name, so the message has to
// go through `this->`.
ConfigObject::ConfigObject(std::string file, std::string path, const nlohmann::json& value)
    : file(std::move(file)), path(std::move(path)), value(value) {
    if (!value.is_object())
        throw ConfigError(fmt::format("{}: {} must be an object", this->file,
                                      this->path.empty() ? "the file" : this->path));
}

// Takes the bare field name, since Join adds the path here; a caller that passes a full path would
// see it twice. Never returns, so callers need no return after it.
void ConfigObject::Fail(const std::string& field, const std::string& what) const {
    throw ConfigError(fmt::format("{}: field \"{}\": {}", file, Join(path, field), what));
}

// Does not count as a read: a field that was only asked about here still makes Done raise.
bool ConfigObject::Has(const std::string& field) const { return value.contains(field); }

// The reference returned points into the JSON tree and is valid as long as that tree is.
const nlohmann::json& ConfigObject::Field(const std::string& field, nlohmann::json::value_t type,
                                          const char* typeName) {
    if (!value.contains(field)) Fail(field, fmt::format("is missing: add it as {}", typeName));
    read.insert(field);
    const auto& found = value.at(field);
    // The parser stores 5 as an unsigned number, so comparing with number_integer alone would
    // refuse it; is_number_integer takes signed and unsigned. A float field takes any number, so 3
    // is as good as 3.0.
    bool matches = found.type() == type ||
                   (type == nlohmann::json::value_t::number_float && found.is_number()) ||
                   (type == nlohmann::json::value_t::number_integer && found.is_number_integer());
    if (!matches) Fail(field, fmt::format("must be {}, not {}", typeName, found.dump()));
    return found;
}

int ConfigObject::Int(const std::string& field) {
    const auto& found = Field(field, nlohmann::json::value_t::number_integer, "a whole number");
    // Read at 64 bits, so that 3000000000 arrives whole and is refused rather than squeezed into
    // an int.
    auto number = found.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail(field, fmt::format("{} is out of range", number));
    return static_cast<int>(number);
}

int ConfigObject::PositiveInt(const std::string& field) {
    int number = Int(field);
    if (number <= 0) Fail(field, fmt::format("must be above 0, not {}", number));
    return number;
}

int ConfigObject::CountInt(const std::string& field) {
    int number = Int(field);
    if (number < 0) Fail(field, fmt::format("must not be negative, not {}", number));
    return number;
}

double ConfigObject::Double(const std::string& field) {
    double number = Field(field, nlohmann::json::value_t::number_float, "a number").get<double>();
    if (!std::isfinite(number)) Fail(field, "must be a finite number");
    return number;
}

bool ConfigObject::Bool(const std::string& field) {
    return Field(field, nlohmann::json::value_t::boolean, "true or false").get<bool>();
}

std::string ConfigObject::String(const std::string& field) {
    return Field(field, nlohmann::json::value_t::string, "a text in quotes").get<std::string>();
}

// Null means none, but a missing field is still an error, raised by String.
std::optional<std::string> ConfigObject::OptionalString(const std::string& field) {
    if (value.contains(field) && value.at(field).is_null()) {
        // Field is not reached for a null, so the name is noted here; otherwise Done would report
        // it as unread.
        read.insert(field);
        return std::nullopt;
    }
    return String(field);
}

std::string ConfigObject::Picture(const std::string& field) {
    auto key = String(field);
    CheckPicture(field, key);
    return key;
}

std::optional<std::string> ConfigObject::OptionalPicture(const std::string& field) {
    auto key = OptionalString(field);
    if (key) CheckPicture(field, *key);
    return key;
}

void ConfigObject::CheckPicture(const std::string& field, const std::string& key) const {
    auto& assets = Engine::Assets::Current();
    if (!assets.Exists(key))
        Fail(field,
             fmt::format("names the picture \"{}\", which the content does not hold: add it or fix the key",
                         key));
}

std::vector<std::string> ConfigObject::FieldNames() const {
    std::vector<std::string> names;
    for (auto& [name, entry] : value.items())
        names.push_back(name);
    return names;
}

// The child starts with its own empty `read`. The parent's Done does not look inside it, so the
// caller must call Done on the child as well.
ConfigObject ConfigObject::Object(const std::string& field) {
    return ConfigObject(file, Join(path, field), Field(field, nlohmann::json::value_t::object, "an object"));
}

// The callback has to read every field of its element, because Done runs right after it. The
// element lives for one turn of the loop, so no reference to it may be kept. An empty list calls
// nothing.
void ConfigObject::EachObject(const std::string& field, const std::function<void(ConfigObject&)>& readOne) {
    const auto& array = Field(field, nlohmann::json::value_t::array, "a list in brackets");
    for (std::size_t i = 0; i < array.size(); ++i) {
        ConfigObject element(file, fmt::format("{}[{}]", Join(path, field), i), array[i]);
        readOne(element);
        element.Done();
    }
}

// Treats the whole object as a map, so one plain value among the objects is an error. Each name is
// marked as read on the way.
void ConfigObject::EachField(const std::function<void(const std::string&, ConfigObject&)>& readOne) {
    for (auto& [name, entry] : value.items()) {
        read.insert(name);
        if (!entry.is_object()) Fail(name, "must be an object");
        ConfigObject element(file, Join(path, name), entry);
        readOne(name, element);
        element.Done();
    }
}

void ConfigObject::EachText(const std::function<void(const std::string&, const std::string&)>& readOne) {
    for (auto& [name, entry] : value.items()) {
        read.insert(name);
        if (!entry.is_string()) Fail(name, "must be a text in quotes");
        readOne(name, entry.get<std::string>());
    }
}

std::vector<std::string> ConfigObject::Strings(const std::string& field) {
    const auto& array = Field(field, nlohmann::json::value_t::array, "a list of texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string()) Fail(fmt::format("{}[{}]", field, i), "must be a text in quotes");
        texts.push_back(array[i].get<std::string>());
    }
    return texts;
}

std::string ConfigObject::AsString() const { return value.dump(); }

// Raises at the first unread name, so several misspelt fields come to light one run at a time.
void ConfigObject::Done() {
    for (auto& [name, entry] : value.items())
        if (!read.contains(name))
            Fail(name, "is not a field of this object: remove it or check its spelling");
}

// Accepts any valid JSON: a text such as [1] parses here and is refused when Root builds its
// ConfigObject.
ConfigFile ConfigFile::FromText(std::string file, const std::string& text) {
    ConfigFile config;
    config.file = std::move(file);
    try {
        config.json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number too large for any type.
        throw ConfigError(fmt::format("{}: not valid JSON: {}", config.file, error.what()));
    }
    return config;
}

ConfigFile ConfigFile::Open(const std::string& name) {
    // The key serves both to find the file and to name it in later messages, as in
    // config/WalletConfig.json.
    std::string key = "config/" + name + ".json";
    auto& assets = Engine::Assets::Current();
    if (!assets.Exists(key))
        throw ConfigError(fmt::format("{}: missing (looked in {})", key, assets.Root().string()));
    return FromText(key, assets.ReadText(key));
}

} // namespace Verelta
