/*
 * Finds the visible part of a model's pictures with an external converter and cuts the pictures
 * down to it. TrimFolder feeds each listed model to TrimAndSave, which picks the sprite or the
 * animation path from the model's components. Both paths measure with ReadTrimBox, stop early when
 * there is nothing to cut, and have ConvertBeside write the result next to the picture before
 * PutInPlace renames it over the original. The sprite path also subtracts the cut from the model's
 * anchor, in the file and in the loaded data.
 */
#include "app/host/trim/TrimTool.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "app/host/trim/ExternalProgram.h"
#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/math/Vector.h"
#include "zun/scene/Application.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSprite = "Zun::Components::Sprite";
constexpr const char* kTextureAnimation = "Zun::Components::TextureAnimation";
constexpr const char* kSpriteFile = "_.png";
// Models of effects whose transparent border is part of the look.
constexpr std::string_view kUntouched[] = {"Stealth", "PowerShield"};

// The whole text must be the number: "80" gives 80, while "80a", an empty text or a value too
// large for an int gives nothing. A leading minus is read, a leading plus is refused.
std::optional<int> ReadWhole(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH" into its two numbers.
bool ReadSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    std::optional<int> w = ReadWhole(text.substr(0, x));
    std::optional<int> h = ReadWhole(text.substr(x + 1));
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

// "WxH+X+Y"; the offsets may be negative ("-1-1" for a wholly transparent picture) or absent.
bool ReadGeometry(std::string_view text, TrimBox& box) {
    // For "100x100+10+4" the first sign is at position 7: "100x100" becomes the page size and
    // "+10+4" the offsets. With no sign, substr takes the whole text and the offsets keep the
    // box's zeros.
    std::size_t sign = text.find_first_of("+-");
    if (!ReadSize(text.substr(0, sign), box.page_width, box.page_height)) return false;
    if (sign == std::string_view::npos) return true;
    std::string_view offsets = text.substr(sign);
    // The search starts at 1 to pass over the first sign; in "+10+4" it finds the second at 3,
    // which gives "+10" and "+4". A single offset is refused.
    std::size_t second = offsets.find_first_of("+-", 1);
    if (second == std::string_view::npos) return false;
    // std::from_chars does not accept a plus, so that sign is taken off; a minus stays and makes
    // the number negative.
    auto offset = [](std::string_view part) { return ReadWhole(part[0] == '+' ? part.substr(1) : part); };
    std::optional<int> x = offset(offsets.substr(0, second));
    std::optional<int> y = offset(offsets.substr(second));
    if (!x || !y) return false;
    box.x = *x;
    box.y = *y;
    return true;
}

// The plus signs are fixed, so left and top must not be negative; ParseTrimInfo lets no box with a
// negative corner through.
std::string GeometryText(int width, int height, int left, int top) {
    return fmt::format("{}x{}+{}+{}", width, height, left, top);
}

// A word counts anywhere in the path, in the folders as well as in the last name, and with its
// exact case.
bool IsUntouched(std::string_view model_path) {
    return std::ranges::any_of(kUntouched,
                               [&](std::string_view word) { return model_path.find(word) != std::string_view::npos; });
}

void RemoveQuietly(const std::string& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

// The model file with its root element's "Anchor" set; written beside it. Everything else stays as written.
std::optional<std::string> WriteAnchorBeside(const std::string& model_file, zun::Vector anchor) {
    pugi::xml_document document;
    // Blanks, comments and the declaration are kept, so that the file changes only in its anchor.
    constexpr unsigned kKeepAll = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata |
                                  pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi;
    pugi::xml_parse_result parsed = document.load_file(model_file.c_str(), kKeepAll);
    if (!parsed || !document.document_element()) {
        zun::LogError(fmt::format("Trim: the model file {} does not read: {}", model_file, parsed.description()));
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    pugi::xml_attribute attribute = root.attribute("Anchor");
    if (!attribute) attribute = root.append_attribute("Anchor");
    // The anchor is written as two numbers with a blank between them, the same form that
    // TrimSprite reads back from the model's data.
    attribute.set_value(fmt::format("{} {}", zun::FormatNumber(anchor.x), zun::FormatNumber(anchor.y)).c_str());
    std::string beside = model_file + ".writing";
    std::ostringstream text;
    // The raw format adds no indentation of its own to the blanks kept from the file. The second
    // flag only stops the library from adding a declaration where the file had none.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    // What follows the root element is not kept: the file ends with a line break, as written files do.
    std::string written = text.str();
    if (!written.ends_with('\n')) written += '\n';
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    out << written;
    out.close();
    // The stream was closed first, so a failure in flushing the last bytes is seen here too, and a
    // half-written file never reaches PutInPlace.
    if (!out) {
        zun::LogError(fmt::format("Trim: cannot write {}", beside));
        RemoveQuietly(beside);
        return std::nullopt;
    }
    return beside;
}

// Takes charge of the written file: it either ends up under the final name or is removed. Both
// names lie in one folder, so the rename replaces the old file without copying its contents.
bool PutInPlace(const std::string& written, const std::string& file) {
    std::error_code error;
    fs::rename(written, file, error);
    if (!error) return true;
    zun::LogError(fmt::format("Trim: cannot replace {}: {}", file, error.message()));
    RemoveQuietly(written);
    return false;
}

}  // namespace

std::optional<TrimBox> ParseTrimInfo(std::string_view output, std::string_view image_path) {
    // The path is matched whole, so a blank inside it splits nothing.
    if (!output.starts_with(image_path)) return std::nullopt;
    // Only three words are read after the path: the format, which is skipped, the trimmed size and
    // the page geometry. What follows them is ignored.
    std::istringstream rest{std::string(output.substr(image_path.size()))};
    std::string format, size, geometry;
    if (!(rest >> format >> size >> geometry)) return std::nullopt;
    TrimBox box;
    if (!ReadSize(size, box.width, box.height) || !ReadGeometry(geometry, box)) return std::nullopt;
    // A wholly transparent picture comes with negative offsets and is turned away here, so callers
    // can rely on a corner of at least 0 and a size of at least 1.
    if (box.x < 0 || box.y < 0 || box.width <= 0 || box.height <= 0) return std::nullopt;
    return box;
}

std::optional<std::string> FindTrimFolder(const std::vector<std::string>& arguments) {
    // As the game's start reads it: the last "-trim" wins, and one in last place leaves no folder.
    std::optional<std::string> folder;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "-trim") continue;
        // For "-trim A -trim B" the result is "B"; for "-trim A -trim" the second flag wipes "A"
        // and the result is empty.
        folder = i + 1 < arguments.size() ? std::optional(arguments[i + 1]) : std::nullopt;
    }
    return folder;
}

// A model that fails does not stop the others; each listed path adds to exactly one of the four
// counts.
TrimTool::Counts TrimTool::TrimFolder(const std::string& folder) {
    Counts counts;
    for (const std::string& path : zun::GetApplication().GetModelManager().ListModels(folder)) {
        switch (TrimAndSave(path)) {
            case Outcome::Trimmed:
                ++counts.trimmed;
                break;
            case Outcome::Unchanged:
                ++counts.unchanged;
                break;
            case Outcome::Skipped:
                ++counts.skipped;
                break;
            case Outcome::Failed:
                ++counts.failed;
                break;
        }
    }
    zun::Log(fmt::format("Trim of {}: {} trimmed, {} unchanged, {} skipped, {} failed", folder, counts.trimmed,
                         counts.unchanged, counts.skipped, counts.failed));
    return counts;
}

TrimTool::TrimTool(Settings settings) : settings_(std::move(settings)) {}

TrimTool::Outcome TrimTool::TrimAndSave(const std::string& model_path) {
    zun::Log("Trim: " + model_path);
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(model_path);
    if (!model || IsUntouched(model_path)) return Outcome::Skipped;
    zun::DataPtr components = model->GetData()->GetData("Components");
    if (!components) return Outcome::Skipped;
    // The sprite is tested first, so a model that has both components is handled as a sprite and
    // its animation frames are left alone.
    if (components->HasData(kSprite)) return TrimSprite(model_path);
    if (components->HasData(kTextureAnimation)) return CropAnimation(model_path);
    return Outcome::Skipped;
}

std::optional<TrimBox> TrimTool::ReadTrimBox(const std::string& image) {
    // "info:-" makes the converter print a description of the trimmed picture to its standard
    // output instead of writing a picture, so measuring changes no file.
    ProgramRun run = RunExternalProgram({settings_.converter, image, "-trim", "info:-"});
    if (!run.succeeded) {
        zun::LogError(fmt::format("Trim: {} was not read: {}", image, run.failure));
        return std::nullopt;
    }
    std::optional<TrimBox> box = ParseTrimInfo(run.output, image);
    if (!box) zun::LogError(fmt::format("Trim: no trim box of {} in \"{}\"", image, run.output));
    return box;
}

// The new file for "_.png" is "_.trimming.png" in the same folder. The caller owns it and must
// rename or remove it.
std::optional<std::string> TrimTool::ConvertBeside(const std::string& image,
                                                   const std::vector<std::string>& operation) {
    // The converter picks the format from the extension, so the file beside keeps ".png".
    std::string beside = (fs::path(image).parent_path() / (fs::path(image).stem().string() + ".trimming.png")).string();
    std::vector<std::string> arguments{settings_.converter, image};
    arguments.insert(arguments.end(), operation.begin(), operation.end());
    arguments.push_back(beside);
    ProgramRun run = RunExternalProgram(arguments);
    std::error_code error;
    // A status of 0 is not enough: an absent or empty file also counts as a failure, so it can
    // never replace the picture.
    if (run.succeeded && fs::is_regular_file(beside, error) && fs::file_size(beside, error) > 0) return beside;
    zun::LogError(fmt::format("Trim: {} was not changed: {}", image,
                              run.succeeded ? "the converter wrote nothing" : run.failure));
    RemoveQuietly(beside);
    return std::nullopt;
}

TrimTool::Outcome TrimTool::TrimSprite(const std::string& model_path) {
    std::string relative = model_path + "/" + kSpriteFile;
    zun::Log("Trim: " + relative);
    std::string image = (fs::path(settings_.data_folder) / relative).string();
    std::string model_file = (fs::path(settings_.data_folder) / (model_path + ".xml")).string();
    std::error_code error;
    if (!fs::is_regular_file(image, error)) {
        zun::LogError(fmt::format("Texture: {} not found !", relative));
        return Outcome::Failed;
    }
    std::optional<TrimBox> box = ReadTrimBox(image);
    if (!box) return Outcome::Failed;
    // A trim cannot make a picture larger, so equal sizes mean that no border was found, and
    // neither file is touched.
    if (box->width == box->page_width && box->height == box->page_height) return Outcome::Unchanged;
    // Checked before the converter runs, since the moved anchor has to go into this file.
    if (!fs::is_regular_file(model_file, error)) {
        zun::LogError(fmt::format("Trim: {} has no model file of its own in {}", model_path, settings_.data_folder));
        return Outcome::Failed;
    }

    // "+repage" drops the page offset that a cut leaves in the picture. The next measurement then
    // sees the trimmed size as the page size and reports the model as unchanged.
    std::optional<std::string> trimmed = ConvertBeside(image, {"-trim", "+repage"});
    if (!trimmed) return Outcome::Failed;
    zun::DataPtr data = zun::GetApplication().GetModelManager().GetModel(model_path)->GetData();
    // An absent anchor is (0, 0): the picture's top-left then stands at the origin, and must move with the cut.
    zun::Vector anchor;
    std::istringstream(data->Get("Anchor", "0 0")) >> anchor.x >> anchor.y;
    // With an anchor of (50, 40) and a cut of 10 on the left and 4 on the top, the new anchor is
    // (40, 36), the same picture point counted from the new corner. An absent anchor becomes (-10,
    // -4).
    anchor -= zun::Vector{static_cast<double>(box->x), static_cast<double>(box->y)};
    std::optional<std::string> model_written = WriteAnchorBeside(model_file, anchor);
    if (!model_written) {
        RemoveQuietly(*trimmed);
        return Outcome::Failed;
    }
    // The picture first: should the model's rename fail, its anchor still fits the picture that is there.
    if (!PutInPlace(*trimmed, image)) {
        RemoveQuietly(*model_written);
        return Outcome::Failed;
    }
    if (!PutInPlace(*model_written, model_file)) return Outcome::Failed;
    // The loaded data follows last, once both files are in place, with the same text that went
    // into the model file.
    data->Set("Anchor", fmt::format("{} {}", zun::FormatNumber(anchor.x), zun::FormatNumber(anchor.y)));
    return Outcome::Trimmed;
}

// TrimAndSave has already found the model, its components and the animation, so the chain below is
// followed without tests.
TrimTool::Outcome TrimTool::CropAnimation(const std::string& model_path) {
    zun::DataPtr animation = zun::GetApplication()
                                 .GetModelManager()
                                 .GetModel(model_path)
                                 ->GetData()
                                 ->GetData("Components")
                                 ->GetData(kTextureAnimation);
    std::vector<std::string> images;
    for (const zun::DataPtr& frame : animation->GetDataArray("Frames")) {
        std::string texture = frame->Get("Texture");
        // Frames name their picture relative to the model's folder, as "./name".
        if (texture.starts_with("./")) texture.erase(0, 2);
        images.push_back((fs::path(settings_.data_folder) / model_path / (texture + ".png")).string());
    }
    // The union below starts from the first box, so a list without frames has to leave here.
    if (images.empty()) return Outcome::Skipped;
    std::vector<TrimBox> boxes;
    for (const std::string& image : images) {
        std::optional<TrimBox> box = ReadTrimBox(image);
        // One frame that cannot be measured ends the run before any file is written, since the
        // common box needs all of them.
        if (!box) return Outcome::Failed;
        boxes.push_back(*box);
    }
    // The common box is the union of the frames' boxes. Boxes of 80x60 at (10, 4) and 70x80 at (6,
    // 8) give left 6, top 4, right 90 and bottom 88, so each frame is cropped with "84x84+6+4".
    int left = boxes[0].x, top = boxes[0].y, right = 0, bottom = 0;
    for (const TrimBox& box : boxes) {
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    int width = std::abs(right - left), height = std::abs(bottom - top);
    zun::Assert(width > 0 && height > 0, "the crop box of an animation is empty");
    // Nothing is cropped only when the common box starts at the corner and equals the page of each
    // frame; a single frame of another page size is enough to go on.
    bool all_whole = std::ranges::all_of(boxes, [&](const TrimBox& box) {
        return left == 0 && top == 0 && width == box.page_width && height == box.page_height;
    });
    if (all_whole) return Outcome::Unchanged;
    // Every frame is cropped beside before any is replaced, so a failure leaves the whole animation as it was.
    std::vector<std::string> cropped;
    for (const std::string& image : images) {
        std::optional<std::string> written =
            ConvertBeside(image, {"-crop", GeometryText(width, height, left, top), "+repage"});
        if (!written) {
            for (const std::string& file : cropped) RemoveQuietly(file);
            return Outcome::Failed;
        }
        cropped.push_back(*written);
    }
    bool placed = true;
    // PutInPlace stands before "placed" so that && cannot skip it: after one failed rename the
    // remaining frames are still tried, and the outcome is Failed.
    for (std::size_t i = 0; i < images.size(); ++i) placed = PutInPlace(cropped[i], images[i]) && placed;
    return placed ? Outcome::Trimmed : Outcome::Failed;
}

}  // namespace app
