// The localisation table: any text reads as some table, in either language's column; the reader
// has no error of its own.

#include "Fuzz.h"

#include "game/core/Localization.h"

#include <map>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(Verelta::Fuzz::Text(data, size));
    for (const char* language : {"English", "Russian"}) {
        std::map<std::string, std::string> dictionary;
        Verelta::TSVReader::Parse(text, language, dictionary);
    }
    return 0;
}
