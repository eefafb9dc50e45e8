// A stand-in board and level on a live engine, with the handler over them, for the board handler's tests: the level
// object holds the picture's named objects under "Scene" and the board's cells; the particle models that the effects
// use are written as small models.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kits/match3/Board.h"
#include "kits/match3/BoardEventHandler.h"
#include "zun/Fixture.h"

namespace kits::match3 {

class BoardHandlerTest : public zun::testing::EngineTest {
protected:
    void SetUp() override {
        for (const char* name :
             {"HOHintTail", "HOHint", "HOTrigger", "MagicVFlySmoke", "MagicVFlySparkles", "MagicVFlyFire"})
            WriteModel(std::string("Kits/Match3/Particles/") + name, R"(<Model Rate="10" Life="0.5"/>)");
        WriteModel(
            "Texts/Match3",
            R"(<Model HELP_LEVEL_PREVIEW="Press start"><Data _name="003_INTERACTIVE_ALTERNATIVE" _value="Click"/></Model>)");
    }
    void Make(std::vector<std::string> offered) {
        level_object_ = zun::Object::Create("Level");
        level_object_->AttachTo(Root());
        scene_ = zun::Object::Create("Scene");
        scene_->AttachTo(*level_object_);
        board_object_ = zun::Object::Create("Board");
        board_object_->AttachTo(*level_object_);
        board_ = std::make_shared<Board>(board_object_, level_object_, std::move(offered));
        level_ = std::make_shared<Level>(level_object_);
        handler_ = IBoardEH::Create(IBoardEH::Host{.o = board_, .level = level_});
    }
    zun::ObjectPtr AddSceneObject(const std::string& name) {
        zun::ObjectPtr object = zun::Object::Create(name);
        object->AttachTo(*scene_);
        return object;
    }
    void Step(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            handler_->UpdateTimers(dt);
            handler_->Update(dt);
        }
    }
    // A hidden-object phase with three objects to find, one of them behind a trigger.
    void MakeHiddenObjectPhase() {
        Make({});
        level_->AddWinCondition({.kind = ConditionKind::CollectChips, .first = "Red", .second = "3"});
        level_->AddWinCondition({.kind = ConditionKind::FindObjects, .second = "3"});
        for (const char* name : {"Key", "Cup", "Ring", "Chest", "Vase"}) AddSceneObject(name);
        handler_->objects_states.emplace();
        handler_->CreateFindObjectsTask({"Key", "Cup", "Ring"});
        handler_->RegisterTrigger("Chest", "Level_Skip", {"Ring"});
        handler_->RegisterObjectActionState("Ring", [](zun::Object&) {});
        handler_->RegisterObjectActionState("Vase", [](zun::Object&) {});
        level_->GetWinConditions()[0]->finished = true;
        handler_->OnLevelWinConditionFinish(*level_, ConditionKind::CollectChips, "Red", "3");
    }
    void Click(const std::string& name) { handler_->OnObjectMouseDown(*scene_->GetChild(name), 0, {100, 100}); }

    zun::ObjectPtr level_object_, scene_, board_object_;
    std::shared_ptr<Board> board_;
    std::shared_ptr<Level> level_;
    std::shared_ptr<IBoardEH> handler_;
};

}  // namespace kits::match3
