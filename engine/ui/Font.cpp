/*
 * Loads a TrueType file and serves glyph boxes backed by atlas textures. load() reads the bytes
 * into a Face, which the Font owns for its whole life. glyph() picks a whole raster size, gets the
 * cached glyph from rasterised() and scales a copy to the exact size asked for. On a cache miss,
 * rasterised() reserves atlas room through place() and draws into the last page, so nothing may
 * add a page between those two steps.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Static, so other users of stb_truetype in the program do not clash with this copy.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Debug.h"

namespace engine {

// stb keeps a pointer into data inside info, so data must stay unchanged once stbtt_InitFont has
// run.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {
constexpr int kPadding = 1;  // empty texels around each glyph, against sampling bleed

int rasterSizeFor(float pixelSize) {
    // The lower bound of 1 keeps glyph() from dividing by zero: 0.3 rounds to 0 and becomes 1,
    // while 200 becomes 128.
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, Font::kMaxRasterSize);
}
}  // namespace

std::unique_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::logError("font not found: " + path + " (install fonts-dejavu-core)");
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    // Read in one piece at the file's size: grown a byte at a time, the list would keep up to
    // as much again as spare room for as long as the font is used.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        face->data.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(face->data.data()), size);
        if (in.gcount() != size) face->data.clear();
    }
    // stb is given no length, so a file shorter than the 12-byte header is rejected before
    // parsing; an empty or incomplete read ends up here too.
    const int offset = face->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Debug::logError("not a TrueType font: " + path);
        return nullptr;
    }
    // The scale for a one-pixel em is 1 / unitsPerEm, so its reciprocal recovers the font's units,
    // such as 2048.
    face->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return std::unique_ptr<Font>(new Font(path, std::move(face)));
}

Font::Font(std::string path, std::unique_ptr<Face> face) : path_(std::move(path)), face_(std::move(face)) {}
Font::~Font() = default;

float Font::ascent(float px) const { return face_->ascent * px / face_->unitsPerEm; }
float Font::descent(float px) const { return face_->descent * px / face_->unitsPerEm; }
float Font::lineHeight(float px) const {
    // descent is negative, so subtracting it adds the depth below the baseline.
    return (face_->ascent - face_->descent + face_->lineGap) * px / face_->unitsPerEm;
}

float Font::kerning(char32_t left, char32_t right, float px) const {
    const int k = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
    return k * px / face_->unitsPerEm;
}

Font::Glyph Font::glyph(char32_t codePoint, float pixelSize) {
    const int raster = rasterSizeFor(pixelSize);
    Glyph g = rasterised(codePoint, raster);
    // Makes up for the rounded or capped raster size: 256 px uses the 128 raster with k = 2. The
    // uv stays as it is, since it addresses the atlas and not the screen.
    const float k = pixelSize / static_cast<float>(raster);
    g.x0 *= k;
    g.y0 *= k;
    g.x1 *= k;
    g.y1 *= k;
    g.advance *= k;
    return g;
}

// Reserves a w×h cell and returns its lowest corner in x and y. Cells run left to right along a
// shelf as tall as its tallest cell. Returns false, leaving x and y untouched, when the cell
// exceeds a whole page.
bool Font::place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w > kPageSize) {
        // The finished shelf's height must be added before it is reset: after a 300-wide cell of
        // height 40, another 300-wide one exceeds 512 and starts at y = 40.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        auto page = std::make_shared<Texture>(kPageSize, kPageSize, Color{1, 1, 1, 0});
        page->smooth = true;
        pages_.push_back(std::move(page));
        // Shelf state describes the newest page only, so room left on earlier pages is not used
        // again.
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The returned reference points into glyphs_, where std::map keeps it valid as more glyphs are
// added. Blank glyphs are cached too, with their advance but no texture.
const Font::Glyph& Font::rasterised(char32_t codePoint, int raster) {
    const auto key = std::make_pair(raster, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const stbtt_fontinfo* info = &face_->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(raster));
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codePoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &ix0, &iy0, &ix1, &iy1);

    Glyph g;
    g.advance = advance * scale;
    const int w = ix1 - ix0, h = iy1 - iy0;
    int ax = 0, ay = 0;
    if (w > 0 && h > 0 && place(w + 2 * kPadding, h + 2 * kPadding, ax, ay)) {
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, index);
        Texture& page = *pages_.back();
        ax += kPadding;
        ay += kPadding;
        // The bitmap runs top-down; texture rows run bottom-up (v = 0 at row 0).
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (const unsigned char a = bitmap[static_cast<std::size_t>(row) * w + col])
                    page.setPixel(ax + col, ay + (h - 1 - row), Color{1, 1, 1, a / 255.0f});
        page.apply();
        const float size = static_cast<float>(kPageSize);
        // A plain pointer suffices because pages_ holds the texture itself, whose address does not
        // change when the list grows.
        g.texture = &page;
        g.uv = {ax / size, ay / size, w / size, h / size};
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        // stb's box has y pointing down, so the edges swap and change sign: iy0 = -10, iy1 = 2
        // gives y0 = -2, y1 = 10.
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
