/*
 * Builds small scenes, loads them into a World and compares the order of component callbacks with
 * an expected list. Recorder components append to one shared trace, which the fixture clears
 * before each test. Loading a scene already injects, creates, enables and starts its active
 * components; Frame adds what takes time, such as updates, delays and destruction.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> trace;

/// Records each callback as "<name>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string name, bool deactivateOnCreate = false)
        : name(std::move(name)), deactivateOnCreate(deactivateOnCreate) {}
    std::string name;
    bool deactivateOnCreate;
    int updates = 0;

private:
    void Create() override {
        trace.push_back(name + ".create");
        // Switches the owner off while its components are still being created, when later ones
        // might be passed over.
        if (deactivateOnCreate) Owner().SetActive(false);
    }
    void OnEnable() override { trace.push_back(name + ".enable"); }
    void Start() override { trace.push_back(name + ".start"); }
    // Updates are counted and kept out of the trace, so expected lists do not depend on the number
    // of frames.
    void Update() override { ++updates; }
    void OnDisable() override { trace.push_back(name + ".disable"); }
    void OnDestroy() override { trace.push_back(name + ".destroy"); }
};

struct Service {
    int value = 42;
};

class Consumer : public Component {
public:
    // Stays null unless Inject has run; afterwards it points at the Service inside the Binder, so
    // it is valid only as long as that component lives.
    Service* service = nullptr;
    void Inject(Container& container) override { service = &container.Resolve<Service>(); }
};

class Binder : public Installer {
public:
    Service service;
    void InstallBindings(Container& container) override { container.BindInstance(service); }
};

class Thrower : public Component {
    void Start() override { throw std::runtime_error("start failed"); }
};

struct Fixture : ::testing::Test {
    Scheduler scheduler;
    World world;
    void SetUp() override { trace.clear(); }
    // Due tasks resume before components update. EndFrame comes last, as it carries out the
    // destruction asked for during the frame.
    void Frame() {
        scheduler.BeginFrame(1.0 / 60);
        scheduler.RunDue();
        world.Update();
        world.EndFrame();
    }
};

} // namespace

// Each phase goes through the whole scene, parent before child, before the next one begins, so a
// Start can count on every active component being created and enabled. The inactive object gets no
// callback.
TEST_F(Fixture, ASceneGetsEveryCreateThenEveryEnableThenEveryStart) {
    world.RegisterScene("Test", [](Scene& scene) {
        auto& a = scene.Root().AddChild("a");
        a.Add<Recorder>("a");
        a.AddChild("b").Add<Recorder>("b");
        auto& hidden = scene.Root().AddChild("hidden");
        hidden.SetActive(false);
        hidden.Add<Recorder>("hidden");
    });
    world.LoadSceneNow("Test");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable", "a.start",
                                               "b.start"}));
}

// "first" switches the object off in its own Create. "second" is created all the same, but neither
// is enabled or started.
TEST_F(Fixture, EveryComponentIsCreatedEvenWhenAnEarlierOneDeactivatesItsObject) {
    world.RegisterScene("Test", [](Scene& scene) {
        auto& a = scene.Root().AddChild("a");
        a.Add<Recorder>("first", true);
        a.Add<Recorder>("second");
    });
    world.LoadSceneNow("Test");
    EXPECT_EQ(trace, (std::vector<std::string>{"first.create", "second.create"}));
}

TEST_F(Fixture, ActivationRunsCreateAndEnableAtOnceAndStartBeforeTheFirstUpdate) {
    world.RegisterScene("Test", [](Scene& scene) {
        auto& a = scene.Root().AddChild("a");
        a.SetActive(false);
        a.Add<Recorder>("a");
    });
    auto& scene = world.LoadSceneNow("Test");
    auto& a = *scene.Root().FindChild("a");
    EXPECT_TRUE(trace.empty());
    a.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable"}));
    // Start was held back until this frame, where it runs ahead of the first Update. Switching off
    // and on again repeats only disable and enable.
    Frame();
    EXPECT_EQ(trace.back(), "a.start");
    EXPECT_EQ(a.Get<Recorder>()->updates, 1);
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.disable", "a.enable"}));
}

// Injection does not wait for activation, unlike Create, so the hidden consumer already has its
// service after loading.
TEST_F(Fixture, InactiveObjectsAreInjectedToo) {
    world.RegisterScene("Test", [](Scene& scene) {
        scene.Root().AddChild("installer").Add<Binder>();
        auto& hidden = scene.Root().AddChild("hidden");
        hidden.SetActive(false);
        hidden.Add<Consumer>();
    });
    auto& scene = world.LoadSceneNow("Test");
    auto* consumer = scene.Root().Find("hidden")->Get<Consumer>();
    ASSERT_NE(consumer->service, nullptr);
    EXPECT_EQ(consumer->service->value, 42);
}

TEST_F(Fixture, DestructionWaitsForTheEndOfTheFrameAndEmptiesRefs) {
    world.RegisterScene("Test", [](Scene& scene) { scene.Root().AddChild("a").Add<Recorder>("a"); });
    auto& scene = world.LoadSceneNow("Test");
    Ref<Recorder> ref = scene.Root().Find("a")->Get<Recorder>();
    // Destroy only marks the object: the ref holds until EndFrame, then reads as empty, and using
    // it throws instead of reaching a dead object.
    ref->Owner().Destroy();
    EXPECT_TRUE(ref);
    world.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->updates++, PreconditionError);
    EXPECT_EQ(trace.back(), "a.destroy");
}

// "bad" stands before "good", so its Start throws first; neither the load nor the Start after it
// is cut short.
TEST_F(Fixture, AnExceptionEndsOnlyItsCallback) {
    world.RegisterScene("Test", [](Scene& scene) {
        scene.Root().AddChild("bad").Add<Thrower>();
        scene.Root().AddChild("good").Add<Recorder>("good");
    });
    world.LoadSceneNow("Test");
    EXPECT_EQ(trace.back(), "good.start");
}

TEST_F(Fixture, SearchesSkipInactiveObjectsUnlessAsked) {
    world.RegisterScene("Test", [](Scene& scene) {
        auto& hidden = scene.Root().AddChild("hidden");
        hidden.SetActive(false);
        hidden.Add<Recorder>("hidden");
    });
    world.LoadSceneNow("Test");
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
    EXPECT_NE(world.FindFirst<Recorder>(true), nullptr);
}

TEST_F(Fixture, ASpawnedTaskEndsWithItsComponent) {
    world.RegisterScene("Test", [](Scene& scene) { scene.Root().AddChild("a").Add<Recorder>("a"); });
    auto& scene = world.LoadSceneNow("Test");
    auto* recorder = scene.Root().Find("a")->Get<Recorder>();
    bool ranOn = false;
    // The lambda is a temporary that is gone when the coroutine resumes, so it captures nothing;
    // the flag's address is a parameter, which the coroutine keeps.
    recorder->Spawn([](bool* ranOn) -> Task<> {
        co_await Delay(0.1);
        *ranOn = true;
    }(&ranOn));
    recorder->Owner().SetActive(false); // an inactive owner does not stop it
    // Ten frames of 1/60 s are about 0.167 s, enough for the 0.1 s delay.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(ranOn);
    ranOn = false;
    recorder->Spawn([](bool* ranOn) -> Task<> {
        co_await Delay(0.1);
        *ranOn = true;
    }(&ranOn));
    // The first EndFrame destroys the component after about 0.017 s, well before the delay is
    // over, and the task goes with it.
    recorder->Owner().Destroy();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(ranOn);
}

TEST_F(Fixture, AnchorsPivotAndScaleMapIntoTheCanvas) {
    world.RegisterScene("Test", [](Scene& scene) {
        auto& panel = scene.Root().AddChild("panel");
        panel.Transform().SetAnchors({0, 1}, {1, 1}); // bottom edge, full width
        panel.Transform().SetPivot({0.5f, 1});
        panel.Transform().SetSizeDelta({-80, 400});
        auto& button = panel.AddChild("button");
        button.Transform().SetSizeDelta({200, 100});
        button.Transform().SetLocalScale({2, 2, 0});
    });
    auto& scene = world.LoadSceneNow("Test");
    auto& panel = *scene.Root().Find("panel");
    // The canvas is 1080 x 1920 with y pointing down. The width is 1080 - 80 = 1000, centred on
    // 540, so the left edge is at 40. The pivot's y of 1 puts the panel's bottom on 1920, so its
    // top is 1920 - 400 = 1520.
    EXPECT_EQ(panel.Transform().RectInParent(), (Rect{40, 1520, 1000, 400}));
    auto& button = *scene.Root().Find("panel/button");
    // By default the button sits in the middle of its panel: 40 + 500 = 540 and 1520 + 200 = 1720.
    EXPECT_EQ(button.Transform().CanvasCenter(), glm::vec2(540, 1720));
    // Scaled twice about its centre, its top left lies 200 x 100 from the centre.
    glm::vec2 topLeft = glm::vec2(button.Transform().LocalToCanvas() * glm::vec3(0, 0, 1));
    EXPECT_EQ(topLeft, glm::vec2(340, 1620));
}
