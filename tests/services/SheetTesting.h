#pragma once

#include "services/Sheet.h"
#include "support/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Services::Testing {

/// A stage with the services' sheets on it, touched as a finger would.
struct SheetStage {
    Engine::Testing::Stage stage;

    Engine::Object* Sheet(const std::string& name) { return Sheets::Layer().FindChild(name); }
    /// The visible objects of a sheet with that name, in hierarchy order.
    std::vector<Engine::Object*> Named(const std::string& sheet, const std::string& name) {
        std::vector<Engine::Object*> found;
        if (auto* root = Sheet(sheet))
            root->Visit(false, [&](const Engine::Object& object) {
                if (object.Name() == name) found.push_back(const_cast<Engine::Object*>(&object));
                return true;
            });
        return found;
    }
    /// Taps the first control of that name, through the real hit test.
    void Tap(const std::string& sheet, const std::string& name) {
        auto found = Named(sheet, name);
        ASSERT_FALSE(found.empty()) << sheet << " has no " << name;
        stage.Tap(found.front()->Transform().CanvasCenter());
    }
    void Frames(int count) { stage.Frames(count); }
    template <typename Done>
    void RunUntil(Done done) {
        for (int i = 0; i < 3600 && !done(); ++i)
            stage.Frame();
        ASSERT_TRUE(done()) << "not done after a simulated minute";
    }
    template <typename T>
    void Finish(const Engine::Task<T>& task) {
        RunUntil([&] { return task.IsCompleted(); });
    }
};

} // namespace Services::Testing
