// The geo-IP service's reply: a country name when it sends one, and no reply at all when its body is
// not JSON, which the lookup then reports as failed in its own words rather than a parse error's.

#include "game/core/MusicController.h"

#include <gtest/gtest.h>

using Verelta::Player;

TEST(RegionLookup, ReadsTheCountryOfAJsonReplyAndRefusesABodyThatIsNoJson) {
    struct Case {
        const char* body;
        std::optional<std::string> country;
    };
    for (auto [body, country] : std::initializer_list<Case>{
             {R"({"status": "success", "countryName": "Russia"})", "Russia"},
             {R"({"countryName": 7})", ""},
             {R"(["Russia"])", ""},
             {"", std::nullopt},
             {"<html>Too many requests</html>", std::nullopt},
             {R"({"countryName": "Russ)", std::nullopt},
             {"{\"countryName\": \"\xff\"}", std::nullopt},
         }) {
        SCOPED_TRACE(body);
        auto reply = Player::LookupReply::CreateFromJSON(body);
        ASSERT_EQ(reply.has_value(), country.has_value());
        if (reply) EXPECT_EQ(reply->countryName, *country);
    }
}
