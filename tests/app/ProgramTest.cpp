// Runs the real program, as a player would, in a window of the offscreen video driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program beside this test program, started with its standard output and error in files.
class Program {
public:
    Program(const std::vector<std::string>& arguments, const fs::path& output, const char* video_driver = "offscreen")
        : output_(output) {
        fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "tessaron";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("SDL_VIDEODRIVER", video_driver, 1);
            FILE* out = std::freopen(output.c_str(), "w", stderr);
            if (!out || !std::freopen((output.string() + ".out").c_str(), "w", stdout)) ::_exit(127);
            std::vector<char*> argv = {const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            // The engine's test scene, by name now that the game starts by itself.
            for (const char* argument : {"-e", "Scene"}) argv.push_back(const_cast<char*>(argument));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    // Waits for the program to end; its exit status, or -1 if it was killed.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits until its standard error holds `text`; false after `seconds` or if it ends first.
    bool WaitForOutput(const std::string& text, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (Errors().find(text) != std::string::npos) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return Errors().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Terminate() { ::kill(pid_, SIGTERM); }
    std::string Errors() const { return ReadFile(output_); }
    std::string Output() const { return ReadFile(output_.string() + ".out"); }

private:
    fs::path output_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaron-program-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(ProgramTest, ASecondProcessOnOneProfileIsRefused) {
    std::string profile = (folder_ / "profile").string();
    Program first({"--profile", profile}, folder_ / "first.txt");
    ASSERT_TRUE(first.WaitForOutput("Test scene started", 30)) << first.Errors();

    Program second({"--profile", profile}, folder_ / "second.txt");
    EXPECT_EQ(second.Wait(), 1);
    std::string refused = second.Errors();
    EXPECT_NE(refused.find("tessaron: "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("Test scene started"), std::string::npos) << refused;

    // The first goes on, and ends cleanly when its window is closed (the terminal's signal closes it too).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(first.Errors().find("error:"), std::string::npos) << first.Errors();
    first.Terminate();
    EXPECT_EQ(first.Wait(), 0) << first.Errors();

    // Then the profile is free again.
    Program third({"--profile", profile}, folder_ / "third.txt");
    EXPECT_TRUE(third.WaitForOutput("Test scene started", 30)) << third.Errors();
    third.Terminate();
    EXPECT_EQ(third.Wait(), 0) << third.Errors();
}

TEST_F(ProgramTest, NoDisplayIsOneClearLineAndAFailure) {
    Program program({"--profile", (folder_ / "profile").string()}, folder_ / "out.txt", "no-such-driver");
    EXPECT_EQ(program.Wait(), 1);
    std::string errors = program.Errors();
    ASSERT_FALSE(errors.empty());
    std::string last_line = errors.substr(errors.rfind('\n', errors.size() - 2) + 1);
    EXPECT_TRUE(last_line.starts_with("tessaron: ")) << errors;
    EXPECT_EQ(errors.find("Test scene started"), std::string::npos) << errors;
}

TEST_F(ProgramTest, HelpAndWrongFlags) {
    Program help({"--help"}, folder_ / "help.txt");
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.Output().find("--profile DIR"), std::string::npos) << help.Output();

    Program wrong({"--server", "host:0"}, folder_ / "wrong.txt");
    EXPECT_EQ(wrong.Wait(), 2);
    EXPECT_NE(wrong.Errors().find("--server needs HOST[:PORT]"), std::string::npos) << wrong.Errors();
}

}  // namespace
}  // namespace app
