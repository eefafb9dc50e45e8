// The asset trim tool on pictures and model files in a temporary data folder, with the real image converter.
#include "app/host/trim/TrimTool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/Host.h"
#include "game/shell/StartUp.h"
#include "zun/Fixture.h"
#include "zun/data/Model.h"
#include "zun/render/Png.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel as one number, red in the top byte and alpha in the lowest. A place outside the
    // picture reads as 0, the same as a transparent pixel of Block, so a large picture can be
    // compared with its trimmed copy without handling the edges apart.
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        // Red is widened to unsigned before its shift: a byte is otherwise promoted to a signed
        // int, and values from 128 up would reach the sign bit.
        return static_cast<std::uint32_t>(rgba[i]) << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3];
    }
};

// A transparent picture with an opaque block whose colour changes with the place, so that a shift shows.
Picture Block(int width, int height, int left, int top, int block_width, int block_height) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int y = top; y < top + block_height; ++y) {
        for (int x = left; x < left + block_width; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            // Red tells the column and green the row. In the blocks used here neither product
            // passes 255, the largest being 59 * 3 = 177 and 43 * 5 = 215, so no two columns or
            // rows look alike.
            picture.rgba[i] = static_cast<std::uint8_t>(x * 3);
            picture.rgba[i + 1] = static_cast<std::uint8_t>(y * 5);
            picture.rgba[i + 2] = 200;
            picture.rgba[i + 3] = 255;
        }
    }
    return picture;
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TrimToolTest : public zun::testing::EngineTest {
protected:
    // The tool reaches the data folder by a path with a blank in it, as a developer's checkout may have.
    void SetUp() override { fs::create_directory_symlink(data_.GetPath(), Folder()); }
    // This folder is a link to data_, so files written by WriteModel are found through File as
    // well, and a tool that fails to quote the blank in its path fails the tests.
    std::string Folder() const { return (fs::path(outside_.GetPath()) / "My Art").string(); }
    std::string File(const std::string& relative) const { return (fs::path(Folder()) / relative).string(); }

    void WritePicture(const std::string& relative, const Picture& picture) {
        fs::create_directories(fs::path(File(relative)).parent_path());
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the picture.
        ASSERT_TRUE(zun::WritePng(File(relative), picture.width, picture.height, picture.rgba));
    }
    Picture ReadPicture(const std::string& relative) {
        Picture picture;
        picture.rgba = zun::DecodePng(File(relative), picture.width, picture.height);
        return picture;
    }
    // The attribute is put in as it stands, name and quotes included, and may be empty for a model
    // without an anchor. The name, the comment and the line breaks are there to show whether a
    // rewrite of the anchor disturbs the rest of the file.
    void WriteSpriteModel(const std::string& path, const std::string& anchor_attribute) {
        WriteModel(path, "<Object Name=\"Keep\" " + anchor_attribute +
                             ">\n    <!-- kept -->\n    <Sprite Path=\"Some/Picture\"/>\n</Object>\n");
    }
    // Where the model now puts its picture: the anchor's x and y.
    zun::Vector AnchorOf(const std::string& path) {
        App();
        // A model without the attribute counts as anchored at (0, 0).
        std::string text = App().GetModelManager().GetModel(path)->GetData()->Get("Anchor", "0 0");
        zun::Vector anchor;
        std::istringstream(text) >> anchor.x >> anchor.y;
        return anchor;
    }
    // A converter that reads pictures as the real one does and fails whenever it is to write one.
    std::string FailingWriter() {
        std::string script = File("failing-convert");
        // The loop leaves the last argument in `last`. When that is info:- the call only measures,
        // and the real converter takes over; a call with another target exits with 1. So the tool
        // gets a valid crop box and fails only at writing. The stream is a temporary, closed at
        // the end of the statement, since Linux refuses to run a file that is still open for
        // writing.
        std::ofstream(script) << "#!/bin/sh\nfor last; do :; done\n"
                                 "if [ \"$last\" = info:- ]; then exec convert \"$@\"; fi\nexit 1\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    TrimTool Tool(std::string converter = "convert") {
        App();
        return TrimTool({.data_folder = Folder(), .converter = std::move(converter)});
    }

    zun::testing::TemporaryFolder outside_;
};

// The box lists the kept size, the full canvas and the offset of the kept part: "50x40
// 100x80+10+4" gives 50, 40, 100, 80, 10, 4. Without an offset the kept part starts at (0, 0).
TEST(TrimInfo, ReadsTheGeometryAfterTheKnownPath) {
    struct Case {
        std::string output;
        std::optional<TrimBox> box;
    };
    // The blank in the path is deliberate: the fields cannot be found by counting words, only by
    // skipping the whole known path. Output that does not start with it gives no box.
    const std::string path = "/data/My Art/Units/Tank/_.png";
    std::vector<Case> cases = {
        {path + " PNG 50x40 100x80+10+4 8-bit sRGB 1.2KB 0.000u 0:00.000\n", TrimBox{50, 40, 100, 80, 10, 4}},
        {path + " PNG 100x80 100x80 8-bit sRGB 1KB\n", TrimBox{100, 80, 100, 80, 0, 0}},
        // A wholly transparent picture: nothing to keep.
        {path + " PNG 1x1 100x80-1-1 8-bit sRGB\n", std::nullopt},
        {"/data/My PNG 50x40 100x80+10+4\n", std::nullopt},
        {path + " PNG 50x40\n", std::nullopt},
        {path + " PNG 50xA 100x80+1+1\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTrimInfo(c.output, path), c.box) << c.output;
}

TEST_F(TrimToolTest, TrimmedSpriteDrawsWhereItDidAndItsModelKeepsTheRest) {
    Picture before = Block(100, 80, 10, 4, 50, 40);
    WritePicture("Art/Tank/_.png", before);
    WriteSpriteModel("Art/Tank", "Anchor=\"30 20\"");
    WritePicture("Art/Bare/_.png", before);
    WriteSpriteModel("Art/Bare", "");
    // Read before the tool runs, because the trim rewrites the model's anchor.
    zun::Vector anchor_before = AnchorOf("Art/Tank");

    TrimTool tool = Tool();
    EXPECT_EQ(tool.TrimAndSave("Art/Tank"), TrimTool::Outcome::Trimmed);
    EXPECT_EQ(tool.TrimAndSave("Art/Bare"), TrimTool::Outcome::Trimmed);

    Picture after = ReadPicture("Art/Tank/_.png");
    ASSERT_EQ(after.width, 50);
    ASSERT_EQ(after.height, 40);
    // The crop offset (10, 4) is taken from the anchor: (30, 20) becomes (20, 16).
    EXPECT_EQ(AnchorOf("Art/Tank"), (zun::Vector{20, 16}));
    // A picture pixel p is drawn at p - anchor: every pixel of the old picture stands where it stood.
    zun::Vector shift = anchor_before - AnchorOf("Art/Tank");
    // The loop covers the old picture with its margins. With the shift (10, 4), old pixel (10, 4)
    // is compared with new pixel (0, 0), while old (9, 4) maps to (-1, 0), which lies outside and
    // reads as transparent.
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            ASSERT_EQ(after.At(x - static_cast<int>(shift.x), y - static_cast<int>(shift.y)), before.At(x, y))
                << x << "," << y;
    std::string model_file = ReadText(File("Art/Tank.xml"));
    // Only the anchor changed in the file as written.
    EXPECT_EQ(
        model_file,
        "<Object Name=\"Keep\" Anchor=\"20 16\">\n    <!-- kept -->\n    <Sprite Path=\"Some/Picture\"/>\n</Object>\n");
    // A model with no anchor starts from (0, 0) and gains an attribute with the negated offset.
    EXPECT_NE(ReadText(File("Art/Bare.xml")).find("Anchor=\"-10 -4\""), std::string::npos);
    EXPECT_FALSE(fs::exists(File("Art/Tank/_.trimming.png")));
}

TEST_F(TrimToolTest, WhatHasNothingToTrimOrIsExemptStaysAsItIs) {
    WritePicture("Art/Full/_.png", Block(20, 10, 0, 0, 20, 10));
    WriteSpriteModel("Art/Full", "Anchor=\"3 4\"");
    // These pictures have a wide transparent margin that a trim would remove, so only their names
    // can be the reason for skipping them.
    for (const char* path : {"Art/StealthCloak", "Art/BigPowerShield"}) {
        WritePicture(std::string(path) + "/_.png", Block(30, 30, 5, 5, 10, 10));
        WriteSpriteModel(path, "");
    }
    // Whole files are compared, not decoded pixels, so that even writing the same picture anew
    // would show.
    std::string full_model = ReadText(File("Art/Full.xml")), full_picture = ReadText(File("Art/Full/_.png"));
    std::string cloak_picture = ReadText(File("Art/StealthCloak/_.png"));

    TrimTool::Counts counts = Tool().TrimFolder("Art");

    EXPECT_EQ(counts.unchanged, 1);
    EXPECT_EQ(counts.skipped, 2);
    EXPECT_EQ(counts.trimmed + counts.failed, 0);
    EXPECT_EQ(ReadText(File("Art/Full.xml")), full_model);
    EXPECT_EQ(ReadText(File("Art/Full/_.png")), full_picture);
    EXPECT_EQ(ReadText(File("Art/StealthCloak/_.png")), cloak_picture);
}

TEST_F(TrimToolTest, FailedTrimChangesNeitherPictureNorModel) {
    WritePicture("Art/Tank/_.png", Block(100, 80, 10, 4, 50, 40));
    WriteSpriteModel("Art/Tank", "Anchor=\"30 20\"");
    WriteSpriteModel("Art/NoPicture", "");
    std::string model = ReadText(File("Art/Tank.xml")), picture = ReadText(File("Art/Tank/_.png"));

    // Three points of failure: the converter measures but cannot write, it cannot be started at
    // all, or the picture is not there.
    EXPECT_EQ(Tool(FailingWriter()).TrimAndSave("Art/Tank"), TrimTool::Outcome::Failed);
    EXPECT_EQ(Tool("no-such-converter").TrimAndSave("Art/Tank"), TrimTool::Outcome::Failed);
    EXPECT_EQ(Tool().TrimAndSave("Art/NoPicture"), TrimTool::Outcome::Failed);

    EXPECT_EQ(ReadText(File("Art/Tank.xml")), model);
    EXPECT_EQ(ReadText(File("Art/Tank/_.png")), picture);
    EXPECT_EQ(AnchorOf("Art/Tank"), (zun::Vector{30, 20}));
    // The working file beside the picture must be gone after a failure as well as after a success.
    EXPECT_FALSE(fs::exists(File("Art/Tank/_.trimming.png")));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 3u);
    // The picture sought is `_.png` in the folder named after the model, not the Path of its
    // Sprite.
    EXPECT_EQ(errors[2], "Texture: Art/NoPicture/_.png not found !");
}

TEST_F(TrimToolTest, AnimationFramesShareOneCropBox) {
    // This frame covers x 10 to 30 and y 20 to 30, the next x 20 to 50 and y 12 to 42. Cropping
    // each to its own box would make them jump against each other, so both are cut to the union,
    // 40 x 30.
    WritePicture("Art/Blast/0.png", Block(64, 64, 10, 20, 20, 10));
    WritePicture("Art/Blast/1.png", Block(64, 64, 20, 12, 30, 30));
    WriteModel("Art/Blast",
               "<Object><TextureAnimation><Frames><Item Texture=\"./0\"/><Item Texture=\"./1\"/>"
               "</Frames></TextureAnimation></Object>");
    std::string model = ReadText(File("Art/Blast.xml"));
    Picture first = ReadPicture("Art/Blast/0.png"), second = ReadPicture("Art/Blast/1.png");

    EXPECT_EQ(Tool().TrimAndSave("Art/Blast"), TrimTool::Outcome::Trimmed);

    // The box runs from (10, 12) to (50, 42) over both frames.
    for (const auto& [file, before] : {std::pair{"Art/Blast/0.png", first}, std::pair{"Art/Blast/1.png", second}}) {
        // Both frames lose the same (10, 12) at the top left, so new pixel (x, y) is old pixel (x
        // + 10, y + 12) in either.
        Picture after = ReadPicture(file);
        ASSERT_EQ(after.width, 40) << file;
        ASSERT_EQ(after.height, 30) << file;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(after.At(x, y), before.At(x + 10, y + 12)) << file;
    }
    EXPECT_EQ(ReadText(File("Art/Blast.xml")), model);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The program's own path: "-trim FOLDER" among the game's arguments trims that folder of the data beside the
// program in place of the game, and ends the program.
TEST(TrimFromTheHost, ReadsTheFolderAsTheGameStartDoes) {
    // The host quits after a trim run, so it must find a folder exactly when the game's start runs the tool.
    const std::vector<std::vector<std::string>> cases = {
        {"-trim", "A", "-trim", "B"}, {"-trim", "A", "-trim"}, {"-e", "Dev"}, {"-trim"}, {"-e", "Dev", "-trim", "C"}};
    // The lists cover a repeated flag, a flag whose folder is missing, no flag at all, and a flag
    // after other arguments.
    for (const std::vector<std::string>& arguments : cases) {
        zun::testing::LogCatcher log;
        EXPECT_EQ(FindTrimFolder(arguments), game::ParseStartArguments(arguments).trim_folder) << arguments.size();
        // Errors logged while parsing are dropped: only the agreement on the folder counts here.
        log.TakeErrors();
    }
}

TEST(TrimFromTheHost, TrimsTheFolderAndQuits) {
    zun::testing::LogCatcher log;
    zun::testing::TemporaryFolder program;
    // The assets are the real ones by link, while the data folder is the test's own, so the trim
    // cannot touch the project's pictures.
    fs::create_directory_symlink(fs::path(Host::ProgramFolder()) / "assets", fs::path(program.GetPath()) / "assets");
    program.Write("data/Art/Tank.xml", "<Object Anchor=\"30 20\"><Sprite Path=\"Some/Picture\"/></Object>\n");
    Picture picture = Block(100, 80, 10, 4, 50, 40);
    fs::create_directories(program.GetPath() + "/data/Art/Tank");
    ASSERT_TRUE(zun::WritePng(program.GetPath() + "/data/Art/Tank/_.png", picture.width, picture.height, picture.rgba));

    // A server that is never asked: the tool sends nothing.
    Host host({.options = {.profile_folder = program.GetPath() + "/profile",
                           .server = ServerAddress{"127.0.0.1", 9},
                           .debug = true,
                           .game_arguments = {"-trim", "Art"}},
               .program_folder = program.GetPath(),
               .window = false,
               .audio = false,
               .seed = 3});
    // The trim is finished when Open returns: no frame is run before the checks below.
    ASSERT_TRUE(host.Open()) << host.GetError();
    EXPECT_TRUE(host.GetApplication().IsQuitRequested());
    int width = 0, height = 0;
    // Only the size is wanted here; the decoded pixels are dropped.
    zun::DecodePng(program.GetPath() + "/data/Art/Tank/_.png", width, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 40);
    EXPECT_NE(ReadText(program.GetPath() + "/data/Art/Tank.xml").find("Anchor=\"20 16\""), std::string::npos);
    // Closed before the log is read, so that errors during shutdown count too.
    host.Close();
    EXPECT_EQ(log.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app
