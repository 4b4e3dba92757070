// Replies that come from the web and the services: the geo-IP lookup's body, the world-time
// service's body, and an ID token with its claims. A body that is no JSON, or JSON of another shape,
// is a failed reply: no lookup, an Error from the clock, no claims. Nothing else may escape.

#include "Fuzz.h"

#include "game/core/DateTimeUtils.h"
#include "game/core/MusicController.h"

#include "engine/base/Error.h"
#include "services/IdToken.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* TokenKey = "fuzzed-services";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Verelta;
    std::string text(Fuzz::Text(data, size));

    if (auto reply = Player::LookupReply::CreateFromJSON(text)) (void)reply->countryName.size();

    for (int status : {200, 404}) {
        Fuzz::Accepting<Engine::Error>([&] {
            DateTimeUtils::ReadTimeService(Engine::WebResponse::Answer(status, text), "local:time")
                .ToIsoString();
        });
    }

    // A token that was not signed with the key gives no claims; one that was gives its claims back.
    if (Services::IdToken::Verify(text, TokenKey)) std::abort();
    auto claims = nlohmann::json::parse(text, nullptr, false);
    if (!claims.is_discarded() && claims.is_object()) {
        auto verified = Services::IdToken::Verify(Services::IdToken::Sign(claims, TokenKey), TokenKey);
        // Compared as text: a number too large for a double reads as infinity, which JSON writes as null.
        if (!verified || verified->dump() != claims.dump()) std::abort();
    }
    return 0;
}
