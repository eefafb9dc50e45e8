#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/Bind.h"
#include "zun/Fixture.h"
#include "zun/core/Debug.h"

namespace toolbox {
namespace {

using zun::testing::LogCatcher;

struct Owner {
    std::vector<std::string> calls;
    int Add(int a, int b) {
        calls.push_back("Add");
        return a + b;
    }
};

TEST(BindTest, StoredValuesComeFirstThenTheCallsOwn) {
    std::vector<int> seen;
    auto record = [&](int a, int b, int c, int d) {
        seen = {a, b, c, d};
        return a * 1000 + b * 100 + c * 10 + d;
    };
    EXPECT_EQ(toolbox::bind(record, 1, 2)(3, 4), std::optional<int>(1234));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // A function alone gets exactly the call's arguments.
    EXPECT_EQ(toolbox::bind(record)(5, 6, 7, 8), std::optional<int>(5678));

    auto owner = std::make_shared<Owner>();
    EXPECT_EQ(toolbox::bind(&Owner::Add, owner.get(), 2)(3), std::optional<int>(5));
    // A callable that returns nothing reports whether it ran to its end, and fits a std::function<void>.
    bool ran = false;
    std::function<void(int)> callback = toolbox::bind([&](int, int) { ran = true; }, 1);
    callback(2);
    EXPECT_TRUE(ran);
}

TEST(BindTest, AFailureIsLoggedAsItsMessageAndTheCallerGoesOn) {
    LogCatcher log;
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(true);
    auto throws = toolbox::bind([](int) -> int { throw std::runtime_error("the loader broke"); });
    EXPECT_EQ(throws(1), std::nullopt);
    auto asserts = toolbox::bind([] { zun::Assert(false, "not ready"); });
    EXPECT_FALSE(asserts());
    zun::SetDebugMode(debug);
    std::vector<std::string> errors = log.TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "the loader broke");
    EXPECT_EQ(errors[1].rfind("not ready", 0), 0u) << errors[1];
}

TEST(BindTest, ABindingWithoutItsObjectOrAValueFailsAtOnceInTheDebugModeOnly) {
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(true);
    auto owner = std::make_shared<Owner>();
    EXPECT_THROW(toolbox::bind(&Owner::Add, static_cast<Owner*>(nullptr), 2), zun::AssertionError);
    EXPECT_THROW(toolbox::bind(std::function<void(int)>{}, 1), zun::AssertionError);
    EXPECT_THROW(toolbox::bind([](const std::shared_ptr<Owner>&) {}, std::shared_ptr<Owner>{}), zun::AssertionError);
    EXPECT_THROW(toolbox::bind_weak(&Owner::Add, std::weak_ptr<Owner>{}, 1), zun::AssertionError);
    // Plain values are always present, zero and empty texts included.
    EXPECT_NO_THROW(toolbox::bind([](int, const std::string&) {}, 0, std::string{}));
    EXPECT_NO_THROW(toolbox::bind(&Owner::Add, owner.get(), 0));
    zun::SetDebugMode(false);
    LogCatcher log;
    EXPECT_NO_THROW(toolbox::bind(&Owner::Add, static_cast<Owner*>(nullptr), 2));
    zun::SetDebugMode(debug);
}

TEST(BindTest, AWeakBindingDoesNothingOnceItsOwnerIsGoneAndHoldsItDuringACall) {
    LogCatcher log;
    auto owner = std::make_shared<Owner>();
    auto add = toolbox::bind_weak(&Owner::Add, owner, 10);
    EXPECT_EQ(add(5), std::optional<int>(15));

    // The callback drops the owner's last outside reference while it runs; the owner lives to the call's end.
    std::shared_ptr<Owner> holder = std::make_shared<Owner>();
    std::weak_ptr<Owner> watch = holder;
    auto drop = toolbox::bind_weak(
        [&holder](Owner& self) {
            holder.reset();
            self.calls.push_back("still here");
            return self.calls.size();
        },
        holder);
    EXPECT_EQ(drop(), std::optional<std::size_t>(1));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(drop(), std::nullopt);

    owner.reset();
    EXPECT_EQ(add(5), std::nullopt);
    EXPECT_TRUE(log.TakeErrors().empty());
}

}  // namespace
}  // namespace toolbox
