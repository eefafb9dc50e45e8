/*
 * Wraps a libsndfile handle that Open creates and the destructor closes. Reading moves one shared
 * position in the file: Read continues from it, while ReadAll goes back to the start first and
 * leaves it at the end.
 */
#include "zun/audio/SoundFile.h"

#include <sndfile.h>

namespace zun {

std::unique_ptr<SoundFile> SoundFile::Open(const std::string& file, std::string* error) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) {
        // There is no handle to ask after a failed open, so the null argument fetches the
        // library's last general error.
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    // Read divides by the channel count when it mixes down, so a count of zero must not get past
    // here.
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(handle);
        if (error) *error = "no channels or no sample rate";
        return nullptr;
    }
    std::unique_ptr<SoundFile> sound(new SoundFile());
    // From here the object owns the handle, and its destructor closes it.
    sound->file_ = handle;
    sound->channels_ = info.channels;
    sound->out_channels_ = info.channels <= 2 ? info.channels : 1;
    sound->sample_rate_ = info.samplerate;
    sound->frames_ = info.frames;
    // Compressed formats decode to floats; scaling keeps their peaks from wrapping round in 16 bits.
    sf_command(handle, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    return sound;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(file_);
}

std::size_t SoundFile::Read(std::vector<std::int16_t>& out, std::size_t frames) {
    if (channels_ == out_channels_) {
        out.resize(frames * channels_);
        sf_count_t read = sf_readf_short(file_, out.data(), static_cast<sf_count_t>(frames));
        std::size_t got = read > 0 ? static_cast<std::size_t>(read) : 0;
        // The vector is cut to what was really read, because callers take its size as the number
        // of samples.
        out.resize(got * channels_);
        return got;
    }
    scratch_.resize(frames * channels_);
    sf_count_t read = sf_readf_short(file_, scratch_.data(), static_cast<sf_count_t>(frames));
    std::size_t got = read > 0 ? static_cast<std::size_t>(read) : 0;
    out.resize(got);
    for (std::size_t frame = 0; frame < got; ++frame) {
        // The sum is an int because several 16-bit samples can exceed 16 bits: 30000 + 30000 +
        // 30000 is 90000, and its average over three channels fits again.
        int sum = 0;
        for (int channel = 0; channel < channels_; ++channel) sum += scratch_[frame * channels_ + channel];
        out[frame] = static_cast<std::int16_t>(sum / channels_);
    }
    return got;
}

std::vector<std::int16_t> SoundFile::ReadAll() {
    Rewind();
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> piece;
    const std::size_t chunk = 65536;
    while (Read(piece, chunk) > 0) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

void SoundFile::Rewind() {
    sf_seek(file_, 0, SEEK_SET);
}

}  // namespace zun
