// The line orbs: the vertical orb flies up its column, blowing each cell as it passes, over a road of arrows and with
// three trails; the horizontal orb trembles in place and sends its weaves out to both sides. Also the end of time.
#include <algorithm>

#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/WeaveTables.h"
#include "toolbox/Assertions.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/KeyChanger.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Rectangle.h"

namespace kits::match3 {

namespace {

constexpr double kOrbSpeed = 280;
constexpr int kOrbLayer = 1000;
constexpr int kRoadLayer = 159;
constexpr int kRoadOnStoneLayer = 180;
constexpr double kPulseStretch = 1.6;
constexpr const char* kHoldTag = "IBoardEH:OnApplyVLineUnderMouse";
constexpr double kWeavesHiddenAfter = 5;

}  // namespace

// t is when an arrow starts to light, k its peak and l the end of the cycle that the whole column
// shares. A lower arrow has a higher index and so a smaller t, which makes the light run upwards:
// for span 6, index 4 gives t = 0.05 and index 0 gives t = 0.25, both with l = 0.3.
RoadArrowTiming GetRoadArrowTiming(int span, int index) {
    // In double and in this order: the arrows of some spans depend on the last bits.
    const double t = (span - (index + 1)) / 20.0;
    const double l = span / 20.0;
    double k = t + 0.3;
    // The peak needs room to fade before l. At span 10, index 8 has k = 0.35 against l = 0.5 and
    // keeps it; at span 6, index 4 has k = 0.35 past l = 0.3, so the peak moves to the middle,
    // 0.175. Index 7 lies right on the 0.1 border, where rounding decides.
    if (std::abs(l - k) <= 0.1 || k > l) k = (t + l) / 2;
    return {t, k, l};
}

// Three equal pulses, each s * l long; the key that ends one also starts the next. For t = 0.05, k
// = 0.175 and l = 0.3 the first is dark until 0.08 s, full at 0.28 s and dark again at 0.48 s, and
// the last ends at 1.44 s.
std::vector<zun::ChangerKey> RoadArrowKeys(const RoadArrowTiming& timing) {
    const auto [t, k, l] = timing;
    const double s = kPulseStretch;
    return {{.time = 0, .alpha = 0.0},
            {.time = s * t, .alpha = 0.0},
            {.time = s * k, .alpha = 1.0},
            {.time = s * l, .alpha = 0.0},
            {.time = s * (l + t), .alpha = 0.0},
            {.time = s * (l + k), .alpha = 1.0},
            {.time = 2 * s * l, .alpha = 0.0},
            {.time = s * (2 * l + t), .alpha = 0.0},
            {.time = s * (2 * l + k), .alpha = 1.0},
            {.time = 3 * s * l, .alpha = 0.0}};
}

bool HasDoNothingJobWithoutLifetime(const Cell& cell) {
    return std::any_of(cell.jobs.begin(), cell.jobs.end(),
                       [](const CellJobPtr& job) { return job->does_nothing && !job->lifetime; });
}

// The coordinates must run from top to bottom. The whole flight is laid out here at once, the
// movement as keys and the blows as timer callbacks; the result is the number of seconds until the
// trails are hidden.
double IBoardEH::OnApplyVLineUnderMouse(const std::vector<CellCoord>& vector_cell_coord, const zun::ObjectPtr& obj) {
    toolbox::Verify(!vector_cell_coord.empty(), "a vertical orb needs a column");
    CellPtr top = o->GetCell(vector_cell_coord.front());
    CellPtr bottom = o->GetCell(vector_cell_coord.back());
    toolbox::Verify(top && bottom, "a vertical orb's column names its cells");
    obj->AttachTo(*board);
    obj->SetRenderOrder(kOrbLayer);
    flying_orbs.push_back(std::make_shared<FlyingOrb>(FlyingOrb{.object = obj, .last_cell_blown_coordinate = {}}));
    const double x = top->GetPosition().x;
    double bottom_y = bottom->GetPosition().y + 10;
    // y grows downwards. With the bottom cell at y = 400 and this test met, the flight starts from
    // 410 + 768 = 1178; with the top cell at 50 it ends at -900 and takes 2078 / 280 = 7.42 s.
    if (o->ToLevel(bottom->object->GetGlobalPosition()).y + 10 <= 1000) bottom_y += 768;
    const double top_y = std::min(top->GetPosition().y, -900.0);
    const double flight = (bottom_y - top_y) / kOrbSpeed;

    // Both keys take the same shift d, so the gaps last for the whole flight: the trails stay 20,
    // 20 and 40 units below the orb.
    auto fly = [&](zun::Object& object, double d) {
        auto changer = object.AddComponent<zun::KeyChanger>("VLineFlight");
        changer->SetKey({.time = 0, .position = zun::Vector{x, bottom_y + d}});
        changer->SetKey({.time = flight, .position = zun::Vector{x, top_y + d}});
    };
    fly(*obj, 30);
    std::vector<zun::ObjectPtr> trails = {MakeParticles("MagicVFlySmoke", *board),
                                          MakeParticles("MagicVFlySparkles", *board),
                                          MakeParticles("MagicVFlyFire", *board)};
    fly(*trails[0], 50);
    fly(*trails[1], 50);
    fly(*trails[2], 70);

    // Two more than the row difference: rows 0 to 4 give 6, so the bottom arrow, index 4, still
    // has t above zero and starts with a dark stretch.
    const int span = bottom->coord.i - top->coord.i + 2;
    for (int index = static_cast<int>(vector_cell_coord.size()) - 1; index >= 0; --index) {
        CellPtr cell = o->GetCell(vector_cell_coord[static_cast<std::size_t>(index)]);
        if (!cell) continue;
        CellJobPtr hold;
        // A cell that already has such a job still gets its arrow, but no hold and no blow.
        if (!HasDoNothingJobWithoutLifetime(*cell)) {
            hold = std::make_shared<CellJob>(
                CellJob{.tag = kHoldTag, .does_nothing = true, .lifetime = {}, .locked = true});
            o->AddJob(*cell, hold);
        }
        const RoadArrowTiming timing = GetRoadArrowTiming(span, index);
        toolbox::Assert(timing.t != timing.l && timing.k != timing.l, "a road arrow pulses before its end");
        zun::ObjectPtr arrow = MakeSprite("MagicVFlyRoad", *board);
        arrow->SetPosition(cell->GetPosition());
        arrow->SetRenderOrder(cell->stone ? kRoadOnStoneLayer : kRoadLayer);
        arrow->AddComponent<zun::KeyChanger>("RoadPulses")->SetKeys(RoadArrowKeys(timing));
        if (!hold) continue;
        // Uses the same start and speed as the flight, so lower cells go first: from 1178, a cell
        // at y = 400 is blown after 778 / 280 = 2.78 s.
        const double blow_time = (bottom_y - cell->GetPosition().y) / kOrbSpeed;
        toolbox::Assert(blow_time > 0, "a cell is blown after the orb starts");
        std::weak_ptr<Cell> weak_cell = cell;
        timer->Add(
            [this, weak_cell, hold] {
                CellPtr passed = weak_cell.lock();
                if (!passed) return;
                auto& newest = flying_orbs.back();
                if (newest->last_cell_blown_coordinate != passed->coord) {
                    o->Blow(*passed, 0);
                    newest->last_cell_blown_coordinate = passed->coord;
                }
                // The hold stays on the cell until the blow is done; the callback shares its
                // pointer, so it hands back the very job that was added.
                o->RemoveJob(*passed, hold);
                hold->locked = false;
            },
            blow_time);
    }
    // For a flight that ends at -900 this is about 1.93 s after its end, since that flight takes
    // (bottom_y - 800) / 280 + 6.07 s.
    const double hidden_at = (bottom_y - 800) / kOrbSpeed + 8;
    timer->Add(
        [trails] {
            for (const zun::ObjectPtr& trail : trails) trail->SetVisible(false);
        },
        hidden_at);
    return hidden_at;
}

void IBoardEH::OnApplyHLineUnderMouse(zun::Vector pos, const zun::ObjectPtr& obj) {
    if (auto* animation = obj->GetComponent<zun::FrameAnimation>()) animation->SetEnabled(false);
    obj->SetRenderOrder(315);
    obj->SetPosition(pos);
    struct Row {
        double time, x, y, scale;
    };
    static constexpr Row kTremble[] = {{0, -3, -1.5, 0},
                                       {0.1, -3.00919222528009, -1.5, -0.05},
                                       {0.2, -1, -1.5, -0.1},
                                       {0.3, -4.0456193787134, -1.5, -0.1},
                                       {0.4, -1, -1.5, -0.1},
                                       {0.5, -4.0295756185397, -0.5, -0.03333333333333},
                                       {0.6, -1.62729626198448, -1.5, 0},
                                       {0.7, -5, -1.5, 0.4}};
    // Filled before it is added, so that its first rows already count as offsets.
    auto changer = std::make_shared<zun::KeyChanger>();
    changer->SetRelative(true);
    for (const Row& row : kTremble)
        changer->SetKey(
            {.time = row.time, .position = zun::Vector{row.x, row.y}, .scale = zun::Vector{row.scale, row.scale}});
    changer->SetKey({.time = 0, .angle = 0.0});
    changer->SetKey({.time = 2.49, .alpha = 1.0});
    // As an offset, -1 brings an orb of alpha 1 down to 0.
    changer->SetKey({.time = 3, .alpha = -1.0});
    obj->AddComponentPtr(changer, "HLineTremble");

    // The weaves fly beside the orb; an orb handed over loose is put over the level.
    if (!obj->GetParent()) obj->AttachTo(EffectsParent());
    zun::Object& parent = *obj->GetParent();
    auto make_weave = [&](const char* sprite, int layer, bool mirrored, auto fill) {
        // The picture is mirrored on a child, so that the table's scale offsets keep their direction.
        zun::ObjectPtr weave = zun::Object::Create(sprite);
        zun::ObjectPtr picture = MakeSprite(sprite, *weave);
        if (mirrored) picture->SetScale(zun::Scale{-1, 1});
        weave->InputSwitch().Set(false);
        weave->SetPosition(pos);
        weave->SetRenderOrder(layer);
        weave->AttachTo(parent);
        auto kc = std::make_shared<zun::KeyChanger>();
        fill(*kc);
        weave->AddComponentPtr(kc, "Weave");
        zun::WeakObject weak = weave;
        // The longest weave table has its last row at 2.01 s, well before this hiding; a longer
        // table must still end before it.
        timer->Add(
            [weak] {
                if (zun::ObjectPtr shown = weak.lock()) shown->SetVisible(false);
            },
            kWeavesHiddenAfter);
    };
    // The split at 6 must match InitWeave, which plays 6 to 11 with direction -1, so that picture
    // and path are mirrored together. The extra weaves split at 5 for the same reason.
    for (int i = 0; i < 12; ++i)
        make_weave("MagicHFlyWeave", 300, i >= 6, [i](zun::KeyChanger& kc) { InitWeave(kc, i); });
    for (int i = 0; i < 10; ++i)
        make_weave("MagicHFlyExtraWeave", 305, i >= 5, [i](zun::KeyChanger& kc) { InitExtraWeave(kc, i); });
}

void IBoardEH::OnTimeEnd() {
    // A hint that is already hidden, or is in the middle of a change, is left alone.
    if (hint && hint->IsVisible() && !hint->IsChangingState()) hint->Hide(0.3);
}

}  // namespace kits::match3
