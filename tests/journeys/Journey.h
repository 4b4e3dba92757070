#pragma once

// What the journeys share: a phone on the short test chapters, and a look at what it shows.

#include "game/Phone.h"
#include "game/TestChapters.h"

#include <gtest/gtest.h>

#include <string>

namespace Verelta::Testing {

/// Whether a visible label contains `text`.
inline bool Shows(const nlohmann::json& state, const std::string& text) {
    for (auto& each : state["texts"])
        if (each.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

/// Taps the story's text until it shows `text`.
inline void ReadTo(Phone& phone, const std::string& text) {
    for (int i = 0; i < 20; ++i) {
        if (phone.driver.Execute("expect \"" + text + "\"").value("ok", false)) return;
        phone.Do("advance");
        phone.Do("wait 0.5");
    }
    ADD_FAILURE() << "never showed: " << text;
}

/// A new phone whose stories play the short test chapters.
struct OnTestChapters {
    Engine::Testing::TempFolder root;
    Phone phone{root.Path() / "data", root.Path() / "cloud.sqlite",
                ContentWith(root.Path() / "content", nlohmann::json::object(), RoadChapters())};
};

} // namespace Verelta::Testing
