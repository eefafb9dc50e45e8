/*
 * Moves an object's transform and alpha along timed rows. SetKey splits a key into up to four
 * channels, each kept sorted by time so that Sample can search it by bisection. Every frame Update
 * advances time_, turns it into a time within the pass and hands that to Apply, which writes the
 * channels that have rows and leaves the object's other values alone. OnAdded records the object's
 * values in start_ before the first Apply, because relative mode adds to them from then on. A play
 * that isn't cyclic ends in Finish, which runs the handlers and may remove the changer.
 */
#include "zun/animation/KeyChanger.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "zun/animation/ModelValues.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"

namespace zun {

ZUN_COMPONENT(KeyChanger, KeyChanger::kTypeName)

namespace {

template <class Value>
void Insert(std::vector<Value>& rows, Value row) {
    // Rows of one time keep the order given: the later one rules from that time on.
    auto place = std::upper_bound(rows.begin(), rows.end(), row.time,
                                  [](double time, const Value& other) { return time < other.time; });
    rows.insert(place, std::move(row));
}

// The channel's value at `time`: linear between its rows, held before the first and after the last.
template <class Rows>
auto Sample(const Rows& rows, double time) {
    // The channel must have at least one row, which Apply checks before it calls. These two tests
    // leave only times strictly between the first and last rows, so the search below finds a row
    // on both sides.
    if (time <= rows.front().time) return rows.front().value;
    if (time >= rows.back().time) return rows.back().value;
    auto next =
        std::upper_bound(rows.begin(), rows.end(), time, [](double t, const auto& row) { return t < row.time; });
    auto previous = next - 1;
    // The divisor can't be zero, since previous->time <= time < next->time. With rows 10 at 1 s
    // and 20 at 3 s, time 1.5 gives the fraction 0.25 and the value 12.5.
    double fraction = (time - previous->time) / (next->time - previous->time);
    return previous->value + (next->value - previous->value) * fraction;
}

template <class Rows>
double LastTime(const Rows& rows) {
    // An empty channel counts as 0, so it doesn't lengthen the play in GetEndTime.
    return rows.empty() ? 0 : rows.back().time;
}

}  // namespace

KeyChanger::KeyChanger(bool cyclic) : cyclic_(cyclic) {}

void KeyChanger::SetKey(const ChangerKey& key) {
    if (key.position) Insert(position_, Row<Vector>{key.time, *key.position});
    if (key.scale) Insert(scale_, Row<Vector>{key.time, *key.scale});
    if (key.angle) Insert(angle_, Row<double>{key.time, *key.angle});
    if (key.alpha) Insert(alpha_, Row<double>{key.time, *key.alpha});
    // Before play has begun the start rows show at once, not a frame late.
    if (GetObject() && time_ == 0 && !finished_) Apply(0);
}

// The keys may come in any order, as Insert sorts them. The time and the finished state stay as
// they are, so keys replaced in mid-play go on from the current time.
void KeyChanger::SetKeys(std::vector<ChangerKey> keys) {
    position_.clear();
    scale_.clear();
    angle_.clear();
    alpha_.clear();
    for (const ChangerKey& key : keys) SetKey(key);
}

void KeyChanger::SetCyclicMode(bool cyclic) {
    cyclic_ = cyclic;
}

void KeyChanger::SetPeriod(double seconds) {
    // Zero or a negative length drops the period, and GetPassLength falls back to the last key's
    // time.
    if (seconds > 0)
        period_ = seconds;
    else
        period_.reset();
}

void KeyChanger::SetRelative(bool relative) {
    relative_ = relative;
}

void KeyChanger::SetRemoveOnFinish(bool remove) {
    remove_on_finish_ = remove;
}

void KeyChanger::SetSpeed(double factor) {
    speed_ = factor;
}

// The values in start_ are not taken again, so a relative changer replays from the same base
// instead of adding to where it ended.
void KeyChanger::Restart() {
    time_ = 0;
    finished_ = false;
    if (GetObject()) Apply(0);
}

void KeyChanger::SetOnFinish(std::function<void()> handler) {
    on_finish_.clear();
    AddOnFinish(std::move(handler));
}

void KeyChanger::AddOnFinish(std::function<void()> handler) {
    // An empty function is dropped here, because calling one in Finish would throw.
    if (handler) on_finish_.push_back(std::move(handler));
}

void KeyChanger::OnAdded() {
    Object& object = *GetObject();
    // This has to come before Apply, which overwrites the very values that relative mode needs as
    // its base.
    start_ = {object.GetPosition(), object.GetScale(), object.GetAngle(), object.GetAlpha()};
    Apply(time_);
}

double KeyChanger::GetEndTime() const {
    return std::max({LastTime(position_), LastTime(scale_), LastTime(angle_), LastTime(alpha_)});
}

double KeyChanger::GetPassLength() const {
    return period_ ? *period_ : GetEndTime();
}

void KeyChanger::Update(double dt) {
    if (finished_) return;
    // A negative step, from dt or from the speed, holds the time still instead of running it
    // backwards.
    time_ += std::max(0.0, dt * speed_);
    if (cyclic_) {
        double pass = GetPassLength();
        // With a period of 2, time 5 plays as 1. The test keeps a zero length out of fmod, which
        // would give NaN. A period shorter than the keys cuts them off, and a longer one holds the
        // last rows until the wrap.
        Apply(pass > 0 ? std::fmod(time_, pass) : 0);
        return;
    }
    double end = GetEndTime();
    // Clamping to the end sets the last rows exactly, however far the frame overshot, before the
    // handlers run. Without keys the end is 0, so the first update finishes.
    Apply(std::min(time_, end));
    if (time_ >= end) Finish();
}

void KeyChanger::Apply(double time) {
    Object* object = GetObject();
    if (!object) return;
    if (!position_.empty()) {
        Vector position = Sample(position_, time);
        object->SetPosition(relative_ ? start_.position + position : position);
    }
    if (!scale_.empty()) {
        Vector scale = Sample(scale_, time);
        object->SetScale(relative_ ? start_.scale + scale : scale);
    }
    if (!angle_.empty()) {
        double angle = Sample(angle_, time);
        object->SetAngle(relative_ ? start_.angle + angle : angle);
    }
    if (!alpha_.empty()) {
        double alpha = Sample(alpha_, time);
        object->SetAlpha(relative_ ? start_.alpha + alpha : alpha);
    }
}

void KeyChanger::Finish() {
    // Set before the handlers run, so that a handler calling Restart isn't overruled afterwards.
    finished_ = true;
    // A handler may set others, remove this changer or add a new one in its place: run a copy of the list.
    std::vector<std::function<void()>> handlers = on_finish_;
    for (const auto& handler : handlers) {
        try {
            handler();
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            Guarded("a key changer's finish handler", [&] { std::rethrow_exception(error); });
        }
    }
    // A handler may already have removed the changer, so this is asked again here.
    if (remove_on_finish_ && !IsRemoved()) Remove();
}

std::shared_ptr<KeyChanger> KeyChanger::FromData(Object& /*object*/, const DataStorage& data) {
    auto changer = std::make_shared<KeyChanger>(data.GetBool("Cyclic", false));
    changer->SetRelative(data.GetBool("Relative", false));
    if (auto period = data.FindFloat("Period")) changer->SetPeriod(*period);
    if (data.HasValue("RemoveOnFinish")) changer->SetRemoveOnFinish(data.GetBool("RemoveOnFinish"));
    for (const DataPtr& item : data.GetDataArray("Keys")) {
        ChangerKey key;
        key.time = item->GetFloat("Time");
        // A value that is absent or doesn't parse stays empty, and SetKey then adds no row for it:
        // that channel runs straight on between its other keys.
        key.position = FindVector(*item, "Position");
        key.scale = FindScale(*item, "Scale");
        // Models write degrees.
        if (auto degrees = item->FindFloat("Rotation")) key.angle = *degrees * std::numbers::pi / 180;
        key.alpha = item->FindFloat("Alpha");
        changer->SetKey(key);
    }
    return changer;
}

std::shared_ptr<KeyChanger> CreateKeyChanger(Object& object, std::string name) {
    return object.AddComponent<KeyChanger>(std::move(name), true);
}

std::vector<Vector> CreateSpline(const std::array<Vector, 4>& points, int count) {
    Assert(count >= 2, "a spline of fewer than two points");
    std::vector<Vector> spline;
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the first point at t = 0 and the last at t = 1, exactly on
        // the outer control points; a count of 1 would divide by zero. Five points give t = 0,
        // 0.25, 0.5, 0.75 and 1. At 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125.
        const double t = static_cast<double>(i) / (count - 1);
        const double u = 1 - t;
        spline.push_back(points[0] * (u * u * u) + points[1] * (3 * u * u * t) + points[2] * (3 * u * t * t) +
                         points[3] * (t * t * t));
    }
    return spline;
}

void AddKeyChanger(Object& target, std::shared_ptr<KeyChanger> changer) {
    target.AddComponentPtr(std::move(changer), "");
}

}  // namespace zun
