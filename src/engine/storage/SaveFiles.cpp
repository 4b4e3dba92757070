#include "engine/storage/SaveFiles.h"

#include "engine/base/Error.h"

#include <fmt/format.h>
#include <sodium.h>
#include <vector>

namespace Engine {
namespace {

using SecretStream = crypto_secretstream_xchacha20poly1305_state;
constexpr std::size_t HeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t TagBytes = crypto_secretstream_xchacha20poly1305_ABYTES;
static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == 32);

// The start of every save file: what it is, and the version of its layout.
constexpr std::string_view Magic = "VSV1";
constexpr std::string_view Extension = ".save";
// Makes the key of this store differ from any other hash of the same password.
constexpr std::string_view KeyContext = "Verelta save files, version 1";

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

/// Authenticated with the ciphertext, so that a file copied over another identifier's does not load.
std::string AdditionalData(std::string_view id) { return std::string(Magic).append(id); }

std::filesystem::path BackupOf(std::filesystem::path file) { return file += ".bak"; }

std::string Hex(std::string_view bytes) {
    // Lower-case digits, as every save file's name has been written.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    hex.pop_back();
    return hex;
}

/// A file that this store writes: a save, its backup, or the temporary file of either.
bool IsOwnFile(std::string_view name) {
    for (std::string_view suffix : {".save", ".save.bak", ".save.tmp", ".save.bak.tmp", ".save.aside.tmp"}) {
        if (!name.ends_with(suffix)) continue;
        auto stem = name.substr(0, name.size() - suffix.size());
        return !stem.empty() && stem.size() % 2 == 0 && stem.size() <= 2 * SaveFiles::MaxIdBytes &&
               stem.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }
    return false;
}

/// Runs `action`, naming the save in the Error it raises.
template <typename Action>
auto Naming(std::string_view what, std::string_view id, Action&& action) {
    try {
        return action();
    } catch (const Error& error) {
        throw Error(fmt::format("Cannot {} save \"{}\": {}", what, id, error.what()));
    }
}

} // namespace

SaveFiles::SaveFiles(std::filesystem::path folder, std::string_view password, std::shared_ptr<Disk> disk)
    : folder(std::move(folder)), disk(std::move(disk)) {
    Require(!password.empty(), "Save files need a password that is not empty");
    if (sodium_init() < 0) throw Error("libsodium cannot start, so save files cannot be encrypted");
    crypto_generichash(key.data(), key.size(), Bytes(password), password.size(), Bytes(KeyContext),
                       KeyContext.size());
    std::error_code error;
    std::filesystem::create_directories(this->folder, error);
    if (error) {
        throw Error(
            fmt::format("Cannot create the save folder {}: {}", this->folder.string(), error.message()));
    }
}

void SaveFiles::Save(std::string_view id, const nlohmann::json& value) {
    auto file = PathOf(id);
    std::string text;
    try {
        text = value.dump();
    } catch (const nlohmann::json::exception& error) {
        throw Error(fmt::format("Cannot save \"{}\": the value is no valid JSON ({})", id, error.what()));
    }
    Naming("write", id, [&] {
        // The copy being replaced becomes the backup unless it is damaged, so a good backup is never
        // given up for a bad one. The backup is written first, so the save itself is never missing.
        // A damaged copy is kept under a name of its own before it is replaced, for a person to
        // look at; until the replacement is in, its backup is read in its place.
        auto current = Disk::Read(file);
        if (current && Open(id, *current))
            disk->Replace(BackupOf(file), *current);
        else if (current)
            disk->CopyAside(file, *current);
        disk->Replace(file, Seal(id, text));
    });
}

std::optional<nlohmann::json> SaveFiles::Load(std::string_view id) const { return Read(id, PathOf(id)); }

std::optional<nlohmann::json> SaveFiles::LoadBackup(std::string_view id) const {
    return Read(id, BackupOf(PathOf(id)));
}

bool SaveFiles::Exists(std::string_view id) const {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(id), error);
}

void SaveFiles::Delete(std::string_view id) {
    auto file = PathOf(id);
    Naming("delete", id, [&] {
        for (const auto& own : {file, BackupOf(file)}) {
            disk->Remove(own);
            disk->Remove(Disk::TemporaryOf(own));
        }
    });
}

void SaveFiles::DeleteAll() {
    std::vector<std::filesystem::path> own;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && IsOwnFile(entry.path().filename().string()))
            own.push_back(entry.path());
    }
    if (error) throw Error(fmt::format("Cannot list the saves in {}: {}", folder.string(), error.message()));
    try {
        for (const auto& file : own)
            disk->Remove(file);
    } catch (const Error& failure) {
        throw Error(fmt::format("Cannot delete all saves: {}", failure.what()));
    }
}

std::filesystem::path SaveFiles::MoveAside(std::string_view id) {
    auto file = PathOf(id);
    return Naming("move aside", id, [&] { return disk->MoveAside(file); });
}

std::filesystem::path SaveFiles::PathOf(std::string_view id) const {
    Require(!id.empty(), "A save needs an identifier that is not empty");
    Require(id.size() <= MaxIdBytes,
            "The save identifier \"{}\" is {} bytes long; at most {} fit in a file name", id, id.size(),
            MaxIdBytes);
    return folder / (Hex(id) + std::string(Extension));
}

std::optional<nlohmann::json> SaveFiles::Read(std::string_view id, const std::filesystem::path& file) const {
    auto sealed = Naming("read", id, [&] { return Disk::Read(file); });
    if (!sealed) return std::nullopt;
    if (auto text = Open(id, *sealed)) {
        auto value = nlohmann::json::parse(*text, nullptr, false);
        if (!value.is_discarded()) return value;
    }
    throw Error(
        fmt::format("Cannot read save \"{}\": {} is damaged or was written with another password; its "
                    "backup may hold the value before",
                    id, file.string()));
}

std::string SaveFiles::Seal(std::string_view id, std::string_view text) const {
    std::string sealed(Magic);
    sealed.resize(Magic.size() + HeaderBytes + text.size() + TagBytes);
    auto* header = Bytes(sealed) + Magic.size();
    SecretStream stream;
    crypto_secretstream_xchacha20poly1305_init_push(&stream, header, key.data());
    auto data = AdditionalData(id);
    crypto_secretstream_xchacha20poly1305_push(&stream, header + HeaderBytes, nullptr, Bytes(text),
                                               text.size(), Bytes(data), data.size(),
                                               crypto_secretstream_xchacha20poly1305_TAG_FINAL);
    return sealed;
}

std::optional<std::string> SaveFiles::Open(std::string_view id, std::string_view sealed) const {
    if (sealed.size() < Magic.size() + HeaderBytes + TagBytes || !sealed.starts_with(Magic))
        return std::nullopt;
    const auto* header = Bytes(sealed) + Magic.size();
    SecretStream stream;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&stream, header, key.data()) != 0)
        return std::nullopt;
    std::size_t cipherBytes = sealed.size() - Magic.size() - HeaderBytes;
    std::string text(cipherBytes - TagBytes, '\0');
    unsigned char tag = 0;
    auto data = AdditionalData(id);
    if (crypto_secretstream_xchacha20poly1305_pull(&stream, Bytes(text), nullptr, &tag, header + HeaderBytes,
                                                   cipherBytes, Bytes(data), data.size()) != 0 ||
        tag != crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
        return std::nullopt;
    }
    return text;
}

} // namespace Engine
