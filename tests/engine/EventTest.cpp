/*
 * Checks that listeners are called in the order they connected, and that a connection can end
 * during a raise or with its Trackable owner.
 */
#include "engine/base/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Engine;

TEST(Event, ListenersRunInOrderAndMayDisconnectDuringARaise) {
    Event<int> event;
    std::vector<std::string> heard;
    // Declared before the listener that captures it by reference, and filled in below: by the
    // first raise it is connected, so first ends it before its turn and it is not heard even once.
    Connection second;
    Connection first = event.Connect([&](int value) {
        heard.push_back("first " + std::to_string(value));
        second.Disconnect(); // a later listener goes while the event is raised
    });
    second = event.Connect([&](int) { heard.push_back("second"); });
    Connection third;
    third = event.Connect([&](int) {
        heard.push_back("third");
        third.Disconnect(); // and one may disconnect itself
    });
    event(1);
    event(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third", "first 2"}));
}

TEST(Event, AListenerEndsWithItsOwner) {
    struct Owner : Trackable {
        int heard = 0;
    };
    Event<> event;
    auto owner = std::make_unique<Owner>();
    event.Connect(*owner, [raw = owner.get()] { ++raw->heard; });
    event();
    EXPECT_EQ(owner->heard, 1);
    owner.reset();
    event(); // must not reach the destroyed owner
    EXPECT_TRUE(event.Empty());
}
