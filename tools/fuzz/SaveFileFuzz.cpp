// A save file: its bytes as found on disk, read by the save store, which refuses a damaged or
// foreign file with an Error; and, when the bytes are JSON, that value sealed and read back as the
// game reads its counts, stats, relationships, mascots, labels and wardrobe, which refuse a value of the
// wrong shape with a JSON error.

#include "Fuzz.h"

#include "game/novel/StoryVariables.h"
#include "game/util/JsonUtils.h"
#include "game/wardrobe/WardrobeData.h"

#include "engine/base/Error.h"
#include "engine/storage/SaveFiles.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

std::unique_ptr<Engine::SaveFiles> store;

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
void ReadAs(const nlohmann::json& value) {
    Verelta::Fuzz::Accepting<nlohmann::json::exception>([&] { value.get<T>(); });
}

void ReadStats(const nlohmann::json& value) {
    Verelta::Fuzz::Accepting<nlohmann::json::exception>([&] {
        for (auto& stat : value.get<std::vector<Verelta::Stat>>())
            stat.TotalValue();
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    auto pattern = (std::filesystem::temp_directory_path() / "verelta-fuzz-saves-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    store = std::make_unique<Engine::SaveFiles>(pattern, "fuzzing password");
    std::atexit([] {
        std::error_code ignored;
        auto folder = store->PathOf("x").parent_path();
        store.reset();
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Verelta::Fuzz::Accepting;
    auto bytes = Verelta::Fuzz::Text(data, size);
    const std::string id = "Stars";
    auto file = store->PathOf(id);
    WriteFile(file, bytes);
    WriteFile(file.string() + ".bak", bytes);
    Accepting<Engine::Error>([&] { store->Load(id); });
    Accepting<Engine::Error>([&] { store->LoadBackup(id); });
    store->Delete(id);

    auto value = nlohmann::json::parse(bytes, nullptr, false);
    if (value.is_discarded()) return 0;
    try {
        store->Save(id, value);
    } catch (const Engine::Error&) {
        return 0; // a value that is no valid JSON to write, such as a text of broken UTF-8
    }
    auto read = store->Load(id);
    if (!read || *read != value) std::abort(); // a value must come back as it was saved
    Accepting<nlohmann::json::exception>([&] { Verelta::JsonUtils::ReadInt(*read); });
    ReadAs<std::string>(*read);
    ReadStats(*read);
    ReadAs<std::vector<Verelta::VariableData>>(*read);
    ReadAs<Verelta::Wardrobe::WardrobeData>(*read);
    store->Delete(id);
    return 0;
}
