/*
 * Draws the story's characters and backgrounds on top of `SceneActor`. A plain character swaps one
 * picture per appearance, while a layered one builds a tree of objects from its metadata and
 * switches them on and off by "group>layer" parts. Look direction flips the body inside the
 * character's object, so position and fades, which act on the outer object, are untouched.
 * `CharacterState` adds the look and the layer switches to what is saved. The managers at the end
 * supply each kind's configuration and the name to display.
 */
#include "story/actors/Characters.h"

#include "engine/assets/Assets.h"
#include "story/services/StoryEngine.h"

namespace Story {

CharacterLookDirection ParseLookDirection(std::string_view text) {
    if (EqualsIgnoreCase(text, "left")) return CharacterLookDirection::Left;
    if (EqualsIgnoreCase(text, "right")) return CharacterLookDirection::Right;
    if (EqualsIgnoreCase(text, "center")) return CharacterLookDirection::Center;
    // Also reached from a loaded slot, through `CharacterState::ApplyToActor`, when the saved word
    // is none of the three.
    throw ScriptError(fmt::format("\"{}\" is no look direction (left, right or center)", text));
}

std::string_view ToString(CharacterLookDirection direction) {
    switch (direction) {
    case CharacterLookDirection::Left:
        return "Left";
    case CharacterLookDirection::Right:
        return "Right";
    // Each name given here must be one that `ParseLookDirection` accepts, as saved states go out
    // through one and come back through the other.
    default:
        return "Center";
    }
}

namespace {
/// Characters stand on the bottom of the stage; their pictures fit within this part of its height.
constexpr float CharacterHeight = 0.85f;

std::shared_ptr<Engine::Sprite> LoadPicture(const std::string& key) {
    return Engine::Assets::Current().LoadSpriteNow(key);
}
} // namespace

CharacterActor::CharacterActor(std::string id, const ActorMetadata& metadata)
    : SceneActor(std::move(id), metadata) {}

Engine::Object* CharacterActor::CreateHostObject(Engine::Object& parent) {
    auto& object = parent.AddChild(Id());
    // Puts the pivot at the middle of the lower edge, so the character's feet stand on its
    // position and a change of size grows it upwards.
    object.Transform().SetPivot({0.5f, 1});
    object.Transform().SetSizeDelta({600, 1600});
    body = &object.AddChild("body");
    body->Transform().Stretch();
    picture = &body->Add<Engine::Image>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    // Hidden until a sprite is set; `ApplyAppearance` makes it opaque.
    picture->SetAlpha(0);
    return &object;
}

void CharacterActor::FitTo(const Engine::Sprite& sprite) {
    // The body's parent is the character's own object, there already while it is being made.
    Engine::Object* figure = body ? body->Parent() : nullptr;
    if (!figure) return;
    auto size = sprite.Size();
    float limit = Engine::World::Current().CanvasSize().y * CharacterHeight;
    // Shrinks a tall picture and keeps its proportions; smaller ones keep their own size. On a
    // canvas 1000 high the limit is 850, so a picture of 600 by 1700 becomes 300 by 850.
    if (size.y > limit) size *= limit / size.y;
    figure->Transform().SetSizeDelta(size);
}

void CharacterActor::ApplyAppearance(const std::string& appearance) {
    if (!picture) return;
    // An empty appearance stands for "default": prefix "Chars" and id "Ann" give
    // "Chars/Ann/default".
    auto key =
        fmt::format("{}/{}/{}", Metadata().pathPrefix, Id(), appearance.empty() ? "default" : appearance);
    auto sprite = LoadPicture(key);
    picture->SetSprite(sprite);
    picture->SetAlpha(1);
    FitTo(*sprite);
}

void CharacterActor::OnShowing() {
    // A character shown before any appearance was set gets its default picture here. The sprite
    // check keeps it from being loaded again at the next showing. In a layered character the call
    // finds no parts and changes nothing.
    if (picture && !picture->GetSprite() && Appearance().empty()) ApplyAppearance("");
}

void CharacterActor::ApplyPosition(glm::vec3 value) {
    if (!GameObject()) return;
    // Positions count up from the bottom, anchors down from the top: y = 0.25 becomes 0.75. Both
    // anchors are the same point, so the object keeps its own size and does not stretch with the
    // stage.
    GameObject()->Transform().SetAnchors({value.x, 1 - value.y}, {value.x, 1 - value.y});
}

void CharacterActor::SetBehaviourTintColor(glm::vec4 color) {
    SceneActor::SetBehaviourTintColor(color);
    if (picture) picture->SetColor(color);
}

void CharacterActor::SetLookDirection(CharacterLookDirection direction) {
    look = direction;
    ApplyLook();
}

Engine::Task<> CharacterActor::ChangeLookDirectionAsync(CharacterLookDirection direction, float, Engine::Ease,
                                                        Engine::CancellationToken) {
    SetLookDirection(direction);
    co_return;
}

void CharacterActor::ApplyLook() {
    if (!body) return;
    int baked = Metadata().bakedLookDirection;
    // A negative baked direction counts as drawn facing left, zero or more as facing right. With
    // baked 1, looking left mirrors the body; with baked -1 it does not, and looking right does.
    bool mirrored = (look == CharacterLookDirection::Left && baked >= 0) ||
                    (look == CharacterLookDirection::Right && baked < 0);
    if (look == CharacterLookDirection::Center) mirrored = false;
    body->Transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
}

LayeredCharacter::LayeredCharacter(std::string id, const ActorMetadata& metadata)
    : CharacterActor(std::move(id), metadata) {}

Engine::Object* LayeredCharacter::CreateHostObject(Engine::Object& parent) {
    auto* host = CharacterActor::CreateHostObject(parent);
    // The layers draw the figure; the plain picture, with no sprite, would draw a blank box once a
    // tint (a slot's, say) made it opaque.
    Picture().SetEnabled(false);
    // The layers hang under the body, so they are mirrored together with it.
    root.object = &Body();
    std::string first;
    for (auto& [path, pictureKey] : Metadata().layers) {
        Node* at = &root;
        std::size_t start = 0;
        // Walks the path one name at a time and makes the nodes that are missing. "Body/Arms/Up"
        // passes "Body", then "Body/Arms", then the full path; a later "Body/Arms/Down" reuses the
        // first two.
        while (start <= path.size()) {
            auto slash = path.find('/', start);
            auto name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            auto full = path.substr(0, slash == std::string::npos ? path.size() : slash);
            auto found = nodes.find(full);
            if (found == nodes.end()) {
                auto node = std::make_unique<Node>();
                node->path = full;
                node->parent = at;
                node->object = &at->object->AddChild(name);
                node->object->Transform().Stretch();
                at->children.push_back(node.get());
                // The map owns the nodes; `parent`, `children` and `at` are plain pointers into
                // it. They stay valid because each node has its own allocation.
                found = nodes.emplace(full, std::move(node)).first;
            }
            at = found->second.get();
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Only the layers that show hold their pictures: a figure has every item of every group.
        auto& image = at->object->Add<Engine::Image>();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        at->object->Add<Engine::PictureWhileActive>(pictureKey);
        if (first.empty()) first = pictureKey;
    }
    // The first layer's picture alone sets the size of the figure, and the other layers are fitted
    // within it.
    if (!first.empty()) FitTo(*LoadPicture(first));
    std::string defaults;
    for (auto& part : Metadata().defaultLayers)
        defaults += (defaults.empty() ? "" : ",") + part;
    // Goes round `SetAppearance`, so `Appearance()` stays empty and no event is raised for the
    // defaults.
    if (!defaults.empty()) ApplyAppearance(defaults);
    return host;
}

LayeredCharacter::Node* LayeredCharacter::Find(const std::string& path) {
    // The empty path is the root, so a part such as ">Hat" picks among the topmost layers.
    if (path.empty()) return &root;
    auto found = nodes.find(path);
    return found == nodes.end() ? nullptr : found->second.get();
}

// Reads a comma-separated list. "Face>Smile" shows Smile and hides the other children of Face;
// "Face>" shows Face itself and hides its siblings. Parts are applied from left to right, so a
// later one wins where two touch the same layer. An empty string changes nothing.
void LayeredCharacter::ApplyAppearance(const std::string& appearance) {
    if (!root.object) return;
    // Checked whole before anything changes, so that a wrong part leaves the look as it was.
    struct Change {
        Node* group;
        Node* layer;
    };
    std::vector<Change> changes;
    std::size_t start = 0;
    while (start <= appearance.size()) {
        auto comma = appearance.find(',', start);
        auto part = appearance.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto first = part.find_first_not_of(' ');
        // Trims spaces at both ends, so "Face>Smile, Arms>Up" reads as two clean parts; a part of
        // spaces alone becomes empty and is skipped.
        part = first == std::string::npos ? "" : part.substr(first, part.find_last_not_of(' ') - first + 1);
        if (!part.empty()) {
            auto arrow = part.find('>');
            if (arrow == std::string::npos)
                throw ScriptError(fmt::format("{}: \"{}\" is no group>layer part", Id(), part));
            auto* group = Find(part.substr(0, arrow));
            if (!group)
                throw ScriptError(fmt::format("{} has no layer group \"{}\"", Id(), part.substr(0, arrow)));
            auto layerName = part.substr(arrow + 1);
            Node* layer = nullptr;
            if (!layerName.empty()) {
                for (auto* child : group->children)
                    if (child->object->Name() == layerName) layer = child;
                if (!layer)
                    throw ScriptError(
                        fmt::format("{} has no layer \"{}\" in \"{}\"", Id(), layerName, group->path));
            }
            // A null layer marks the "group>" form for the loop below.
            changes.push_back({group, layer});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (auto& change : changes) {
        if (change.layer) {
            for (auto* child : change.group->children)
                child->object->SetActive(child == change.layer);
        } else {
            // The group shows and its siblings hide; what it shows inside stays as it was.
            if (change.group->parent)
                for (auto* sibling : change.group->parent->children)
                    sibling->object->SetActive(sibling == change.group);
            // A group cannot be seen under an inactive parent, so each group above it is switched
            // on too; the siblings of those groups are left alone.
            for (auto* up = change.group; up && up != &root; up = up->parent)
                up->object->SetActive(true);
        }
    }
}

void LayeredCharacter::SetBehaviourTintColor(glm::vec4 color) {
    // Skips `CharacterActor`'s version on purpose of effect: the colour goes to the layers, not to
    // the disabled plain picture.
    SceneActor::SetBehaviourTintColor(color);
    for (auto& [path, node] : nodes)
        if (auto* image = node->object->Get<Engine::Image>()) image->SetColor(color);
}

std::map<std::string, bool> LayeredCharacter::Composition() const {
    std::map<std::string, bool> composition;
    for (auto& [path, node] : nodes)
        composition[path] = node->object->ActiveSelf();
    return composition;
}

void LayeredCharacter::SetComposition(const std::map<std::string, bool>& composition) {
    for (auto& [path, shown] : composition) {
        // Layers that the saved map does not mention keep their present switch. A saved path that
        // is gone raises an error, with the entries before it already applied.
        auto found = nodes.find(path);
        if (found == nodes.end())
            throw ScriptError(fmt::format("{} has no layer \"{}\" any more", Id(), path));
        found->second->object->SetActive(shown);
    }
}

bool LayeredCharacter::IsLayerShown(const std::string& path) const {
    auto found = nodes.find(path);
    if (found == nodes.end()) return false;
    // A layer counts as shown only if it and each group above it are active: with "Face" off,
    // "Face/Smile" is not shown even when its own switch is on.
    for (const Node* at = found->second.get(); at && at != &root; at = at->parent)
        if (!at->object->ActiveSelf()) return false;
    return true;
}

void CharacterState::OverwriteFromActor(IActor& actor) {
    ActorState::OverwriteFromActor(actor);
    if (auto* character = dynamic_cast<ICharacterActor*>(&actor))
        lookDirection = std::string(ToString(character->LookDirection()));
    if (auto* layered = dynamic_cast<LayeredCharacter*>(&actor)) composition = layered->Composition();
}

Engine::Task<> CharacterState::ApplyToActor(IActor& actor) {
    co_await ActorState::ApplyToActor(actor);
    if (auto* character = dynamic_cast<ICharacterActor*>(&actor))
        character->SetLookDirection(ParseLookDirection(lookDirection));
    // Must follow the base state, whose `SetAppearance` also switches layers; the saved switches
    // then have the last word.
    if (auto* layered = dynamic_cast<LayeredCharacter*>(&actor)) layered->SetComposition(composition);
}

nlohmann::json CharacterState::ToJson() const {
    auto json = ActorState::ToJson();
    json["look"] = lookDirection;
    json["composition"] = composition;
    return json;
}

void CharacterState::FromJson(const nlohmann::json& json) {
    ActorState::FromJson(json);
    // Falls back to a default when the key is absent, so a slot without these two fields still
    // loads. A value of the wrong type still throws.
    lookDirection = json.value("look", "Center");
    composition = json.value("composition", std::map<std::string, bool>{});
}

CharacterManager::CharacterManager()
    : ActorManager(StoryEngine::GetConfiguration<CharactersConfiguration>(), "Characters", true),
      configuration(StoryEngine::GetConfiguration<CharactersConfiguration>()) {}

std::string CharacterManager::GetDisplayName(const std::string& characterId) const {
    if (characterId.empty()) return "";
    auto found = configuration.metadata.find(characterId);
    // A character without an entry, or with an empty display name, goes by its id.
    if (found != configuration.metadata.end() && !found->second.displayName.empty())
        return found->second.displayName;
    return characterId;
}

BackgroundActor::BackgroundActor(std::string id, const ActorMetadata& metadata)
    : SceneActor(std::move(id), metadata) {}

Engine::Object* BackgroundActor::CreateHostObject(Engine::Object& parent) {
    auto& object = parent.AddChild(Id());
    object.Transform().Stretch();
    picture = &object.Add<Engine::Image>();
    picture->SetRaycastTarget(false);
    // A window of another shape crops the scene rather than squashing it.
    picture->SetCover(true);
    // Until a picture arrives the background is a plain black sheet.
    picture->SetColor({0, 0, 0, 1});
    return &object;
}

void BackgroundActor::ApplyAppearance(const std::string& appearance) {
    if (!picture) return;
    picture->SetSprite(LoadPicture(Metadata().pathPrefix + "/" + appearance));
    // Replaces the initial black with the stored tint, which may have been set before there was a
    // picture.
    picture->SetColor(SceneActor::GetBehaviourTintColor());
}

void BackgroundActor::SetBehaviourTintColor(glm::vec4 color) {
    SceneActor::SetBehaviourTintColor(color);
    // Without a sprite the colour would fill the whole sheet, so the tint is only stored and
    // `ApplyAppearance` uses it later.
    if (picture && picture->GetSprite()) picture->SetColor(color);
}

BackgroundManager::BackgroundManager()
    : ActorManager(StoryEngine::GetConfiguration<BackgroundsConfiguration>(), "Backgrounds", true),
      configuration(StoryEngine::GetConfiguration<BackgroundsConfiguration>()) {}

} // namespace Story
