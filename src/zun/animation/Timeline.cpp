#include "zun/animation/Timeline.h"

#include <algorithm>
#include <exception>
#include <string>

#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Object.h"

namespace zun {
namespace {

// A call step is a callback of its own: what it throws is logged and the timeline plays on.
void RunCall(const std::function<void()>& call, const Object* object) {
    try {
        call();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        std::string where = "a timeline call on \"" + (object ? object->GetName() : std::string()) + "\"";
        Guarded(where, [&] { std::rethrow_exception(error); });
    }
}

}  // namespace

Timeline& Timeline::BindSetter(Setter setter) {
    setter_ = std::move(setter);
    if (count_ > 0) Apply(current_);
    return *this;
}

Timeline& Timeline::Tween(double length, std::initializer_list<double> values, Easing easing) {
    return Tween(length, std::span<const double>(values.begin(), values.size()), easing);
}

Timeline& Timeline::Tween(double length, std::span<const double> values, Easing easing) {
    Assert(!values.empty() && values.size() <= 3, "a timeline key has one to three values");
    Key key;
    key.length = std::max(0.0, length);
    key.easing = easing;
    key.count = static_cast<int>(std::min<std::size_t>(values.size(), 3));
    std::copy_n(values.begin(), key.count, key.values.begin());
    return Append(std::move(key));
}

Timeline& Timeline::Call(std::function<void()> function) {
    Key key;
    key.kind = Key::Kind::Call;
    key.call = std::move(function);
    return Append(std::move(key));
}

Timeline& Timeline::Wait(double length) {
    Key key;
    key.length = std::max(0.0, length);
    return Append(std::move(key));
}

Timeline& Timeline::Append(Key key) {
    bool first_values = false;
    if (key.kind == Key::Kind::Tween) {
        if (key.count > 0 && count_ == 0) {
            // The first key with values rules: it gives their number and the start.
            count_ = key.count;
            first_ = last_ = current_ = key.values;
            first_values = true;
        } else if (key.count > 0) {
            Assert(key.count == count_, "every key of a timeline has as many values as its first");
            for (int i = key.count; i < count_; ++i) key.values[i] = last_[i];
        } else {
            key.values = last_;
        }
        key.count = count_;
        key.from = first_values ? key.values : last_;
        last_ = key.values;
    }
    duration_ += key.length;
    // On the return half of a ping-pong the steps are counted from the end: a new last one is already behind.
    if (backward_) ++index_;
    keys_.push_back(std::move(key));
    if (finished_) {
        // A finished timeline that stays plays the new steps.
        finished_ = false;
        Component::SetEnabled(true);
    }
    if (first_values) Apply(first_);
    return *this;
}

Timeline& Timeline::SetCyclic(bool cyclic) {
    cyclic_ = cyclic;
    return *this;
}

Timeline& Timeline::SetPingPong(bool ping_pong) {
    ping_pong_ = ping_pong;
    return *this;
}

Timeline& Timeline::SetRemoveOnFinish(bool remove) {
    remove_on_finish_ = remove;
    return *this;
}

Timeline& Timeline::SetDetachObjectOnFinish(bool detach) {
    detach_on_finish_ = detach;
    return *this;
}

Timeline& Timeline::SetSpeed(double factor) {
    speed_ = factor;
    return *this;
}

void Timeline::Reset() {
    ++generation_;
    index_ = 0;
    time_in_key_ = 0;
    backward_ = false;
    if (finished_) {
        finished_ = false;
        Component::SetEnabled(true);
    }
    ApplyStart();
}

bool Timeline::IsFinished() const {
    return finished_;
}

double Timeline::GetDuration() const {
    return duration_;
}

void Timeline::ApplyStart() {
    if (count_ > 0) Apply(first_);
}

void Timeline::Apply(const std::array<double, 3>& values) {
    current_ = values;
    if (!setter_ || count_ == 0) return;
    // The setter may bind another one: call a copy.
    Setter setter = setter_;
    setter(std::span<const double>(current_.data(), count_));
}

void Timeline::ApplyPartial(const Key& key, double time) {
    if (key.count == 0) return;
    double progress = key.length > 0 ? time / key.length : 1;
    double eased = Ease(key.easing, backward_ ? 1 - progress : progress);
    std::array<double, 3> values = key.from;
    for (int i = 0; i < key.count; ++i) values[i] += (key.values[i] - key.from[i]) * eased;
    Apply(values);
}

void Timeline::Update(double dt) {
    if (finished_) return;
    double remaining = std::max(0.0, dt * speed_);
    std::uint64_t generation = generation_;
    while (true) {
        if (index_ >= keys_.size()) {
            if (!EndPass()) return;
            continue;
        }
        const Key& key = keys_[backward_ ? keys_.size() - 1 - index_ : index_];
        if (key.kind == Key::Kind::Call) {
            ++index_;
            // Calls run on the way forward only: a ping-pong's return half passes them by.
            if (backward_ || !key.call) continue;
            std::function<void()> call = key.call;
            RunCall(call, GetObject());
            if (Interrupted(generation)) return;
            continue;
        }
        double need = key.length - time_in_key_;
        if (remaining < need) {
            time_in_key_ += remaining;
            ApplyPartial(key, time_in_key_);
            return;
        }
        // The key is crossed: its end values exactly, and the leftover goes on to the next.
        remaining -= need;
        time_in_key_ = 0;
        ++index_;
        if (key.count > 0) Apply(backward_ ? key.from : key.values);
    }
}

bool Timeline::EndPass() {
    if (ping_pong_ || cyclic_) {
        if (ping_pong_) backward_ = !backward_;
        index_ = 0;
        // A pass that takes no time runs once a frame.
        return duration_ > 0;
    }
    finished_ = true;
    Component::SetEnabled(false);
    Object* object = GetObject();
    if (remove_on_finish_) Remove();
    if (detach_on_finish_ && object) object->Detach();
    return false;
}

bool Timeline::Interrupted(std::uint64_t generation) const {
    if (generation != generation_ || finished_ || IsRemoved() || !IsEnabled()) return true;
    const Object* object = GetObject();
    return !object || !object->IsActive();
}

}  // namespace zun
