#pragma once
// Font: a TrueType face rasterised on demand with stb_truetype into glyph atlas textures.
//
// Glyphs are cut at the pixel size they are drawn at, so text stays crisp at every canvas
// scale; sizes above kMaxRasterSize are cut at that size and drawn enlarged. Atlas pages are
// 512×512 RGBA textures (white, coverage in alpha), filled shelf by shelf and added as needed.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

enum class FontStyle { Normal, Bold };

class Font {
public:
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMaxRasterSize = 128;  // pixels per em
    static constexpr int kPageSize = 512;       // atlas page edge, pixels

    // nullptr (with a log line) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A glyph at a pixel size (pixels per em). Box and advance are pixels, y up, relative
    // to the pen on the baseline.
    struct Glyph {
        const Texture* texture = nullptr;  // nullptr for blank glyphs (space)
        Rect uv;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
    };
    Glyph glyph(char32_t codePoint, float pixelSize);
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    // Vertical metrics at a pixel size: ascent above, descent below the baseline (negative).
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;
    float lineHeight(float pixelSize) const;

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    const std::string& path() const { return path_; }

private:
    struct Face;
    Font(std::string path, std::unique_ptr<Face> face);
    const Glyph& rasterised(char32_t codePoint, int rasterSize);
    bool place(int w, int h, int& x, int& y);

    std::string path_;
    std::unique_ptr<Face> face_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;  // by (raster size, code point)
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
