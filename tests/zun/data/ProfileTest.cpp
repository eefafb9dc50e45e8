/*
 * Checks how a Profile keeps the player's record and saved models in a folder, and what it
 * recovers after damage. Most of the tests open a profile, change it, close it by ending a scope,
 * and open it again to see what survived. Closing matters twice: it writes what is still pending
 * and gives up the hold on the folder, without which the next open would fail. Damage is made by
 * writing to the files directly while no profile is open.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zun/core/Format.h"
#include "zun/data/Profile.h"

namespace zun {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        // The counter separates the tests of one process, the process id separates processes. The
        // folder is cleared in case an earlier process with the same id left one behind, and is
        // not created: Open has to manage without it.
        folder_ = fs::temp_directory_path() / fmt::format("zun-profile-{}-{}", ::getpid(), counter_++);
        fs::remove_all(folder_);
    }
    // Locals of a test are destroyed before its fixture, so a profile still open there has done
    // its last write by now.
    ~ProfileTest() override { fs::remove_all(folder_); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // open the result is null. The warnings are replaced, not added to, so one vector can serve
    // several opens.
    std::unique_ptr<Profile> OpenOrFail(std::vector<std::string>* warnings = nullptr) {
        Profile::OpenResult opened = Profile::Open(folder_.string());
        EXPECT_TRUE(opened.profile) << opened.error;
        if (warnings) *warnings = opened.warnings;
        return std::move(opened.profile);
    }
    std::string Read(const fs::path& file) {
        // A missing file reads as an empty string, the same as an empty one.
        std::ifstream in(folder_ / file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        // Folders are skipped, so an emptied one does not show. The names are sorted because
        // directory order is unspecified.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder_).generic_string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    static inline int counter_ = 0;
};

TEST_F(ProfileTest, ChangesAreWrittenWholeAndReadAtTheNextStart) {
    {
        auto profile = OpenOrFail();
        // Many quick changes to one value: only the last, 100, has to be there at the next start.
        for (int i = 0; i <= 100; ++i) profile->SetString("Volume", FormatNumber(i));
        profile->SetName("Main");
        profile->SaveModel("Bases/Home", "<Object Level=\"3\"/>");
        profile->Flush();
        // The exact list also shows that no temporary file is left after a flush.
        EXPECT_EQ(Files(),
                  (std::vector<std::string>{".lock", "Models/Bases/Home.xml", "Profile.xml", "Profile.xml.good"}));
        // Not flushed on purpose, so only closing can bring it to disk.
        profile->SetString("UserID", "u-1");
    }  // closing writes what is pending
    // A write cut short by a crash leaves a temporary file beside the whole one; it is dropped.
    std::ofstream(folder_ / "Profile.xml.writing") << "<Prof";
    auto profile = OpenOrFail();
    EXPECT_EQ(profile->GetString("Volume"), "100");
    EXPECT_EQ(profile->GetString("Name"), "Main");
    EXPECT_EQ(profile->GetString("UserID"), "u-1");
    EXPECT_EQ(profile->LoadModel("Bases/Home"), "<Object Level=\"3\"/>");
    EXPECT_EQ(profile->LoadModel("Bases/Other"), std::nullopt);
    EXPECT_EQ(Files(), (std::vector<std::string>{".lock", "Models/Bases/Home.xml", "Profile.xml", "Profile.xml.good"}));

    // Seen from Models, this path would land at outside.xml in the profile folder itself, which is
    // where the check below looks.
    profile->SaveModel("../outside", "<Object/>");
    profile->Flush();
    EXPECT_FALSE(fs::exists(folder_ / "outside.xml"));
}

TEST_F(ProfileTest, ResetProgressDropsTheSavedModelsAndKeepsTheRecord) {
    {
        auto profile = OpenOrFail();
        profile->SetString("UserID", "u-1");
        profile->SaveModel("Bases/Home", "<Object Level=\"3\"/>");
        profile->SaveModel("Quest/Quest", "<Object/>");
        profile->Flush();
        // A save still waiting for the writer goes too; a save after the reset stays.
        profile->SaveModel("Bases/Home", "<Object Level=\"4\"/>");
        profile->ResetProgress();
        // The reset shows at once, before the profile is closed.
        EXPECT_EQ(profile->LoadModel("Bases/Home"), std::nullopt);
        profile->SaveModel("Tutorial/Progress", "<Object Step=\"1\"/>");
    }
    auto profile = OpenOrFail();
    EXPECT_EQ(profile->GetString("UserID"), "u-1");
    EXPECT_EQ(profile->LoadModel("Bases/Home"), std::nullopt);
    EXPECT_EQ(profile->LoadModel("Quest/Quest"), std::nullopt);
    EXPECT_EQ(profile->LoadModel("Tutorial/Progress"), "<Object Step=\"1\"/>");
    EXPECT_EQ(Files(),
              (std::vector<std::string>{".lock", "Models/Tutorial/Progress.xml", "Profile.xml", "Profile.xml.good"}));
}

TEST_F(ProfileTest, OnlyOneHolderAtATime) {
    auto profile = OpenOrFail();
    // Tried within one process as well as from a child, since some file locks, such as fcntl
    // record locks, belong to the process and would let a second open here through.
    Profile::OpenResult second = Profile::Open(folder_.string());
    EXPECT_FALSE(second.profile);
    EXPECT_NE(second.error.find("in use"), std::string::npos) << second.error;

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors in the child. A normal return would run the fixture's copy there and
    // remove the folder that the parent still uses. Exit status 1 means that the child got the
    // profile.
    if (child == 0) _exit(Profile::Open(folder_.string()).profile ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal must not count as refused, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took a held profile";

    profile.reset();
    EXPECT_TRUE(Profile::Open(folder_.string()).profile);
}

TEST_F(ProfileTest, DamagedFilesAreSetAsideNeverOverwritten) {
    fs::create_directories(folder_ / "Models/Bases");
    std::ofstream(folder_ / "Profile.xml") << "<Profile Volume=\"1\"";
    // Takes the first free name, so the newly damaged record has to go to "damaged-2" and leave
    // this one alone.
    std::ofstream(folder_ / "Profile.xml.damaged-1") << "older damage";
    std::ofstream(folder_ / "Models/Bases/Home.xml") << "";
    std::vector<std::string> warnings;
    auto profile = OpenOrFail(&warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Profile.xml.damaged-2"), std::string::npos) << warnings[0];
    // There is no good copy in this folder, so the record starts empty and the given default comes
    // back.
    EXPECT_EQ(profile->GetString("Volume", "none"), "none");
    EXPECT_EQ(profile->LoadModel("Bases/Home"), std::nullopt);

    profile->SetString("Volume", "0.5");
    profile->Flush();
    EXPECT_EQ(Read("Profile.xml.damaged-1"), "older damage");
    EXPECT_EQ(Read("Profile.xml.damaged-2"), "<Profile Volume=\"1\"");
    EXPECT_TRUE(fs::exists(folder_ / "Models/Bases/Home.xml.damaged-1"));
    EXPECT_NE(Read("Profile.xml").find("Volume=\"0.5\""), std::string::npos);
}

// Every kind of damage to the record brings the player back from the last good copy, and the damaged file is kept.
TEST_F(ProfileTest, ADamagedRecordComesBackFromItsLastGoodCopy) {
    struct Damage {
        const char* kind;
        std::optional<std::string> text;  // nothing: the file is gone
    };
    // The binary case passes its length because a plain literal would end at its leading zero
    // byte. "Another root" is well-formed and carries a different user id, so taking it for a
    // record would show up as "u-2".
    const Damage damages[] = {
        {"cut short", "<Profile UserID=\"u-1\" Vers"},
        {"empty", ""},
        {"not text", std::string("\x00\x13\xff\xfe<<", 7)},
        {"another root", "<Model UserID=\"u-2\" Version=\"1.0\"/>"},
        {"malformed UTF-8 in the user id", "<Profile UserID=\"u-\xc3\x28\" Version=\"1.0\"/>"},
        {"a control character", "<Profile UserID=\"u-&#x1;\" Version=\"1.0\"/>"},
        {"removed", std::nullopt},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.kind);
        // Each round starts from nothing, so no good copy is inherited and the file set aside is
        // "damaged-1" every time.
        fs::remove_all(folder_);
        {
            auto profile = OpenOrFail();
            profile->SetString("Version", "1.0");
            profile->SetString("UserID", "u-1");
        }
        if (damage.text) {
            std::ofstream(folder_ / "Profile.xml", std::ios::binary | std::ios::trunc) << *damage.text;
        } else {
            fs::remove(folder_ / "Profile.xml");
        }
        std::vector<std::string> warnings;
        {
            auto profile = OpenOrFail(&warnings);
            EXPECT_EQ(profile->GetString("UserID"), "u-1");
            EXPECT_EQ(profile->GetString("Version"), "1.0");
        }
        ASSERT_FALSE(warnings.empty());
        // The restoring is reported last; a warning about the damaged file may come before it.
        EXPECT_NE(warnings.back().find("restored from its last good copy"), std::string::npos) << warnings.back();
        if (damage.text) {
            EXPECT_EQ(Read("Profile.xml.damaged-1"), *damage.text);
        }
        // The record is whole again and reads back without the copy.
        fs::remove(folder_ / "Profile.xml.good");
        auto profile = OpenOrFail(&warnings);
        EXPECT_EQ(profile->GetString("UserID"), "u-1");
        EXPECT_TRUE(warnings.empty());
    }
}

// A value that the record cannot hold never reaches the good copy, so the next start comes back on the last one.
TEST_F(ProfileTest, ARecordThatCannotBeReadBackLeavesTheGoodCopyAsItWas) {
    {
        auto profile = OpenOrFail();
        profile->SetString("UserID", "u-1");
        // Brings "u-1" into the good copy first. Without this flush, closing would write only the
        // later value. The byte 0xFF never occurs in UTF-8, so a record holding it cannot be read
        // back.
        profile->Flush();
        profile->SetString("UserID", "u-\xff");
    }
    auto profile = OpenOrFail();
    EXPECT_EQ(profile->GetString("UserID"), "u-1");
}

TEST_F(ProfileTest, ASavedModelOfAnotherRootIsDamage) {
    fs::create_directories(folder_ / "Models/Bases");
    std::ofstream(folder_ / "Models/Bases/BaseTemplate.xml") << "<Base><Units/></Base>";
    std::ofstream(folder_ / "Models/Bases/Home.xml") << "<Object Level=\"3\"/>";
    std::vector<std::string> warnings;
    auto profile = OpenOrFail(&warnings);
    // Only the file with the <Base> root is reported, although it is well-formed XML. Home.xml
    // beside it loads, and a folder that has neither a record nor a good copy gives no warning for
    // that.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("BaseTemplate.xml.damaged-1"), std::string::npos) << warnings[0];
    EXPECT_EQ(profile->LoadModel("Bases/BaseTemplate"), std::nullopt);
    EXPECT_EQ(profile->LoadModel("Bases/Home"), "<Object Level=\"3\"/>");
}

}  // namespace
}  // namespace zun
