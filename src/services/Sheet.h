#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>
#include <string_view>

namespace Services::Sheets {

/// Above every canvas of the game.
inline constexpr int SortOrder = 1000;

/// A text in the two languages a sheet speaks; any other language reads the English one.
struct Phrase {
    std::string_view en;
    std::string_view ru;

    std::string In(std::string_view language) const { return std::string(language == "ru" ? ru : en); }
};

inline constexpr Phrase CancelCaption{"Cancel", "Отмена"};

/// The component of a sheet that asks the player one question: `answer` completes with the reply,
/// or as cancelled when the sheet goes without one (its scene was unloaded under it).
template <typename T>
class Question : public Engine::Component {
public:
    Engine::TaskCompletion<T> answer;

    /// Answers and closes the sheet.
    void Answer(T value) {
        answer.SetResult(std::move(value));
        Owner().Destroy();
    }

private:
    void OnDestroy() override { answer.SetCancelled(); }
};

/// Where the services' sheets lie: a canvas in a scene of its own, made when first needed, so that
/// the game's scenes neither cover nor own them.
Engine::Object& Layer();

/// A modal sheet named `name` over the whole screen: a dim backdrop that takes every touch, and in
/// the middle a panel whose children stack from the top, as tall as they need.
struct Sheet {
    Engine::Object& root;
    Engine::Object& panel;
};
Sheet Open(std::string name);

enum class TextKind { Title, Body, Note };
Engine::Label& Text(Engine::Object& panel, std::string name, TextKind kind, std::string text);

enum class ButtonKind { Primary, Secondary };
Engine::Button& Button(Engine::Object& panel, std::string name, ButtonKind kind, std::string caption);

} // namespace Services::Sheets
