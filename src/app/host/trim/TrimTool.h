// The developer asset tool behind "-trim FOLDER": it takes the empty, fully transparent border off the pictures of
// the object models in a folder and keeps every picture where it was drawn. The picture of a sprite model is the file
// "_.png" in the model's own folder (data/<model path>/_.png); trimming it moves the model's "Anchor" by the cut-off
// left and top, so the picture still draws in the same place. The frames of a texture animation are all cropped to
// one common box, so that they keep their alignment to one another; their model is not changed.
//
// The image work is done by the image converter "convert", run as a separate program with an argument list. A run
// that fails changes nothing: the picture is written beside the original and put in its place only when the
// converter succeeded, and the model file is rewritten only after that.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the converter says of a picture with "-trim info:-": the trimmed size and where it lies on the picture.
struct TrimBox {
    int width = 0, height = 0;            // the trimmed size
    int page_width = 0, page_height = 0;  // the picture's own size
    int x = 0, y = 0;                     // the cut-off left and top
    bool operator==(const TrimBox&) const = default;
};

// Reads the converter's line for `image_path`; the text that follows the known path is the format, the trimmed
// size and the page geometry ("PNG 80x60 100x100+10+4 ..."). Nothing when it does not read so, or when the picture
// is wholly transparent (the converter then gives negative offsets).
std::optional<TrimBox> ParseTrimInfo(std::string_view output, std::string_view image_path);

// The folder after the last "-trim" of the game's arguments.
std::optional<std::string> FindTrimFolder(const std::vector<std::string>& arguments);

class TrimTool {
public:
    struct Settings {
        std::string data_folder;  // the package whose model files and pictures are changed in place
        std::string converter = "convert";
    };
    enum class Outcome { Skipped, Unchanged, Trimmed, Failed };

    explicit TrimTool(Settings settings);

    // Processes one model path of the running application's model manager; failures are logged as errors.
    Outcome TrimAndSave(const std::string& model_path);

    // Every model directly in the folder; the last line logged counts what became of them.
    struct Counts {
        int trimmed = 0, unchanged = 0, skipped = 0, failed = 0;
    };
    Counts TrimFolder(const std::string& folder);

private:
    Outcome TrimSprite(const std::string& model_path);
    Outcome CropAnimation(const std::string& model_path);
    std::optional<TrimBox> ReadTrimBox(const std::string& image);
    // Runs the converter from `image` with `operation` into a file beside it; that file's name, or nothing (and
    // no file) when the converter failed.
    std::optional<std::string> ConvertBeside(const std::string& image, const std::vector<std::string>& operation);

    Settings settings_;
};

}  // namespace app
