#pragma once
// The act-2 scene on a headless host: the screens wired as the game wires
// them, driven by clicks or through their operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Jam/screens/JamDraggableCard.h"
#include "platform/core/Node.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"

namespace jamscreens {

// The scene's instance of T; the test stops at once without one.
template <class T>
T& Get() {
    T* t = T::Instance();
    if (!t) {
        ADD_FAILURE() << "instance missing";
        std::abort();
    }
    return *t;
}

class JamScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        ASSERT_TRUE(host.LoadScene(SceneName()));
        host.Step();
    }
    virtual std::string SceneName() const { return scenes::kSecondAct; }
    int ActiveChildren(const std::string& path) const {
        const engine::Node* n = host.Find(path);
        int count = 0;
        if (n)
            for (const auto& c : n->children()) count += c->activeSelf() && !c->IsDestroyed() ? 1 : 0;
        return count;
    }
    // The teammate cards in a board column (its heading and rule caption left out).
    int CardsIn(const std::string& path) const {
        const engine::Node* n = host.Find(path);
        int count = 0;
        if (n)
            for (const auto& c : n->children())
                count += c->activeSelf() && !c->IsDestroyed() && c->GetComponent<Jam::JamDraggableCard>() ? 1 : 0;
        return count;
    }
    // The i-th live child of a container.
    engine::Node* Child(const std::string& path, int i) const {
        const engine::Node* n = host.Find(path);
        if (!n) return nullptr;
        for (const auto& c : n->children())
            if (c->activeSelf() && !c->IsDestroyed() && i-- == 0) return c.get();
        return nullptr;
    }
    static std::string ChildLabel(const engine::Node* item, const std::string& path) {
        const engine::Node* n = item ? item->FindChild(path) : nullptr;
        const engine::Text* t = n ? n->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text() : std::string();
    }

    engine::TestHost host;
};

}  // namespace jamscreens
