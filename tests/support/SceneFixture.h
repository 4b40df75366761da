#pragma once
// A running scene with one node on it, for tests of what runs on the manual clock.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineState.h"

namespace engine {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { resetEngineState(); }

    RefPtr<Scene> scene;
    RefPtr<Node> node;
};

}  // namespace engine
