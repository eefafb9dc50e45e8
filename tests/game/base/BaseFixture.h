// A base test stands on the game's own data and baked assets: a base made from the shipped template with records of
// the test's choosing, the real level tables and holdings, a server channel whose answers the test gives by hand,
// and a system that records every event the base broadcasts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/Base.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/grid/GridFixture.h"
#include "zun/data/Model.h"

namespace game::testing {

// Hears the events of the vocabulary that the tests look at, in order.
class RecordingSystem : public ISystem {
public:
    RecordingSystem();
    std::vector<std::string> events;
    std::vector<UnitObject> created;
    std::vector<UnitObject> removed;
    std::vector<ResourceAmountChanged> resources;
    // The names of the changed resources and the upgrade starts, in the order in which they came.
    std::vector<std::string> payments;
    // The times of the upgrade events, in order.
    std::vector<std::optional<TimeStamp>> upgrade_starts;
    std::vector<std::optional<TimeStamp>> upgrade_finishes;
    // Held weakly: a unit that the power balance switched off may be destroyed afterwards.
    struct Toggle {
        zun::WeakObject target;
        bool active;
    };
    std::vector<Toggle> toggles;
    int updates = 0;
};

// One request that reached the server channel.
struct SentRequest {
    std::string action;
    BaseServerChannel::Fields fields;
    BaseServerChannel::OnAnswer answer;
};

class BaseTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records as XML items ("<Item PlatformName=.../>"), inside a "Units" array.
    static std::vector<zun::DataPtr> Records(const std::string& items);
    // A base made from the template with those records, set up; home saves, an enemy does not.
    Base& MakeBase(const std::vector<zun::DataPtr>& records, bool home = true);
    // The same for a base object already made (a shipped base, say).
    Base& SetUpBase(zun::ObjectPtr object, bool home);
    // The units on the grid by platform or object name.
    std::vector<UnitObject> UnitsNamed(const std::string& name) const;
    // The records of the last request's "base_model", read back from Base64.
    std::vector<zun::DataPtr> TempUnits() const;

    // Runs between the making of the base object and its Setup, where the lobby sets its hooks.
    std::function<void(Base& base)> presetup;
    zun::ObjectPtr base_object;
    Base* base = nullptr;
    std::shared_ptr<RecordingSystem> recorder;
    std::vector<SentRequest> sent;
    bool policy_goes_on = true;
    int connection_policy_calls = 0;
    int profile_saves = 0;
    bool fail_encoding = false;
    zun::DataPtr attributes;
    // When set, an enemy base holds these in place of `attributes`.
    zun::DataPtr enemy_attributes;
    int attribute_saves = 0;
};

}  // namespace game::testing
