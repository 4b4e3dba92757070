/*
 * Exercises the story engine's services, actors, commands and saved state through small scripts.
 * All tests but the camera matcher's build a StoryRun, reach its services through the static
 * StoryRun::Service, wait for tasks with Await and move time on with Frames. Tests of what
 * outlasts a run give the same preferences to two runs, the first in an inner scope so that it is
 * gone before the second starts. The helper classes stand for a game's own services, views and
 * actors, and reach the engine through overrides or a configuration function.
 */
#include "StoryRun.h"

#include "engine/base/DateTime.h"
#include "story/actors/Characters.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/commands/BuiltInCommands.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/state/StateManager.h"
#include "story/views/CustomUI.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace Story;
using StoryTesting::ScriptFiles;
using StoryTesting::StoryRun;

namespace {

/// A game's variable service: stats come from elsewhere, the rest as the engine keeps them.
class RoutedVariables final : public CustomVariableManager {
public:
    // Only "Tactics" is answered here; other names go to the base class. The fixed 42 is what
    // makes the expression "Tactics + 1" come to 43 in the services test.
    std::optional<std::string> GetVariableValue(const std::string& name) override {
        if (name == "Tactics") return "42";
        return CustomVariableManager::GetVariableValue(name);
    }
    // Notes, before the base class does its own work, whether the state manager had yet to start.
    // Taken after the co_await, the note could describe a later moment.
    Engine::Task<> InitializeServiceAsync() override {
        initialisedBeforeStateManager =
            StoryEngine::TryGetService<StateManager>() == nullptr || !initialisedStateManager;
        co_await CustomVariableManager::InitializeServiceAsync();
    }
    // Static so that SyncStateManager can set it without knowing the variable service. It keeps
    // its value for the rest of the process, so a second test of the order would have to reset it
    // first.
    static inline bool initialisedStateManager = false;
    bool initialisedBeforeStateManager = false;
};

// Starts without the base class's initialisation and only leaves a mark that it has started, which
// RoutedVariables reads.
class SyncStateManager final : public StateManager {
public:
    Engine::Task<> InitializeServiceAsync() override {
        RoutedVariables::initialisedStateManager = true;
        co_return;
    }
};

/// A view that keeps a text of its own in the game state.
class NoteView final : public CustomUI {
public:
    std::string text;
    int shown = 0;
    // The text is kept under the view's managed name, the same key that DeserializeState reads, so
    // the two have to change together.
    void SerializeState(GameStateMap& stateMap) override {
        CustomUI::SerializeState(stateMap);
        stateMap.SetState(text, ManagedName());
    }
    Engine::Task<> DeserializeState(GameStateMap& stateMap) override {
        co_await CustomUI::DeserializeState(stateMap);
        // A state without a text for this view gives an empty one rather than keeping what the
        // view held before.
        text = stateMap.GetState<std::string>(ManagedName()).value_or("");
    }

private:
    // Counts only changes to visible. The views test uses the count to tell a real showing from a
    // view restored by a load.
    void Create() override {
        CustomUI::Create();
        OnVisibilityChanged.Connect(*this, [this](bool visible) { shown += visible ? 1 : 0; });
    }
};

// A view whose visibility is not to be saved and which is to be hidden by a load, so one that was
// visible at the save comes back hidden.
class FlashView final : public CustomUI {
public:
    bool HideOnLoad() const override { return true; }
    bool SaveVisibilityState() const override { return false; }
};

// Makes the configuration entry for a view of the given type. The factory holds a copy of the
// name, as it is called after this function has returned.
template <typename View>
UIConfiguration::View ViewOf(std::string name) {
    return {name, [name](Engine::Object& parent) -> Engine::Object& {
                auto& object = parent.AddChild(name);
                object.Transform().SetSizeDelta({300, 100});
                object.Add<View>();
                return object;
            }};
}

// Given to both runs of the views test: the second run needs views of the same names for the
// slot's state to be applied to.
void AddViews(ConfigurationProvider& provider) {
    auto& ui = provider.GetConfiguration<UIConfiguration>();
    ui.customUI.push_back(ViewOf<NoteView>("Note"));
    ui.customUI.push_back(ViewOf<FlashView>("Flash"));
}

} // namespace

TEST(Services, AGameClassTakesThePlaceOfABuiltInServiceInPriorityOrder) {
    // The lowest priority starts first: INT_MIN puts the state manager ahead of the variables at
    // -200, although it is listed second here.
    StoryRun run(StoryTesting::NewPreferences(), {},
                 {MakeOverride<ICustomVariableManager, RoutedVariables>(-200),
                  MakeOverride<StateManager, SyncStateManager>(INT_MIN)});
    auto& variables = StoryRun::Service<ICustomVariableManager>();
    EXPECT_NE(dynamic_cast<RoutedVariables*>(&variables), nullptr);
    // The override is found by its own type and by the interface it replaces, and both lead to one
    // object.
    EXPECT_EQ(&StoryRun::Service<RoutedVariables>(), &variables);
    EXPECT_EQ(&StoryRun::Service<StateManager>(), &StoryRun::Service<SyncStateManager>());
    EXPECT_EQ(Evaluate("Tactics + 1", variables).ToText(), "43");
    EXPECT_FALSE(StoryRun::Service<RoutedVariables>().initialisedBeforeStateManager);
    // The order of the list shows the priorities too: the state manager at 0, the variables at 1.
    auto& services = StoryEngine::Current().Services();
    EXPECT_NE(dynamic_cast<SyncStateManager*>(services[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<RoutedVariables*>(services[1].get()), nullptr);
}

TEST(Services, AKilledRunLeavesNoEngineBehindForTheNextOne) {
    auto preferences = StoryTesting::NewPreferences();
    {
        StoryRun killed(preferences, {{"Main", "Waiting."}});
        killed.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
        killed.Frames(2);
        // The check comes while the killed run is still in scope, so it is Abandon, not the run's
        // destructor, that has to take the engine down.
        killed.stage.world.Abandon();
        EXPECT_FALSE(StoryEngine::Initialized());
    }
    StoryRun next(preferences, {{"Main", "Waiting."}});
    EXPECT_TRUE(StoryEngine::Initialized());
}

TEST(Variables, PredefinedLocalAndGlobalVariablesAndTheirEvents) {
    auto preferences = StoryTesting::NewPreferences();
    {
        StoryRun run(preferences);
        auto& variables = StoryRun::Service<ICustomVariableManager>();
        std::vector<std::string> updates;
        Engine::ScopedConnection updated =
            variables.OnVariableUpdated.Connect([&](const CustomVariableUpdatedArgs& args) {
                // Writes an update as "name:old>new", with "-" for a variable that had no value
                // before.
                updates.push_back(args.name + ":" + args.previousValue.value_or("-") + ">" + args.value);
            });
        EXPECT_EQ(variables.GetVariableValue("visits"), "0");
        // Setting the value a variable already has announces nothing. That is why the expected
        // list begins with 0>2.
        variables.SetVariableValue("visits", "0");
        variables.SetVariableValue("visits", "2");
        variables.SetVariableValue("GLOBAL_seen", "true");
        EXPECT_EQ(updates, (std::vector<std::string>{"visits:0>2", "GLOBAL_seen:->true"}));
        EXPECT_THROW(variables.SetVariableValue("", "1"), Engine::PreconditionError);
        // Saved while visits is still 2. The next run finds visits at 0 all the same, so a global
        // save carries GLOBAL_seen but not the local variables.
        StoryRun::Service<StateManager>().SaveGlobal();
        // A predefined local variable goes back to its configured value rather than away, and a
        // GLOBAL_ variable is left alone.
        variables.ResetLocalVariables();
        EXPECT_EQ(variables.GetVariableValue("visits"), "0");
        EXPECT_EQ(variables.GetVariableValue("GLOBAL_seen"), "true");
    }
    StoryRun next(preferences);
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("GLOBAL_seen"), "true");
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("visits"), "0");
}

TEST(State, AResetSparesTheServicesItIsAskedToAndKeepsTheViews) {
    // The script leaves something for each service to clean up: a variable, a character, a visible
    // view, and input switched off. The printer comes with the last line.
    StoryRun run(StoryTesting::NewPreferences(),
                 {{"Main", "@set kept=true\n@character Tom\n@showUI Notice time:0\n"
                           "@input false\nWaiting."}});
    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
    run.Frames(30);
    auto& ui = StoryRun::Service<UIManager>();
    // Hides the interface as a whole. The view's own visibility is a separate state, which is why
    // Notice still counts as visible on the next line.
    ui.SetUIVisibleWithToggle(false, false);
    ASSERT_TRUE(ui.GetUI("Notice")->Visible());
    // The variables are spared by naming their interface. The character and printer are removed,
    // while the view object stays and is only hidden.
    run.Await(StoryRun::Service<StateManager>().ResetStateAsync({ServiceOf<ICustomVariableManager>()}));
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("kept"), "true");
    EXPECT_TRUE(StoryRun::Service<CharacterManager>().GetAllActors().empty());
    EXPECT_TRUE(StoryRun::Service<TextPrinterManager>().GetAllActors().empty());
    ASSERT_NE(ui.GetUI("Notice"), nullptr);
    EXPECT_FALSE(ui.GetUI("Notice")->Visible());
    EXPECT_TRUE(ui.UICameraEnabled());
    EXPECT_TRUE(StoryRun::Service<InputManager>().ProcessInput());
    EXPECT_FALSE(StoryRun::Service<ScriptPlayer>().Playing());
    // With nothing spared the variable goes as well. It was not predefined, so it has no value at
    // all afterwards, unlike visits in the variables test.
    run.Await(StoryRun::Service<StateManager>().ResetStateAsync());
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("kept"), std::nullopt);
}

TEST(Views, AreFoundByNameAndTypeFadeAndComeBackWithTheirContent) {
    auto preferences = StoryTesting::NewPreferences();
    {
        StoryRun run(preferences, {}, {}, AddViews);
        auto& ui = StoryRun::Service<UIManager>();
        auto* note = ui.GetUI<NoteView>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(ui.GetUI("Note"), note);
        note->text = "remember this";
        note->SetFadeTime(0.5f);
        auto fade = note->ChangeVisibilityAsync(true);
        // 15 frames are a quarter of a second at 60 a second, half of the 0.5 second fade. The
        // alpha is therefore near 0.5, and the bounds leave room for easing and for a frame more
        // or less.
        run.Frames(15);
        EXPECT_GT(note->Group().Alpha(), 0.2f);
        EXPECT_LT(note->Group().Alpha(), 0.8f);
        run.Await(std::move(fade));
        EXPECT_EQ(note->Group().Alpha(), 1.0f);
        EXPECT_EQ(note->shown, 1);
        // From here to the save the run is put in a state unlike a new one: the flash view shown,
        // the interface hidden but open to the toggle, and input off.
        ui.GetUI<FlashView>()->SetVisible(true);
        ui.SetUIVisibleWithToggle(false, true);
        StoryRun::Service<InputManager>().SetProcessInput(false);
        StoryRun::Service<StateManager>().SaveGame("slot");
    }
    StoryRun run(preferences, {}, {}, AddViews);
    auto& ui = StoryRun::Service<UIManager>();
    std::vector<std::string> announced;
    // Records what a listener sees at the moment the load is announced. "true false false" means
    // that the note, the hidden interface and the blocked input are all restored before the event,
    // not after it.
    Engine::ScopedConnection finished = StoryRun::Service<StateManager>().OnGameLoadFinished.Connect([&] {
        announced.push_back(fmt::format("{} {} {}", ui.GetUI<NoteView>()->Visible(), ui.UICameraEnabled(),
                                        StoryRun::Service<InputManager>().ProcessInput()));
    });
    run.Await(StoryRun::Service<StateManager>().LoadGameAsync("slot"));
    auto* note = ui.GetUI<NoteView>();
    EXPECT_TRUE(note->Visible());
    EXPECT_EQ(note->text, "remember this");
    EXPECT_EQ(note->shown, 0) << "restoring a view is no showing of it";
    EXPECT_FALSE(ui.GetUI<FlashView>()->Visible());
    EXPECT_EQ(announced, (std::vector<std::string>{"true false false"}));
    // A tap on the hidden interface brings it back, as its toggle was allowed.
    run.TapStory();
    EXPECT_TRUE(ui.UICameraEnabled());
}

TEST(Characters, FadeInAndLookWhereTheyAreTold) {
    StoryRun run(StoryTesting::NewPreferences());
    auto* tom = run.Await(StoryRun::Service<CharacterManager>().AddActorAsync("Tom"));
    auto& object = *dynamic_cast<CharacterActor&>(*tom).GameObject();
    auto fade = tom->ChangeVisibilityAsync(true, 0.5f);
    // Visible() answers with the target at once, while the alpha of the canvas group follows over
    // the frames.
    EXPECT_TRUE(tom->Visible()) << "the state is the one faded to";
    run.Frames(15);
    float alpha = object.Require<Engine::CanvasGroup>().Alpha();
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    run.Await(std::move(fade));
    EXPECT_EQ(object.Require<Engine::CanvasGroup>().Alpha(), 1.0f);
    tom->SetLookDirection(CharacterLookDirection::Left);
    // Looking left mirrors the body through a negative x scale; looking right sets it back to 1.
    EXPECT_EQ(object.Find("body")->Transform().LocalScale().x, -1.0f);
    tom->SetLookDirection(CharacterLookDirection::Right);
    EXPECT_EQ(object.Find("body")->Transform().LocalScale().x, 1.0f);
    EXPECT_THROW(ParseLookDirection("up"), ScriptError);
}

TEST(Characters, LayeredCompositionsShowOneLayerOfAGroupAndKeepTheRest) {
    StoryRun run(StoryTesting::NewPreferences());
    auto* actor = run.Await(StoryRun::Service<CharacterManager>().AddActorAsync("Maren"));
    auto& maren = dynamic_cast<LayeredCharacter&>(*actor);
    // Lists the layers that are shown, in the fixed order of these paths, so that one string
    // comparison also catches a layer that should have been hidden.
    auto shown = [&] {
        std::string layers;
        for (auto path : {"person/race_0/body", "person/race_0/emotions/smile", "person/race_0/emotions/sad",
                          "person/race_1/body", "person/race_1/emotions/smile", "person/race_1/emotions/sad",
                          "hair/hairstyle_0", "hair/hairstyle_1"})
            if (maren.IsLayerShown(path)) layers += std::string(layers.empty() ? "" : " ") + path;
        return layers;
    };
    struct Case {
        const char* appearance;
        const char* layers;
    };
    // The cases run in order on one character, each starting from what the last one left. The
    // fourth brings race 0 back with the sad face chosen in the second, so a hidden race keeps its
    // emotion, and the hairstyle from the third stays because the appearance does not name it.
    Case cases[] = {
        {"", "person/race_0/body person/race_0/emotions/smile hair/hairstyle_0"},
        {"person/race_0/emotions>sad", "person/race_0/body person/race_0/emotions/sad hair/hairstyle_0"},
        {"person/race_1>,hair>hairstyle_1",
         "person/race_1/body person/race_1/emotions/smile hair/hairstyle_1"},
        {"person/race_0>", "person/race_0/body person/race_0/emotions/sad hair/hairstyle_1"},
        {"person/race_1/emotions>sad, person/race_1>",
         "person/race_1/body person/race_1/emotions/sad hair/hairstyle_1"},
    };
    for (auto& each : cases) {
        maren.SetAppearance(each.appearance);
        EXPECT_EQ(shown(), each.layers) << each.appearance;
    }
    // Three ways to be wrong: an unknown layer in a known group, an unknown group, and a path
    // without an operator. Each has to fail before anything of the composition changes.
    for (auto bad : {"hair>braids", "wings>left", "person"}) {
        EXPECT_THROW(maren.SetAppearance(bad), ScriptError) << bad;
        EXPECT_EQ(shown(), cases[4].layers) << "a wrong part changes nothing: " << bad;
    }
    // The composition is a full record: after race and hair have both been changed, setting it
    // brings back race 1, its sad face and hairstyle 1.
    auto composition = maren.Composition();
    maren.SetAppearance("person/race_0>,hair>hairstyle_0");
    maren.SetComposition(composition);
    EXPECT_EQ(shown(), cases[4].layers);
}

TEST(Characters, ALayeredCharacterTintedAsASlotTintsItsLayersAndDrawsNoBlankPicture) {
    StoryRun run(StoryTesting::NewPreferences());
    auto* actor = run.Await(StoryRun::Service<CharacterManager>().AddActorAsync("Maren"));
    glm::vec4 tint{1, 0.8f, 0.6f, 1};
    actor->SetTintColor(tint);
    run.Frame(); // the layers that show take their pictures at their first update
    int drawn = 0;
    auto& maren = dynamic_cast<LayeredCharacter&>(*actor);
    for (auto* image : maren.GameObject()->GetAllInChildren<Engine::Image>()) {
        // Disabled images are passed over, as a hidden layer need not have taken its picture yet.
        if (!image->Enabled()) continue;
        ++drawn;
        EXPECT_TRUE(image->GetSprite()) << image->Owner().Name() << " would draw a blank box";
        EXPECT_EQ(image->Color(), tint) << image->Owner().Name();
    }
    // Without this the test would pass with no image enabled, since the loop would have checked
    // nothing.
    EXPECT_GT(drawn, 0);
}

TEST(Choices, APickClearsTheSetRunsItsScriptAndMarksTheRollbackSnapshot) {
    // "Left" sets a variable and has play:true, so the script goes on after the first @stop.
    // "Right" jumps to its label and has no play, so its autoPlay stays false.
    StoryRun run(
        StoryTesting::NewPreferences(),
        {{"Main", "Choose.\n@choice \"Left\" set:\"side='left'\" play:true\n@choice \"Right\" goto:.right\n"
                  "@stop\nAfter the left.\n@stop\n== right\nTo the right."}});
    auto& player = StoryRun::Service<ScriptPlayer>();
    run.Await(player.PreloadAndPlayAsync("Main"));
    run.Frames(2);
    run.TapStory();
    run.TapStory();
    run.Frames(30);
    auto& handlers = StoryRun::Service<ChoiceHandlerManager>();
    auto* handler =
        dynamic_cast<ChoiceHandlerActor*>(handlers.GetActor(handlers.Configuration().defaultHandlerId));
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->Choices().size(), 2u);
    EXPECT_FALSE(player.Playing());
    // A copy, because picking empties the handler's list and the record is used once more
    // afterwards.
    auto left = handler->Choices()[0];
    // The set parameter of a choice is turned into a script line, which runs when the choice is
    // picked.
    EXPECT_EQ(left.onSelectScript, "@SetCustomVariable side='left'");
    EXPECT_TRUE(left.autoPlay);
    EXPECT_FALSE(handler->Choices()[1].autoPlay);
    EXPECT_NE(left, handler->Choices()[1]);
    EXPECT_EQ(left.id.size(), 36u);
    EXPECT_THROW(handler->HandleChoice("no such id"), ScriptError);
    // What no pending choice has is the empty record: nothing in it, and not unlocked either.
    auto none = handler->GetChoice("no such id");
    EXPECT_TRUE(none.id.empty() && none.identifier.empty() && none.onSelectScript.empty());
    EXPECT_EQ(none.price, 0);
    EXPECT_FALSE(none.isUnlocked || none.autoPlay || none.overwriteButtonPosition);

    handler->HandleChoice(left.id);
    // Checked before another frame runs: the pick clears both choices, not only its own, and marks
    // the top snapshot within the call itself.
    EXPECT_TRUE(handler->Choices().empty());
    ASSERT_NE(StoryRun::Service<StateManager>().RollbackStack().Peek(), nullptr);
    EXPECT_TRUE(StoryRun::Service<StateManager>().RollbackStack().Peek()->PlayerRollbackAllowed());
    handler->HandleChoice(left); // a stale record is ignored
    run.Frames(30);
    auto& printers = StoryRun::Service<TextPrinterManager>();
    // The text shows that the script resumed just after the first @stop, and that the ignored
    // second pick did not carry it further.
    EXPECT_EQ(printers.GetActor(printers.DefaultPrinterId())->Text(), "After the left.");
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("side"), "left");
}

TEST(Rollback, GoesBackToAMarkedSnapshotAndAnnouncesItsStart) {
    // Indices count every script line from 0: "One." is 1, "Two." 3 and "Three." 5, with the @set
    // lines between them.
    StoryRun run(StoryTesting::NewPreferences(),
                 {{"Main", "@set n=1\nOne.\n@set n=2\nTwo.\n@set n=3\nThree."}});
    auto& player = StoryRun::Service<ScriptPlayer>();
    auto& state = StoryRun::Service<StateManager>();
    run.Await(player.PreloadAndPlayAsync("Main"));
    run.Frames(2);
    state.RollbackStack().Peek()->AllowPlayerRollback(); // at "One."
    // Two taps for each text line: four taps take the player from index 1 past "Two." to "Three.",
    // at 5.
    for (int tap = 0; tap < 4; ++tap) {
        run.TapStory();
        run.Frames(2);
    }
    ASSERT_EQ(player.WaitingIndex(), 5);
    int started = 0;
    Engine::ScopedConnection rolling = state.OnRollbackStarted.Connect([&] { ++started; });
    // Only the snapshot at "One." satisfies the condition, so the rollback passes over the later
    // ones. The variable n returns from 3 to 1 with it.
    EXPECT_TRUE(
        run.Await(state.RollbackAsync([](const GameStateMap& map) { return map.PlayerRollbackAllowed(); })));
    EXPECT_EQ(started, 1);
    run.Frames(2);
    EXPECT_EQ(player.WaitingIndex(), 1);
    EXPECT_EQ(StoryRun::Service<ICustomVariableManager>().GetVariableValue("n"), "1");
    // The snapshots passed over are dropped, leaving the one that was returned to.
    EXPECT_EQ(state.RollbackStack().Count(), 1);
}

TEST(Locales, TextsShowTranslatedAndFallBackToEnglish) {
    // The translation is matched on the text without its speaker and before {visits} is filled in.
    // The value 0 is then put into the translated line.
    StoryRun run(StoryTesting::NewPreferences(),
                 {{"Main", "Tom: Hello, {visits} times.\nNot translated."},
                  {"Main.ru", "Hello, {visits} times.\tПривет, {visits} раз.\n"}});
    run.Await(StoryRun::Service<LocalizationManager>().SelectLocaleAsync("ru"));
    // A locale that is not available raises an error and leaves "ru" selected, as the translated
    // line further down shows.
    EXPECT_THROW(run.Await(StoryRun::Service<LocalizationManager>().SelectLocaleAsync("de")),
                 Engine::PreconditionError);
    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
    run.Frames(2);
    auto& printers = StoryRun::Service<TextPrinterManager>();
    EXPECT_EQ(printers.GetActor(printers.DefaultPrinterId())->Text(), "Привет, 0 раз.");
    run.TapStory();
    run.TapStory();
    run.Frames(2);
    // The locale's document has no entry for this line, so the source text is shown instead of an
    // empty printer.
    EXPECT_EQ(printers.GetActor(printers.DefaultPrinterId())->Text(), "Not translated.");
}

TEST(Audio, MusicAndSoundsPlayThroughTheEngineAndMusicComesBackWithASlot) {
    auto preferences = StoryTesting::NewPreferences();
    {
        StoryRun run(preferences, {{"Main", "@music tune\n@sound bell\nListen."}});
        run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
        run.Frames(5);
        EXPECT_EQ(run.audio.CurrentMusic(), "audio/tune");
        EXPECT_EQ(run.audio.PlayingSoundCount(), 1u);
        // Saved before the music stops, so the slot holds the tune. The silence afterwards belongs
        // to this run only.
        StoryRun::Service<StateManager>().SaveGame("slot");
        run.Await(StoryRun::Service<AudioManager>().StopBgmAsync());
        EXPECT_EQ(run.audio.CurrentMusic(), "");
    }
    StoryRun run(preferences, {{"Main", "@music tune\n@sound bell\nListen."}});
    // The script is not played here, so the music can only have come from the slot.
    run.Await(StoryRun::Service<StateManager>().LoadGameAsync("slot"));
    EXPECT_EQ(run.audio.CurrentMusic(), "audio/tune");
}

TEST(Drawing, TheStageShowsItsBackgroundCharacterAndPrinter) {
    StoryRun run(
        StoryTesting::NewPreferences(),
        {{"Main",
          "@background Room time:0\n@character Tom pos:0.5,0.5 time:0\nNarrator: The room is blue."}});
    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
    run.Frames(3);
    run.TapStory();
    Engine::Testing::TempFolder folder;
    auto png = folder.Path() / "stage.png";
    run.stage.Draw(png);
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to a known layout, with red, green, blue and alpha in that byte order, so that the
    // reads below do not depend on how the file was decoded. The result is a new surface, so the
    // loaded one can be freed.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Takes a point in canvas units of 1080 by 1920 and scales it to the picture's size: in a
    // picture 540 wide, canvas x 540 is column 270. Rows are stepped by the pitch, which may be
    // wider than the pixels of a row.
    auto pixel = [&](glm::vec2 canvas) {
        int x = static_cast<int>(canvas.x * picture->w / 1080),
            y = static_cast<int>(canvas.y * picture->h / 1920);
        auto* bytes = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return std::array<int, 3>{bytes[0], bytes[1], bytes[2]};
    };
    EXPECT_EQ(pixel({100, 100}), (std::array<int, 3>{0x20, 0x40, 0xA0})) << "the background";
    EXPECT_EQ(pixel({540, 900}), (std::array<int, 3>{0xC0, 0x20, 0x20})) << "Tom";
    // Looks through the printer's area at every fourth unit, as the exact place of a letter is not
    // fixed. The background (32+64+160) and Tom (192+32+32) both sum to 256, so a sum above 500
    // has to come from something else. Neither of them has green above 150, so they do not count
    // as cyan.
    int brightest = 0, cyan = 0;
    for (int y = 1450; y < 1900; y += 4)
        for (int x = 40; x < 1040; x += 4) {
            auto [r, g, b] = pixel({static_cast<float>(x), static_cast<float>(y)});
            brightest = std::max(brightest, r + g + b);
            if (g > 150 && b > 150 && r < 90) ++cyan;
        }
    EXPECT_GT(brightest, 500) << "the printer's text";
    EXPECT_GT(cyan, 0) << "the narrator's name in its colour";
    SDL_FreeSurface(picture);
}

TEST(Commands, RunFromCodeAndWaitAsTheirLinesSay) {
    StoryRun run(
        StoryTesting::NewPreferences(),
        {{"Main", "@wait 1 wait:false\n@set early=true\n@CreateChoiceTimer 1 wait:false\n@set late=true"}});
    // A command built in code, with its parameters set by hand in place of a parsed line. No id is
    // given, and the actor it changes is MainBackground.
    Commands::ModifyBackground background;
    background.Appearance.Set("Street");
    background.Duration.Set(0);
    run.Await(background.ExecuteAsync({}));
    auto* street = StoryRun::Service<BackgroundManager>().GetActor("MainBackground");
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->Appearance(), "Street");
    EXPECT_TRUE(street->Visible());

    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
    // Three frames are 0.05 seconds, far less than the one second of either command. "early" is
    // set already because the first wait is not waited for, while the timer holds the script back
    // in spite of its wait:false.
    run.Frames(3);
    auto& variables = StoryRun::Service<ICustomVariableManager>();
    EXPECT_EQ(variables.GetVariableValue("early"), "true") << "a line that does not wait";
    EXPECT_EQ(variables.GetVariableValue("late"), std::nullopt)
        << "a force-wait command is always waited for";
    // 73 frames in all are about 1.2 seconds, enough for the one-second timer to end and the last
    // line to run.
    run.Frames(70);
    EXPECT_EQ(variables.GetVariableValue("late"), "true");
}

TEST(State, ASaveHoldsItsTimeTheSerialiseTasksAndNoMoreSnapshotsThanTheStackKeeps) {
    StoryRun run(StoryTesting::NewPreferences(), {{"Main", "One.\nTwo.\nThree.\nFour.\nFive.\nSix."}});
    auto& state = StoryRun::Service<StateManager>();
    // The id is kept so that the task can be removed at the end, after which a capture no longer
    // holds its entry.
    int id =
        state.AddOnGameSerializeTask([](GameStateMap& map) { map.SetState(std::string("extra"), "Task"); });
    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
    // Plays through all six lines so that more snapshots are made than the stack keeps.
    for (int line = 0; line < 6; ++line) {
        run.Frames(2);
        run.TapStory();
        run.TapStory();
    }
    // A fixed clock and zone make the time of the save predictable: 10:00 UTC is 13:00 three hours
    // to the east. The clock is declared before the scope that uses it and so outlives it.
    struct FixedClock final : Engine::Clock {
        Engine::DateTime UtcNow() const override { return {2026, 3, 1, 10, 0, 0, Engine::DateTimeKind::Utc}; }
        Engine::TimeZone Zone() const override {
            return Engine::TimeZone::Fixed(Engine::TimeSpan::FromHours(3));
        }
    } clock;
    Engine::ClockScope scope(clock);
    auto map = state.CaptureGameState();
    EXPECT_EQ(map.GetState<std::string>("Task"), "extra");
    EXPECT_EQ(map.saveDateTime, (Engine::DateTime{2026, 3, 1, 13, 0, 0, Engine::DateTimeKind::Local}));
    EXPECT_EQ(map.saveDateTime.Kind(), Engine::DateTimeKind::Local);
    auto reread = GameStateMap::FromJson(map.ToJson());
    // Compared in universal time, so that the check is on the same moment and not on how the JSON
    // writes the zone.
    EXPECT_EQ(reread.saveDateTime.ToUniversalTime(), map.saveDateTime.ToUniversalTime());
    // The rollback stack travels as JSON text inside the map. Of six lines played, four snapshots
    // are left.
    EXPECT_EQ(nlohmann::json::parse(map.rollback).size(), 4u);
    // A slot's text is the map's JSON; a snapshot marked after the stack first wrote it is
    // written anew.
    EXPECT_EQ(map.ToText(), map.ToJson().dump());
    state.RollbackStack().Peek()->AllowPlayerRollback();
    auto marked = nlohmann::json::parse(state.CaptureGameState().rollback);
    // The array runs from the oldest to the newest: the top of the stack, marked just above, is at
    // the back, and the front one is unmarked.
    EXPECT_TRUE(marked.back()["playerRollbackAllowed"].get<bool>());
    EXPECT_FALSE(marked.front()["playerRollbackAllowed"].get<bool>());
    state.RemoveOnGameSerializeTask(id);
    EXPECT_FALSE(state.CaptureGameState().HasState<std::string>("Task"));
}

TEST(Camera, TheMatcherScalesContentByItsModeAndFollowsTheCanvas) {
    struct Case {
        AspectMatchMode mode;
        float ratio;
        glm::vec2 canvas;
        float factor;
    };
    // The factor compares the canvas with the reference of 1080 by 1920. A height of 2400 gives
    // 2400/1920 = 1.25. The third case has 1.25 for the width and 1 for the height, and takes 1.
    // In the fourth the width gives 2 and the height 1, and a ratio of 0.5 blends them to the
    // square root of 2, not to 1.5.
    Case cases[] = {
        {AspectMatchMode::Width, 0, {1080, 2400}, 1},
        {AspectMatchMode::Height, 0, {1080, 2400}, 1.25f},
        {AspectMatchMode::MatchWidthOrHeight, 0, {1350, 1920}, 1},
        {AspectMatchMode::Custom, 0.5f, {2160, 1920}, std::sqrt(2.0f)},
        {AspectMatchMode::Custom, 1, {2160, 3840}, 2},
    };
    for (auto& each : cases)
        EXPECT_FLOAT_EQ(CameraMatcher::Factor(each.mode, each.ratio, each.canvas, {1080, 1920}), each.factor);

    // Records the factors it is given instead of scaling anything, so the test sees when the
    // matcher acts as well as the value.
    struct Scaled final : CameraMatcher {
        using CameraMatcher::CameraMatcher;
        glm::vec2 ReferenceSize() const override { return {1080, 1920}; }
        void ApplyScale(float factor) override { applied.push_back(factor); }
        std::vector<float> applied;
    };
    Engine::Testing::Stage stage;
    Scaled matcher(AspectMatchMode::Height);
    matcher.Start();
    matcher.Update();
    stage.world.SetCanvasSize({1080, 3840});
    matcher.Update();
    matcher.Stop();
    stage.world.SetCanvasSize({1080, 1920});
    matcher.Update();
    // One entry of 1 for Start and the first Update together, then 3840/1920 = 2 after the canvas
    // grew. The change back to 1920 comes after Stop and adds nothing.
    EXPECT_EQ(matcher.applied, (std::vector<float>{1.0f, 2.0f}));
}

namespace {

/// A game's choice handler, state and manager: the handler stamps its choices, the state keeps the
/// stamp, the manager makes both.
class StampedHandler final : public ChoiceHandlerActor {
public:
    using ChoiceHandlerActor::ChoiceHandlerActor;
    // The stamp is made first, as the choice is moved into the base class on the next line. Each
    // choice replaces the last stamp, so after "One" and "Two" it reads "stamped Two".
    void AddChoice(ChoiceState choice) override {
        stamp = "stamped " + choice.summary.text;
        ChoiceHandlerActor::AddChoice(std::move(choice));
    }
    std::string stamp;
    bool restored = false;
};

// Carries the stamp beside the base class's state: from the actor at a save, through JSON, and
// back to the actor at a load. Each of the four overrides calls its base first, so the choices
// themselves travel as usual.
struct StampedState final : ChoiceHandlerState {
    std::string stamp;
    void OverwriteFromActor(IActor& actor) override {
        ChoiceHandlerState::OverwriteFromActor(actor);
        stamp = dynamic_cast<StampedHandler&>(actor).stamp;
    }
    Engine::Task<> ApplyToActor(IActor& actor) override {
        co_await ChoiceHandlerState::ApplyToActor(actor);
        auto& handler = dynamic_cast<StampedHandler&>(actor);
        // Set after the base class has applied its part, so that the saved stamp is the one that
        // stands in the end, whatever that part did to the handler.
        handler.stamp = stamp;
        handler.restored = true;
    }
    nlohmann::json ToJson() const override {
        auto json = ChoiceHandlerState::ToJson();
        json["stamp"] = stamp;
        return json;
    }
    void FromJson(const nlohmann::json& json) override {
        ChoiceHandlerState::FromJson(json);
        // A state saved without a stamp makes at() throw rather than leave the field empty.
        stamp = json.at("stamp").get<std::string>();
    }
};

class StampedManager final : public ChoiceHandlerManager {
public:
    // Narrows the state to the game's own type before passing it on. The cast gives null for a
    // null state and also for one of another type, so such a state would not reach the base class.
    Engine::Task<IChoiceHandlerActor*> AddActorAsync(std::string actorId,
                                                     std::shared_ptr<ChoiceHandlerState> state) override {
        co_return co_await ChoiceHandlerManager::AddActorAsync(
            std::move(actorId), std::dynamic_pointer_cast<StampedState>(state));
    }

protected:
    // Without this override the manager would make plain states, and the stamp would have no place
    // in the slot.
    std::shared_ptr<ActorState> CreateState() const override { return std::make_shared<StampedState>(); }
};

// The implementation is found by its registered name, so the text here and in the metadata has to
// be the same. It goes into the default metadata, so the default handler needs no entry of its
// own.
void UseStampedHandlers(ConfigurationProvider& provider) {
    ActorImplementations::Register<StampedHandler>("Test::StampedHandler");
    provider.GetConfiguration<ChoiceHandlersConfiguration>().defaultMetadata.implementation =
        "Test::StampedHandler";
}

} // namespace

TEST(Choices, AGamesHandlerStateAndManagerGoThroughASlot) {
    auto preferences = StoryTesting::NewPreferences();
    ScriptFiles scripts{{"Main", "@choice \"One\"\n@choice \"Two\"\n@stop"}};
    // Both runs use the same overrides, as the second has to read the slot with the state type
    // that wrote it.
    std::vector<ServiceRecipe> overrides{MakeOverride<ChoiceHandlerManager, StampedManager>(10)};
    {
        StoryRun run(preferences, scripts, overrides, UseStampedHandlers);
        run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
        run.Frames(3);
        StoryRun::Service<StateManager>().SaveGame("slot");
    }
    StoryRun run(preferences, scripts, overrides, UseStampedHandlers);
    run.Await(StoryRun::Service<StateManager>().LoadGameAsync("slot"));
    auto& handlers = StoryRun::Service<StampedManager>();
    auto* handler =
        dynamic_cast<StampedHandler*>(handlers.GetActor(handlers.Configuration().defaultHandlerId));
    ASSERT_NE(handler, nullptr);
    // Only the game's state sets this flag, so it shows that the load went through StampedState
    // and not the base type.
    EXPECT_TRUE(handler->restored);
    EXPECT_EQ(handler->stamp, "stamped Two");
    ASSERT_EQ(handler->Choices().size(), 2u);
    // The panel has to have its two buttons again as well, or the choices would be in the state
    // but not on the screen.
    EXPECT_EQ(handler->HandlerPanel()->ChoiceButtons().size(), 2u);
    EXPECT_NE(handlers.GetActorState(handler->Id()), nullptr);
}
