// What a grid test stands on: an application over the game's own data and baked assets (beside the test program),
// in debug mode so that contract checks throw, with the real grid model "CameraAttachments/Grid" made under the root,
// and helpers that put plain grid elements on it the way units carry them: one level below a layer, bound to the grid.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/grid/Grid.h"
#include "zun/Fixture.h"
#include "zun/core/Debug.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace game::testing {

using zun::testing::ProgramFolder;

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        app_ = std::make_unique<zun::Application>(zun::testing::ShippedContentSettings(7));
        zun::testing::ServeModelsInFront(*app_, models_);
    }
    void TearDown() override {
        app_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
    }

    // Served in front of the data packages; write before the first use of the path.
    void WriteModel(const std::string& path, std::string xml) { models_[path] = std::move(xml); }
    zun::Object& Root() { return app_->GetGame(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app_->GetScene().Frame(kFrame, nullptr);
    }
    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }

    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
    std::map<std::string, std::string> models_;
};

class GridTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetGrid();
    }
    // A fresh grid in place of the last one.
    void ResetGrid() {
        if (grid_object) grid_object->Detach();
        grid_object = zun::CreateObject(Grid::kModelPath);
        ASSERT_TRUE(grid_object);
        grid_object->AttachTo(Root());
        grid = grid_object->GetScript<Grid>();
        ASSERT_NE(grid, nullptr);
        Frames(1);
    }
    void TearDown() override {
        grid_object.reset();
        GameTest::TearDown();
    }

    // A holder on the layer with an element child, standing at `cell`; `states` is one character for every cell or
    // size.i strings of size.j characters.
    zun::ObjectPtr AddElement(CellIndex cell, CellIndex size, std::vector<std::string> states,
                              std::string_view layer = layers::kOnGroundBack, std::string name = "Thing") {
        if (states.size() == 1 && states[0].size() == 1) {
            states.assign(size.i, std::string(size.j, states[0][0]));
        }
        auto holder = zun::Object::Create(name);
        auto child = zun::Object::Create(name);
        auto element = child->AddComponent<zun::SpatialGridElement>("", size.i, size.j, std::move(states));
        child->AttachTo(*holder);
        holder->SetPosition(grid->GetPositionByCellIndex(1, cell));
        grid->AttachToLayer(*holder, layer);
        element->SetGrid(&grid->GetSpatialGridComponent());
        return holder;
    }
    std::string States(CellIndex cell, int cell_size = 1) const {
        auto states = grid->GetCellStates(cell_size, cell);
        return {states.begin(), states.end()};
    }

    zun::ObjectPtr grid_object;
    Grid* grid = nullptr;
};

}  // namespace game::testing
