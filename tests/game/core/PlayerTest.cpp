// The player's profile: the played-games count and the region lookup, which asks an IP-echo
// service and then a geo-IP service at an address made of the echo's reply.

#include "game/core/Configs.h"
#include "game/core/MusicController.h"

#include "game/GameRun.h"
#include "support/LoopbackServer.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace Verelta {

// Lets the tests call these two methods directly and hold the lookup's task, so they can see
// whether it failed or succeeded.
struct PlayerTesting {
    static Engine::Task<> SetCountry(Player& player) { return player.SetCountry(); }
    static void Quit(Player& player) { player.Quit(); }
};

} // namespace Verelta

using namespace Verelta;
using namespace Verelta::Testing;

namespace {

// Puts a Player into a scene of its own, with both lookup services pointed at the loopback server.
// A test sets the echo's reply and picks the geo-IP route, and with it the kind of answer or
// failure the lookup meets.
class PlayerProfile : public testing::Test {
protected:
    // Lets a waiting /slow handler go before the members are destroyed; otherwise stopping the
    // server could take up to that handler's 30 seconds. The flag is set under the lock, so the
    // handler cannot miss the wake-up between its check and its wait.
    ~PlayerProfile() override {
        {
            std::scoped_lock lock(mutex);
            released = true;
        }
        release.notify_all();
    }

    // Each call loads the scene anew and returns the Player in it, so a reference from an earlier
    // call must not be used afterwards.
    Player& Open(std::string_view geoService = "/geo/") {
        auto configuration = std::make_shared<GameConfiguration>();
        configuration->build.ipEchoService = server.Url("/ip");
        configuration->build.geoIpService = server.Url(geoService);
        auto& world = run.App().GetWorld();
        world.RegisterScene("Profile", [configuration](Engine::Scene& scene) {
            auto& managers = scene.Root().AddChild("Managers");
            managers.Add<Configs>(configuration);
            managers.Add<Player>();
        });
        world.LoadSceneNow("Profile");
        run.Frame(0);
        return *world.FindFirst<Player>();
    }
    void Echo(std::string reply) {
        std::scoped_lock lock(mutex);
        echo = std::move(reply);
    }
    // Returns a copy made under the lock, so a test can read it while the server goes on adding
    // paths.
    std::vector<std::string> GeoPaths() {
        std::scoped_lock lock(mutex);
        return geoPaths;
    }

    DeviceClock clock;
    GameRun run{clock};
    std::mutex mutex;
    std::string echo;
    std::vector<std::string> geoPaths;
    std::condition_variable release;
    bool released = false;
    // Last of the members, so it is destroyed first, while the mutex, the texts and the condition
    // its handlers use still exist.
    Engine::Testing::LoopbackServer server{[this](httplib::Server& routes) {
        routes.Get("/ip", [this](const httplib::Request&, httplib::Response& response) {
            std::scoped_lock lock(mutex);
            response.set_content(echo, "text/plain");
        });
        routes.Get(R"(/geo/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::scoped_lock lock(mutex);
                // Keeps the path as it arrived, so a test can see exactly what the lookup built
                // from the echo's reply.
                geoPaths.push_back(request.path);
            }
            response.set_content(R"({"status": "success", "countryName": "Russia"})", "application/json");
        });
        routes.Get(R"(/broken/(.*))",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        routes.Get(R"(/garbled/(.*))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>Too many requests</html>", "text/html");
        });
        routes.Get(R"(/slow/(.*))", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            // Waiting frees the mutex, so the other handlers and the tests can still lock it. The
            // time limit keeps the handler from blocking for ever.
            release.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
            response.set_content(R"({"countryName": "Russia"})", "application/json");
        });
    }};
};

} // namespace

TEST_F(PlayerProfile, CountsPlayedGamesAcrossRuns) {
    auto& player = Open();
    EXPECT_EQ(player.GamesPlayed(), 0);
    PlayerTesting::Quit(player);
    PlayerTesting::Quit(player);
    // The count has to survive the launch: the new run's Player starts from the 2 that the old one
    // left.
    run.Launch();
    EXPECT_EQ(Open().GamesPlayed(), 2);
}

TEST_F(PlayerProfile, TheRegionLookupPutsOnlyAnIpAddressIntoTheNextAddress) {
    auto& player = Open();
    EXPECT_FALSE(player.IsRussian());

    struct Case {
        const char* reply;
        std::string asked; // the geo-IP path, empty when none may be asked
    };
    const Case cases[] = {
        {"../admin?drop=1", ""},
        {"203.0.113.7/evil", ""},
        {"203.0.113.7 198.51.100.1", ""},
        {"", ""},
        {"not an address", ""},
        {"203.0.113.7\n", "/geo/203.0.113.7/json/"},
        {"2001:db8::1", "/geo/2001:db8::1/json/"},
    };
    for (const auto& [reply, asked] : cases) {
        SCOPED_TRACE(reply);
        Echo(reply);
        // Paths pile up over the cases, so a refusal is shown by a count that has not grown.
        auto before = GeoPaths().size();
        LogLines errors(Engine::LogLevel::Error);
        auto lookup = PlayerTesting::SetCountry(player);
        run.Finish(lookup);
        if (asked.empty()) {
            EXPECT_TRUE(lookup.IsFaulted());
            EXPECT_EQ(GeoPaths().size(), before);
            EXPECT_EQ(errors.Lines().size(), 1u);
        } else {
            EXPECT_TRUE(lookup.IsSucceeded());
            ASSERT_EQ(GeoPaths().size(), before + 1);
            EXPECT_EQ(GeoPaths().back(), asked);
            // False before the loop, this is turned true by the first accepted address.
            EXPECT_TRUE(player.IsRussian());
        }
    }
}

TEST_F(PlayerProfile, ASlowLookupLeavesTheCountryAfterASecond) {
    auto& player = Open("/slow/");
    Echo("203.0.113.7");
    auto lookup = PlayerTesting::SetCountry(player);
    // Frames run with no game time until both the echo and the geo-IP service have been asked, so
    // the real delay of the requests does not use up the lookup's second.
    for (int frame = 0; frame < 500 && server.Hits() < 2; ++frame)
        run.Frame(0, 0.02);
    ASSERT_EQ(server.Hits(), 2) << "the geo-IP service was not asked";
    // Each step passes 0.25 s, so four of them make the one-second limit. The cap of 40 steps, ten
    // seconds, ends the loop if the lookup never completes.
    int quarters = 0;
    for (; quarters < 40 && !lookup.IsCompleted(); ++quarters)
        run.Frame(0.25, 0.02);
    // Running out of time is no failure: the task succeeds and the country stays unset.
    EXPECT_TRUE(lookup.IsSucceeded());
    EXPECT_EQ(quarters, 4);
    EXPECT_EQ(player.Country(), std::nullopt);
}

TEST_F(PlayerProfile, AFailedCountryLookupIsLoggedAndRaisedAndLeavesTheCountry) {
    // A refused request, and an answer that is no JSON.
    for (const char* service : {"/broken/", "/garbled/"}) {
        SCOPED_TRACE(service);
        auto& player = Open(service);
        Echo("203.0.113.7");
        Testing::LogLines errors(Engine::LogLevel::Error);
        auto lookup = PlayerTesting::SetCountry(player);
        run.Finish(lookup);
        EXPECT_TRUE(lookup.IsFaulted());
        ASSERT_FALSE(errors.Lines().empty());
        // The message joins the outer failure and its cause, so the log tells which of the two
        // requests went wrong.
        EXPECT_NE(errors.Lines()[0].find("The region lookup failed: The country lookup failed"),
                  std::string::npos);
        EXPECT_EQ(player.Country(), std::nullopt);
    }
}

TEST(Poster, GivesTheLanguagesPictureAndNamesTheLanguageWithoutOne) {
    DeviceClock clock;
    GameRun run{clock};
    auto& world = run.App().GetWorld();
    world.RegisterScene("Poster",
                        [](Engine::Scene& scene) { scene.Root().AddChild("poster").Add<Poster>(); });
    world.LoadSceneNow("Poster");
    auto& poster = *world.FindFirst<Poster>();
    auto russian = std::make_shared<Engine::Sprite>(Engine::Sprite{.key = "Posters/ru"});
    // Only Russian gets a picture. English and German are left as the Poster made them, and each
    // is checked for its own kind of error.
    poster.localizedTitles[Engine::SystemLanguage::Russian] = russian;

    EXPECT_EQ(poster.Get(Engine::SystemLanguage::Russian), russian);
    try {
        poster.Get(Engine::SystemLanguage::English);
        // ADD_FAILURE records the failure without raising an Engine::Error, so the handler below
        // does not hide it.
        ADD_FAILURE() << "an entry without a picture must raise";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Запрашиваемое изображения для языка English не найдено");
    }
    EXPECT_THROW(poster.Get(Engine::SystemLanguage::German), Engine::PreconditionError);
}
