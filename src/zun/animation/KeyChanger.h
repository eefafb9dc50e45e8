// A key changer ("Zun::Components::KeyChanger"): keys at times from the start set the object's position, scale, angle
// and alpha; each channel interpolates linearly between its own keys, never wraps, and holds its first and last rows.
// Relative mode adds the values to those the object had at the start. Made as a component (or from a model) it plays
// once; CreateKeyChanger makes one that repeats, with a settable period. Of two writers of one value, the later added
// wins.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "zun/math/Vector.h"
#include "zun/scene/Component.h"

namespace zun {

struct ChangerKey {
    double time = 0;
    std::optional<Vector> position;
    std::optional<Vector> scale;
    std::optional<double> angle;  // radians
    std::optional<double> alpha;
};

class KeyChanger : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::KeyChanger";

    explicit KeyChanger(bool cyclic = false);
    std::string_view GetTypeName() const override { return kTypeName; }

    // Adds a row to each channel that the key has. Before play has begun the rows at time 0 show at once.
    void SetKey(const ChangerKey& key);
    void SetKeys(std::vector<ChangerKey> keys);
    void SetCyclicMode(bool cyclic);
    bool IsCyclic() const { return cyclic_; }
    // The length of one pass when cyclic; by default the last key's time.
    void SetPeriod(double seconds);
    void SetRelative(bool relative);
    void SetRemoveOnFinish(bool remove);
    void SetSpeed(double factor);
    // Restarts from time 0.
    void Restart();
    double GetTime() const { return time_; }
    bool IsFinished() const { return finished_; }

    // Finish handlers: Set replaces all, Add appends.
    void SetOnFinish(std::function<void()> handler);
    void AddOnFinish(std::function<void()> handler);

    static std::shared_ptr<KeyChanger> FromData(Object& object, const DataStorage& data);

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;
    void OnAdded() override;

private:
    template <class Value>
    struct Row {
        double time = 0;
        Value value{};
    };
    template <class Value>
    using Channel = std::vector<Row<Value>>;

    // Sets the object's values for the time into the pass.
    void Apply(double time);
    double GetEndTime() const;
    double GetPassLength() const;
    void Finish();

    Channel<Vector> position_;
    Channel<Vector> scale_;
    Channel<double> angle_;
    Channel<double> alpha_;
    bool cyclic_;
    bool relative_ = false;
    bool remove_on_finish_ = false;
    bool finished_ = false;
    std::optional<double> period_;
    double time_ = 0;
    double speed_ = 1;
    // The object's values when the changer was added; relative mode adds to them.
    struct Start {
        Vector position, scale{1, 1};
        double angle = 0, alpha = 1;
    } start_;
    std::vector<std::function<void()>> on_finish_;
};

// A repeating key changer on `object`, under `name`.
std::shared_ptr<KeyChanger> CreateKeyChanger(Object& object, std::string name = "");
// `count` points (2 or more) evenly spaced in the parameter along the cubic Bézier curve from the first control point
// to the last, drawn towards the two inner ones: the positions of a key path.
std::vector<Vector> CreateSpline(const std::array<Vector, 4>& control_points, int count);

// Attaches a filled changer to `target`, unnamed; it plays from this moment.
void AddKeyChanger(Object& target, std::shared_ptr<KeyChanger> changer);

}  // namespace zun
