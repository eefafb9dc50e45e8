// The GL ES 2 renderer. Every quad goes through one shader whose vertices carry the tint, grey scale, brightness,
// team colours, additive blending and whether the quad is textured at all, so that a batch breaks only on a change of
// texture or clip; and a quad joins an earlier batch of its texture when nothing between overlaps it (QuadRuns). Sheets
// have straight alpha; the shader premultiplies, and additive quads write an alpha of 0, which the one blend function
// (one, one minus source alpha) then adds.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "zun/core/Log.h"
#include "zun/render/QuadRuns.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"

namespace zun {

// Takes the scale that fits both axes and splits the rest of the window evenly into bars. A 1920 x
// 1080 window gives min(0.9375, 0.703125) = 0.703125, a picture 1440 pixels wide and an offset of
// (240, 0).
Letterbox Letterbox::ForWindow(Vector window_pixels) {
    constexpr Vector design{2048, 1536};
    Letterbox box;
    box.scale = std::min(window_pixels.x / design.x, window_pixels.y / design.y);
    // Written as a negation so that NaN is replaced as well as zero and negative scales.
    if (!(box.scale > 0)) box.scale = 1;
    box.offset = (window_pixels - design * box.scale) / 2;
    return box;
}

namespace {

constexpr double kDesignWidth = 2048;
constexpr double kDesignHeight = 1536;
// 16-bit indices: a draw call holds at most this many quads.
constexpr std::size_t kMaxQuads = 16384;
constexpr int kExtraTextureBase = 1 << 20;

// Positions are design units with y down. u_scale is (2 / 2048, -2 / 1536), so (0, 0) goes to (-1,
// 1), the middle (1024, 768) to (0, 0) and (2048, 1536) to (1, -1). BeginFrame sets the viewport
// to the letterboxed area, so the window size is not needed here.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_effects;
attribute float a_team;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_effects;
varying float v_team;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_effects = a_effects;
    v_team = a_team;
    gl_Position = vec4(a_position * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// effects: grey amount, brightness, additive, textured (0 no, 1 yes, 2 its alpha only). team: 1 draws the picture's
// cool colours, texels whose blue stands above their red and green whatever their shade (the team blue, steel, dark,
// glow), in the opposing side's warm ones by swapping red and blue: blue turns orange red, steel a warm grey, the
// glow orange. Hull white, the orange accents and every warm or green colour stay, so that one sheet serves both sides.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_effects;
varying float v_team;
void main() {
    vec4 sampled = texture2D(u_texture, v_uv);
    vec4 texel = mix(vec4(1.0), sampled, min(v_effects.w, 1.0));
    if (v_team > 0.5) {
        float blueness = (texel.b - max(texel.r, texel.g)) / max(texel.b, 0.004);
        float opposing = smoothstep(0.02, 0.08, blueness);
        texel.rgb = mix(texel.rgb, vec3(texel.b, mix(texel.g, texel.r, 0.45), texel.r), opposing);
    }
    texel.rgb = mix(texel.rgb, vec3(1.0), max(v_effects.w - 1.0, 0.0));
    vec4 color = texel * v_color;
    vec3 rgb = color.rgb * v_effects.y;
    float luminance = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = clamp(mix(rgb, vec3(luminance), v_effects.x), 0.0, 1.0);
    gl_FragColor = vec4(rgb * color.a, color.a * (1.0 - v_effects.z));
}
)";

// One corner of a quad as it lies in the GL buffer, 40 bytes. The floats from grey to textured are
// read as the one vec4 a_effects, so their order has to match x, y, z and w in the fragment
// shader.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float grey, brightness, additive, textured;
    float team;
};

// Rounds to the nearest of 256 steps: 0.5 becomes 127.5 and then 128. Values outside 0 to 1 are
// cut; brightness travels as a float instead and can exceed 1.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Needs a current GL context. Returns a shader that the caller must delete, or throws with the
// driver's log, cut to what fits the buffer.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the sprite shader does not compile: ") + log);
    }
    return shader;
}

// Collects quads in vertices_ and quad_runs_ and draws them in Flush. State that batched quads
// depend on, such as the clip or a texture's pixels, may change only once they are drawn, which is
// why PushClip, PopClip and UpdateTexture flush. BeginFrame sets up the GL state that Flush relies
// on, so it comes before any drawing. The GL context must be current for construction, drawing and
// destruction.
class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(const SpriteLibrary& sprites) : sprites_(sprites) {
        GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        // Locations take effect at the next link, so they are bound before glLinkProgram.
        // BeginFrame and PointAttributes use the same numbers 0 to 4.
        glBindAttribLocation(program_, 0, "a_position");
        glBindAttribLocation(program_, 1, "a_uv");
        glBindAttribLocation(program_, 2, "a_color");
        glBindAttribLocation(program_, 3, "a_effects");
        glBindAttribLocation(program_, 4, "a_team");
        glLinkProgram(program_);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) throw std::runtime_error("the sprite shader does not link");
        scale_uniform_ = glGetUniformLocation(program_, "u_scale");
        texture_uniform_ = glGetUniformLocation(program_, "u_texture");

        glGenBuffers(1, &vertex_buffer_);
        glGenBuffers(1, &index_buffer_);
        // The index pattern is the same for any batch, so it is written once. 16384 quads have
        // 65536 corners, and the last index, 65535, is the largest that 16 bits hold.
        std::vector<std::uint16_t> indices(kMaxQuads * 6);
        for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
            auto base = static_cast<std::uint16_t>(quad * 4);
            std::uint16_t* out = &indices[quad * 6];
            // Two triangles over the corners in order round the quad: quad 0 gets 0 1 2 and 0 2 3,
            // quad 1 gets 4 5 6 and 4 6 7.
            out[0] = base, out[1] = base + 1, out[2] = base + 2, out[3] = base, out[4] = base + 2, out[5] = base + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        white_texture_ = MakeTexture(1, 1, white);
        // A name of 0 means not uploaded yet; SheetTexture fills it in at first use.
        sheet_textures_.assign(sprites_.GetSheetCount(), 0);
        vertices_.reserve(4096);
    }

    ~GlRenderer() override {
        for (GLuint texture : sheet_textures_)
            if (texture) glDeleteTextures(1, &texture);
        for (GLuint texture : extra_textures_) glDeleteTextures(1, &texture);
        glDeleteTextures(1, &white_texture_);
        glDeleteBuffers(1, &vertex_buffer_);
        glDeleteBuffers(1, &index_buffer_);
        glDeleteProgram(program_);
    }

    // Sets the GL state for the whole frame and clears twice: the window black for the bars, then
    // the design area in the caller's colour. Quads and clips left over from before are dropped,
    // not drawn.
    void BeginFrame(Vector window_pixels, Color clear) override {
        window_ = {std::max(1.0, std::round(window_pixels.x)), std::max(1.0, std::round(window_pixels.y))};
        box_ = Letterbox::ForWindow(window_);
        draw_calls_ = 0;
        clips_.clear();
        vertices_.clear();
        quad_runs_.clear();
        runs_.Clear();
        // glClear obeys the scissor, so it has to be off for the bars and on, set to the design
        // area, for the second clear.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<GLsizei>(window_.x), static_cast<GLsizei>(window_.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        auto screen = ToPixels(Rect{0, 0, kDesignWidth, kDesignHeight});
        glViewport(screen[0], screen[1], screen[2], screen[3]);
        glEnable(GL_SCISSOR_TEST);
        glScissor(screen[0], screen[1], screen[2], screen[3]);
        glClearColor(static_cast<float>(clear.r), static_cast<float>(clear.g), static_cast<float>(clear.b),
                     static_cast<float>(clear.a));
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform2f(scale_uniform_, static_cast<float>(2 / kDesignWidth), static_cast<float>(-2 / kDesignHeight));
        glUniform1i(texture_uniform_, 0);
        glActiveTexture(GL_TEXTURE0);
        // Both buffers stay bound for the frame: Flush uploads to and draws from whatever is
        // bound, without binding them itself.
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glEnableVertexAttribArray(4);
    }

    void EndFrame() override {
        Flush();
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawSprite(const SpriteFrame& frame, const Affine& transform, Vector size, Color tint,
                    const QuadEffects& effects) override {
        GLuint texture = SheetTexture(frame.sheet);
        // 0 for an unknown sheet or while a streamed one is being decoded; the sprite is then left
        // out of this frame.
        if (!texture) return;
        Vector picture = frame.Size();
        if (!frame.slices || size == picture) {
            AddQuad(texture, transform, Rect{0, 0, size.x, size.y}, Rect{0, 0, picture.x, picture.y}, frame, tint,
                    effects);
            return;
        }
        // Nine slices: the corners keep their size (shrunk alike when the size cannot hold them), the edges stretch
        // along one axis and the middle along both.
        const Slices& s = *frame.slices;
        // Splits one axis into three target and three source intervals. With target 200, borders
        // 20 and 30 and source 100, the middle 20 to 70 stretches to 20 to 170. With target 50 and
        // borders 40 and 40, fit is 0.625, both borders become 25 and the middle is empty.
        auto spans = [](double target, double first, double last, double source) {
            double fit = first + last > target && first + last > 0 ? target / (first + last) : 1;
            std::array<std::pair<double, double>, 3> to{
                {{0, first * fit}, {first * fit, target - last * fit}, {target - last * fit, target}}};
            std::array<std::pair<double, double>, 3> from{
                {{0, first}, {first, source - last}, {source - last, source}}};
            return std::pair{to, from};
        };
        auto [to_x, from_x] = spans(size.x, s.left, s.right, picture.x);
        auto [to_y, from_y] = spans(size.y, s.top, s.bottom, picture.y);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                Rect target{to_x[column].first, to_y[row].first, to_x[column].second - to_x[column].first,
                            to_y[row].second - to_y[row].first};
                if (target.w <= 0 || target.h <= 0) continue;
                Rect source{from_x[column].first, from_y[row].first, from_x[column].second - from_x[column].first,
                            from_y[row].second - from_y[row].first};
                // Stretched parts stop half a pixel short of their seams, so that filtering does not pull the
                // borders' colours into them.
                if (column == 1 && source.w > 1) source = {source.x + 0.5, source.y, source.w - 1, source.h};
                if (row == 1 && source.h > 1) source = {source.x, source.y + 0.5, source.w, source.h - 1};
                AddQuad(texture, transform, target, source, frame, tint, effects);
            }
        }
    }

    // Corners and colours run top left, top right, bottom right, bottom left, with corners in
    // design units. The source is in pixels relative to the frame and, unlike in AddQuad, is not
    // clamped to it, so one that reaches beyond the frame samples what lies next to it on the
    // sheet.
    void DrawQuad(const SpriteFrame& frame, Rect source, const Vector corners[4], const Color colors[4],
                  const QuadEffects& effects) override {
        GLuint texture = SheetTexture(frame.sheet);
        if (!texture) return;
        Vector sheet = sprites_.GetSheetSize(frame.sheet);
        double u0 = (frame.rect.x + source.x) / sheet.x, u1 = (frame.rect.x + source.Right()) / sheet.x;
        double v0 = (frame.rect.y + source.y) / sheet.y, v1 = (frame.rect.y + source.Bottom()) / sheet.y;
        const Vector uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Push(texture, corners, uvs, colors, effects, true);
    }

    void FillQuad(const Vector corners[4], const Color colors[4], const QuadEffects& effects) override {
        // The shader ignores the texel when textured is 0, so the coordinates do not matter.
        const Vector uvs[4] = {};
        Push(0, corners, uvs, colors, effects, false);
    }

    void FillRect(const Affine& transform, Rect rect, Color color) override {
        const Vector corners[4] = {transform.Apply({rect.x, rect.y}), transform.Apply({rect.Right(), rect.y}),
                                   transform.Apply({rect.Right(), rect.Bottom()}),
                                   transform.Apply({rect.x, rect.Bottom()})};
        const Color colors[4] = {color, color, color, color};
        FillQuad(corners, colors, {});
    }

    // A quad along the segment, with square ends that stop at the two points. From (0, 0) to (10,
    // 0) at width 4, side is (0, 2) and the corners lie at y 2 and -2. A direction of zero draws
    // nothing.
    void DrawLine(Vector from, Vector to, double width, Color color) override {
        Vector along = (to - from).Normalized();
        if (along == Vector{}) return;
        Vector side = Vector{-along.y, along.x} * (width / 2);
        const Vector corners[4] = {from + side, to + side, to - side, from - side};
        const Color colors[4] = {color, color, color, color};
        FillQuad(corners, colors, {});
    }

    // Reads a vertex as x, y, u, v, r, g, b, a, the order in which FontLibrary::Draw writes it;
    // Color wants alpha first, hence v[7] in front. Floats left over after the last whole quad are
    // ignored.
    void DrawGlyphs(int atlas_texture, const std::vector<float>& vertices) override {
        GLuint texture = ExtraTexture(atlas_texture);
        if (!texture) return;
        constexpr std::size_t quad_floats = 4 * kGlyphVertexFloats;
        for (std::size_t start = 0; start + quad_floats <= vertices.size(); start += quad_floats) {
            Vector corners[4], uvs[4];
            Color colors[4];
            for (int i = 0; i < 4; ++i) {
                const float* v = &vertices[start + static_cast<std::size_t>(i) * kGlyphVertexFloats];
                corners[i] = {v[0], v[1]};
                uvs[i] = {v[2], v[3]};
                colors[i] = {v[7], v[4], v[5], v[6]};
            }
            Push(texture, corners, uvs, colors, {}, true);
        }
    }

    // The handle is the base plus the index in extra_textures_. Entries are not removed before the
    // destructor, so a handle stays valid as long as the renderer.
    int CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        extra_textures_.push_back(MakeTexture(width, height, rgba));
        return kExtraTextureBase + static_cast<int>(extra_textures_.size()) - 1;
    }

    void UpdateTexture(int texture, int x, int y, int width, int height, const std::uint8_t* rgba) override {
        GLuint name = ExtraTexture(texture);
        if (!name || width <= 0 || height <= 0) return;
        // Quads already batched may sample the old pixels of this texture: draw them first.
        if (runs_.Uses(name)) Flush();
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    // Waits for the decoding even while streaming, so that later draws find the texture ready.
    void PrepareSheet(int sheet) override { SheetTexture(sheet, true); }
    void SetSheetStreaming(bool streaming) override { streaming_ = streaming; }

    // The scissor holds for a whole draw call, so what was batched under the old clip must be
    // drawn first. A nested clip can only narrow: x from 0 to 100 and then from 50 to 200 leaves
    // 50 to 100.
    void PushClip(Rect screen_rect) override {
        Flush();
        clips_.push_back(clips_.empty() ? screen_rect : clips_.back().Intersected(screen_rect));
        ApplyClip();
    }

    void PopClip() override {
        // A pop without a push is ignored.
        if (clips_.empty()) return;
        Flush();
        clips_.pop_back();
        ApplyClip();
    }

    int GetDrawCalls() const override { return draw_calls_; }
    Letterbox GetLetterbox() const override { return box_; }

    std::vector<std::uint8_t> ReadPixels(int& width, int& height) override {
        Flush();
        width = static_cast<int>(window_.x);
        height = static_cast<int>(window_.y);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run from the bottom.
        std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
        // Swaps the outermost rows and works inwards: of 5 rows, 0 and 4 and then 1 and 3 change
        // places, and 2 stays.
        for (int row = 0; row < height / 2; ++row)
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * row_bytes),
                             pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * row_bytes),
                             pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * row_bytes));
        return pixels;
    }

private:
    // There are no mipmaps, and GL's default minifying filter would need them for a complete
    // texture; ES 2 also demands clamping for sizes that are not powers of two. The new texture is
    // left bound, which Flush allows for by binding one for each run.
    static GLuint MakeTexture(int width, int height, const std::uint8_t* rgba) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return texture;
    }

    // Nothing while a streamed sheet is still being decoded, unless `wait`.
    GLuint SheetTexture(int sheet, bool wait = false) {
        if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheet_textures_.size()) return 0;
        GLuint& texture = sheet_textures_[sheet];
        // The first draw starts the decoding and gives up; later draws come through here again
        // until the sheet is decoded, and then upload it below.
        if (!texture && streaming_ && !wait && !sprites_.IsSheetDecoded(sheet)) {
            sprites_.StartDecoding(sheet);
            return 0;
        }
        if (!texture) {
            const auto& pixels = sprites_.GetSheetPixels(sheet);
            Vector size = sprites_.GetSheetSize(sheet);
            if (pixels.empty()) {
                // Reported by the library; a transparent stand-in keeps the frame going.
                std::vector<std::uint8_t> blank(4, 0);
                // Kept like a real texture, so that a failed sheet is not asked for again on every
                // draw.
                texture = MakeTexture(1, 1, blank.data());
            } else {
                texture = MakeTexture(static_cast<int>(size.x), static_cast<int>(size.y), pixels.data());
            }
            // glTexImage2D has copied the pixels by now, so the library's copy can go; pixels must
            // not be used after this.
            sprites_.ReleaseSheetPixels(sheet);
        }
        return texture;
    }

    GLuint ExtraTexture(int handle) const {
        auto index = static_cast<std::size_t>(handle - kExtraTextureBase);
        return handle >= kExtraTextureBase && index < extra_textures_.size() ? extra_textures_[index] : 0;
    }

    void AddQuad(GLuint texture, const Affine& transform, Rect target, Rect source, const SpriteFrame& frame,
                 Color tint, const QuadEffects& effects) {
        Vector picture = frame.Size();
        Vector sheet = sprites_.GetSheetSize(frame.sheet);
        // A source beyond the picture (a texture rectangle wider than it) samples its last pixel line.
        auto u = [&](double x) {
            // The inner max keeps the clamp's upper bound from falling below 0.5 for a picture
            // under one pixel wide, which std::clamp does not allow.
            return (frame.rect.x + std::clamp(x, 0.5, std::max(0.5, picture.x - 0.5))) / sheet.x;
        };
        auto v = [&](double y) {
            return (frame.rect.y + std::clamp(y, 0.5, std::max(0.5, picture.y - 0.5))) / sheet.y;
        };
        auto u_edge = [&](double x) { return (frame.rect.x + std::clamp(x, 0.0, picture.x)) / sheet.x; };
        auto v_edge = [&](double y) { return (frame.rect.y + std::clamp(y, 0.0, picture.y)) / sheet.y; };
        // Inside the picture the exact edge is used, so a whole picture of 100 pixels spans 0 to
        // 100. A coordinate beyond it goes to the centre of the last pixel: 120 becomes 99.5,
        // since filtering at 100 itself would mix in the neighbour on the sheet.
        double u0 = source.x < 0 || source.x > picture.x ? u(source.x) : u_edge(source.x);
        double u1 = source.Right() < 0 || source.Right() > picture.x ? u(source.Right()) : u_edge(source.Right());
        double v0 = source.y < 0 || source.y > picture.y ? v(source.y) : v_edge(source.y);
        double v1 = source.Bottom() < 0 || source.Bottom() > picture.y ? v(source.Bottom()) : v_edge(source.Bottom());
        const Vector corners[4] = {transform.Apply({target.x, target.y}), transform.Apply({target.Right(), target.y}),
                                   transform.Apply({target.Right(), target.Bottom()}),
                                   transform.Apply({target.x, target.Bottom()})};
        const Vector uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const Color colors[4] = {tint, tint, tint, tint};
        Push(texture, corners, uvs, colors, effects, true);
    }

    // Adds one quad to the batch: its run number to quad_runs_ and four vertices to vertices_, so
    // quad n owns vertices 4n to 4n + 3. Flush depends on the two staying in step.
    void Push(GLuint texture, const Vector corners[4], const Vector uvs[4], const Color colors[4],
              const QuadEffects& effects, bool textured) {
        // The upright box round the corners, by which QuadRuns judges overlap. A turned quad gets
        // a larger box than it covers, which can cost a batch but not the drawing order.
        QuadRuns::Box box{static_cast<float>(corners[0].x), static_cast<float>(corners[0].y),
                          static_cast<float>(corners[0].x), static_cast<float>(corners[0].y)};
        for (int i = 1; i < 4; ++i) {
            box.left = std::min(box.left, static_cast<float>(corners[i].x));
            box.top = std::min(box.top, static_cast<float>(corners[i].y));
            box.right = std::max(box.right, static_cast<float>(corners[i].x));
            box.bottom = std::max(box.bottom, static_cast<float>(corners[i].y));
        }
        // Untextured quads ride along with whatever texture their batch has.
        quad_runs_.push_back(
            static_cast<std::uint32_t>(runs_.Place(textured ? texture : white_texture_, box, textured)));
        for (int i = 0; i < 4; ++i) {
            vertices_.push_back(
                Vertex{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), static_cast<float>(uvs[i].x),
                       static_cast<float>(uvs[i].y), Channel(colors[i].r), Channel(colors[i].g), Channel(colors[i].b),
                       Channel(colors[i].a), effects.grey ? 1.0f : 0.0f, static_cast<float>(effects.brightness),
                       effects.additive ? 1.0f : 0.0f, textured ? (effects.silhouette ? 2.0f : 1.0f) : 0.0f,
                       effects.team_colours ? 1.0f : 0.0f});
        }
    }

    // Draws and empties the batch after a counting sort by run. For quads in runs 0, 1, 0 the
    // counts are 2 and 1, run_starts_ becomes 0, 2, 3, and the quads go to places 0, 2 and 1. With
    // nothing batched it makes no GL call.
    void Flush() override {
        if (vertices_.empty()) return;
        // The quads in the order of their runs, each run's in the order they came.
        std::size_t runs = runs_.GetRunCount();
        run_starts_.assign(runs + 1, 0);
        for (std::size_t run = 0; run < runs; ++run) run_starts_[run + 1] = run_starts_[run] + runs_.GetQuadCount(run);
        sorted_.resize(vertices_.size());
        // The next free place of each run; run_starts_ itself is still needed for drawing.
        run_fill_.assign(run_starts_.begin(), run_starts_.end() - 1);
        for (std::size_t quad = 0; quad < quad_runs_.size(); ++quad) {
            std::size_t to = run_fill_[quad_runs_[quad]]++;
            std::copy_n(&vertices_[quad * 4], 4, &sorted_[to * 4]);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Vertex)), sorted_.data(),
                     GL_STREAM_DRAW);
        for (std::size_t run = 0; run < runs; ++run) {
            glBindTexture(GL_TEXTURE_2D, runs_.GetTexture(run));
            // 16-bit indices: a call draws at most kMaxQuads of the run.
            for (std::size_t first = run_starts_[run]; first < run_starts_[run + 1]; first += kMaxQuads) {
                std::size_t quads = std::min(kMaxQuads, run_starts_[run + 1] - first);
                // The indices start at vertex 0 in each call, so the attributes are moved to the
                // call's first quad instead: at quad 3 the offset is 3 * 4 * 40 = 480 bytes.
                PointAttributes(first * 4 * sizeof(Vertex));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
                ++draw_calls_;
            }
        }
        vertices_.clear();
        quad_runs_.clear();
        runs_.Clear();
    }

    // Flushing first keeps the order: quads batched earlier would otherwise appear on top of the
    // cleared area. The scissor limits the clear to the clip in force.
    void Clear(Color color) override {
        Flush();
        glClearColor(static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b),
                     static_cast<float>(color.a));
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The vertex attributes of the bound buffer, from a byte offset.
    static void PointAttributes(std::size_t offset) {
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto at = [offset](std::size_t field) { return reinterpret_cast<void*>(offset + field); };
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
        // Normalised, so that a byte of 255 arrives in the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, grey)));
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, team)));
    }

    // x, y, width, height in GL's window pixels (from the bottom).
    std::array<GLint, 4> ToPixels(Rect design) const {
        // Edges are rounded, not sizes, so that neighbouring areas share a border without gap or
        // overlap. In a 1920 x 1080 window the upper half of the design screen runs from 240 to
        // 1680 across and from 0 to 540 down, and gives {240, 540, 1440, 540}.
        Vector top_left = box_.ToWindow(design.Origin());
        Vector bottom_right = box_.ToWindow({design.Right(), design.Bottom()});
        auto left = static_cast<GLint>(std::lround(top_left.x));
        auto right = static_cast<GLint>(std::lround(bottom_right.x));
        auto top = static_cast<GLint>(std::lround(top_left.y));
        auto bottom = static_cast<GLint>(std::lround(bottom_right.y));
        return {left, static_cast<GLint>(window_.y) - bottom, std::max(0, right - left), std::max(0, bottom - top)};
    }

    // Cut to the design screen even with no clip pushed, so that nothing is drawn over the bars.
    void ApplyClip() {
        Rect area{0, 0, kDesignWidth, kDesignHeight};
        if (!clips_.empty()) area = area.Intersected(clips_.back());
        auto pixels = ToPixels(area);
        glScissor(pixels[0], pixels[1], pixels[2], pixels[3]);
    }

    // Not owned: the library has to outlive the renderer, which still asks it for sheets while
    // drawing.
    const SpriteLibrary& sprites_;
    GLuint program_ = 0;
    GLint scale_uniform_ = -1;
    GLint texture_uniform_ = -1;
    GLuint vertex_buffer_ = 0;
    GLuint index_buffer_ = 0;
    GLuint white_texture_ = 0;
    std::vector<GLuint> sheet_textures_;
    bool streaming_ = false;
    std::vector<GLuint> extra_textures_;
    std::vector<Vertex> vertices_;          // the quads of the batch, in the order they came
    std::vector<std::uint32_t> quad_runs_;  // the run of each
    QuadRuns runs_;
    std::vector<Vertex> sorted_;  // in the order of their runs
    // Where each run begins in sorted_, counted in quads, with the total at the end.
    std::vector<std::size_t> run_starts_;
    std::vector<std::size_t> run_fill_;
    // Each entry is already cut by those below it, so the last one is the clip in force.
    std::vector<Rect> clips_;
    Vector window_{2048, 1536};
    Letterbox box_;
    int draw_calls_ = 0;
};

}  // namespace

// Compiles shaders and makes textures, so a GL context must be current. Throws std::runtime_error
// when the shader does not compile or link.
std::unique_ptr<Renderer> MakeGlRenderer(const SpriteLibrary& sprites) {
    return std::make_unique<GlRenderer>(sprites);
}

}  // namespace zun
