/*
 * Tests component searches down and up an object tree, and the listing of scenes. The fixture
 * registers a scene whose builder makes the tree, then loads it at once, so each test starts with
 * the objects in place. Components carry names, which lets a test compare both what was found and
 * in which order.
 */
#include "game/util/ComponentUtils.h"
#include "game/util/SceneUtils.h"

#include "engine/scene/World.h"
#include "engine/tasks/Scheduler.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

class Part : public Engine::Component {
public:
    explicit Part(std::string name) : name(std::move(name)) {}
    std::string name;
};

// A derived kind: searches for Part find it too, while searches for Wing pass over plain Parts.
class Wing final : public Part {
public:
    using Part::Part;
};

std::vector<std::string> Names(const std::vector<Part*>& parts) {
    std::vector<std::string> names;
    for (auto* part : parts)
        names.push_back(part->name);
    return names;
}

/// root(Part r) / body(Part b1, Part b2) / { wing(Wing w), hidden(Part h, inactive) }
class Hierarchy : public testing::Test {
protected:
    Hierarchy() {
        world.RegisterScene("Test", [this](Engine::Scene& scene) {
            auto& root = scene.Root().AddChild("root");
            root.Add<Part>("r");
            body = &root.AddChild("body");
            body->Add<Part>("b1");
            body->Add<Part>("b2");
            wing = &body->AddChild("wing");
            wing->Add<Wing>("w");
            auto& hidden = body->AddChild("hidden");
            hidden.Add<Part>("h");
            hidden.SetActive(false);
            bare = &scene.Root().AddChild("bare");
        });
        // Runs the builder above before the constructor ends; until then body, wing and bare are
        // null.
        world.LoadSceneNow("Test");
    }

    Engine::Scheduler scheduler;
    Engine::World world;
    // These point into the loaded scene, which owns the objects.
    Engine::Object* body = nullptr;
    Engine::Object* wing = nullptr;
    Engine::Object* bare = nullptr;
};

} // namespace

TEST_F(Hierarchy, FindsThePartsBelowAWholeLessItsOwnFirstOne) {
    // The object's own b1 is left out but its second part b2 stays, and h is skipped because its
    // object is inactive.
    EXPECT_EQ(Names(ComponentUtils::GetComponentsOnChildren<Part>(*body)),
              (std::vector<std::string>{"b2", "w"}));
    EXPECT_EQ(Names(ComponentUtils::GetComponentsOnChildren<Part>(*body->Get<Part>())),
              (std::vector<std::string>{"b2", "w"}));
    // The only part here is the wing's own, so dropping the first leaves nothing; bare has none to
    // drop.
    EXPECT_EQ(Names(ComponentUtils::GetComponentsOnChildren<Part>(*wing)), std::vector<std::string>{});
    EXPECT_EQ(Names(ComponentUtils::GetComponentsOnChildren<Part>(*bare)), std::vector<std::string>{});
    body->SetActive(false);
    EXPECT_TRUE(ComponentUtils::GetComponentsOnChildren<Part>(*body).empty());
}

TEST_F(Hierarchy, FindsTheTopmostOfAKindAmongTheActiveAncestors) {
    EXPECT_EQ(ComponentUtils::FindTopmostComponent<Part>(*wing)->name, "r");
    // The search starts at the object itself, so w is its own topmost Wing. From body, the Wing
    // below is not seen.
    EXPECT_EQ(ComponentUtils::FindTopmostComponent<Wing>(*wing->Get<Wing>())->name, "w");
    EXPECT_EQ(ComponentUtils::FindTopmostComponent<Wing>(*body), nullptr);
    EXPECT_EQ(ComponentUtils::FindTopmostComponent<Part>(*bare), nullptr);
    wing->SetActive(false);
    EXPECT_EQ(ComponentUtils::FindTopmostComponent<Part>(*wing)->name, "r")
        << "its ancestors are still active";
}

TEST_F(Hierarchy, ListsTheRegisteredScenesInOrderAndTheLoadedOnes) {
    world.RegisterScene("Lobby", [](Engine::Scene&) {});
    world.RegisterScene("Additional", [](Engine::Scene&) {});
    // A name registered again keeps its first place and is not listed twice.
    world.RegisterScene("Lobby", [](Engine::Scene&) {});
    EXPECT_EQ(SceneUtils::GetScenesFromBuildSettings(),
              (std::vector<std::string>{"Test", "Lobby", "Additional"}));
    // Loading a second scene this way leaves the first one loaded.
    world.LoadSceneNow("Additional");
    EXPECT_EQ(SceneUtils::GetLoadedScenes(), (std::vector<std::string>{"Test", "Additional"}));
}
