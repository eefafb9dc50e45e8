// A sound file read through libsndfile: its length for the silent clock, its samples as 16-bit frames for OpenAL,
// whole or piece by piece for a stream. Files of more than two channels are mixed down to mono.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace zun {

class SoundFile {
public:
    // Nothing, and the reason in `error`, when the file cannot be read as sound.
    static std::unique_ptr<SoundFile> Open(const std::string& file, std::string* error = nullptr);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Channels of the samples that Read gives: 1 or 2.
    int GetChannels() const { return out_channels_; }
    int GetSampleRate() const { return sample_rate_; }
    std::int64_t GetFrames() const { return frames_; }
    // Seconds at pitch 1.
    double GetLength() const { return sample_rate_ > 0 ? static_cast<double>(frames_) / sample_rate_ : 0; }

    // Reads up to `frames` frames of interleaved samples into `out` (resized); returns the frames read, 0 at the end.
    std::size_t Read(std::vector<std::int16_t>& out, std::size_t frames);
    std::vector<std::int16_t> ReadAll();
    void Rewind();

private:
    SoundFile() = default;
    sf_private_tag* file_ = nullptr;
    int channels_ = 0;
    int out_channels_ = 0;
    int sample_rate_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> scratch_;
};

}  // namespace zun
