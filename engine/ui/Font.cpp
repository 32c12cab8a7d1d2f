/*
 * Measures, wraps and draws label text with SDL_ttf. The measuring and drawing functions get their
 * font from fontAt(), which turns a name and weight into a file, the file into bytes in memory and
 * the bytes into a font of one pixel size, caching each step in one shared Fonts. When no font
 * opens, widths and line heights are estimated and raster() leaves a transparent buffer. wrap()
 * produces the lines that raster() expects, and both should be given the same name, weight and
 * size.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

namespace engine::ui::fonts {

namespace {

// A .ttf found in the assets folder is used as it is, whatever `bold` says. "Arial.ttf" is
// excluded, so it leads to Liberation Sans even if such a file exists. For the fallback, "Bold" in
// the name works like the flag. An empty result means no file was found.
std::string findFile(const std::string& name, bool bold) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path own = fs::path(assetPath("fonts")) / name;
    if (name.ends_with(".ttf") && fs::exists(own, ec) && name != "Arial.ttf") return own.string();
    const bool wantBold = bold || name.find("Bold") != std::string::npos;
    const char* file = wantBold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
    // The game's own copy: in the assets folder in use, else in the data beside the program (a test's
    // own assets folder holds no fonts).
    for (const fs::path& dir : {fs::path(assetPath("fonts")), fs::path(dataBesideProgram()) / "assets" / "fonts"}) {
        const fs::path p = dir / file;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

struct Fonts {
    // Keyed by name and weight; an empty path records that the search failed, so it is not
    // repeated.
    std::map<std::tuple<std::string, bool>, std::string> files;
    // Each font file read once: every size opens from these bytes instead of reading the file
    // again through many small seeks and reads; kept as long as the fonts opened from them.
    std::map<std::string, std::vector<char>> bytes;
    std::map<std::tuple<std::string, int>, TTF_Font*> open;
    bool warned = false;
    // Closes the fonts before the members are destroyed, as they still read from `bytes`.
    ~Fonts() {
        for (auto& [k, f] : open)
            if (f) TTF_CloseFont(f);
    }
};

Fonts& state() {
    static Fonts f;
    return f;
}

TTF_Font* fontAt(const std::string& name, bool bold, int px) {
    if (px < 1) px = 1;
    auto& s = state();
    // SDL_ttf starts at the first use; a failed start is not cached, so the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto fk = std::make_tuple(name, bold);
    auto fit = s.files.find(fk);
    if (fit == s.files.end()) fit = s.files.emplace(fk, findFile(name, bold)).first;
    const std::string& file = fit->second;
    if (file.empty()) {
        if (!s.warned) Log::warning("Font not found: {}", name);
        s.warned = true;
        return nullptr;
    }
    // Keyed by file, not name, so several names that fall back to the same file share one font.
    auto key = std::make_tuple(file, px);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    auto bit = s.bytes.find(file);
    if (bit == s.bytes.end()) {
        std::vector<char> data;
        if (std::ifstream in(file, std::ios::binary | std::ios::ate); in) {
            data.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
            in.seekg(0);
            if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) data.clear();
        }
        bit = s.bytes.emplace(file, std::move(data)).first;
    }
    const std::vector<char>& data = bit->second;
    SDL_RWops* rw = data.empty() ? nullptr : SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 lets SDL_ttf close the stream itself, even when opening fails. The stream does not own
    // the bytes, which must stay in the map while the font is open.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!rw) TTF_SetError("cannot read %s", file.c_str());
    if (!f && !s.warned) {
        Log::warning("Font not opened: {}", TTF_GetError());
        s.warned = true;
    }
    // A null is stored too, so a font that failed at this size is not opened again.
    s.open[key] = f;
    return f;
}

} // namespace

bool available(const std::string& name, bool bold) {
    return fontAt(name, bold, 14) != nullptr;
}

int lineHeight(const std::string& name, bool bold, int px) {
    if (TTF_Font* f = fontAt(name, bold, px)) return TTF_FontLineSkip(f);
    // At 20 pixels the estimate is 23.
    return static_cast<int>(px * 1.15f + 0.5f);
}

int textWidth(const std::string& name, bool bold, int px, std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (TTF_Font* f = fontAt(name, bold, px)) {
        int w = 0, h = 0;
        std::string s(utf8);
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) return w;
    }
    // Estimates half the pixel size per byte, not per character: "abcd" at 20 pixels gives 40, and
    // a two-byte "é" counts twice.
    return static_cast<int>(utf8.size() * px * 0.5f);
}

bool hasGlyphs(const std::string& name, bool bold, std::string_view utf8) {
    TTF_Font* f = fontAt(name, bold, 16);
    if (!f) return false;
    for (size_t i = 0; i < utf8.size();) {
        // Decode one UTF-8 character.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For "é"
        // (C3 A9) one follows: C3 & 1F is 3, and 3 << 6 joined with 29 gives E9.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp == '\n' || cp == ' ') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

// Words are added while the whole line, measured anew each time, still fits. With room for ten
// equally wide characters, "one two three" becomes "one two" and "three". A single word wider than
// maxWidth is not split and sticks out.
std::vector<std::string> wrap(const std::string& text, const std::string& name, bool bold, int px,
                              float maxWidth, bool wrapWords) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in a line break a last empty
    // one.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string para = text.substr(start, nl - start);
        if (!wrapWords || textWidth(name, bold, px, para) <= maxWidth) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && textWidth(name, bold, px, candidate) > maxWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            out.push_back(line);
        }
        start = nl + 1;
    }
    return out;
}

void raster(const std::vector<std::string>& lines, const std::string& name, bool bold, int px, float spacing,
            TextAnchor alignment, int width, int height, std::vector<uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    TTF_Font* f = fontAt(name, bold, px);
    if (!f) return;
    const int a = static_cast<int>(alignment);
    // Anchors count row by row from the top left: 5 is column 2, row 1, so right-aligned and
    // vertically centred.
    const int col = a % 3, row = a / 3;
    const int skip = static_cast<int>(TTF_FontLineSkip(f) * spacing);
    // The last line counts with its full height instead of the skip. Three lines with skip 20 and
    // font height 24 take 64, so in a box of 100 the middle row starts at 18.
    const int total = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
    int y = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : lines) {
        if (!line.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), white);
            if (s) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(s);
                if (c) {
                    const int x = col == 0 ? 0 : col == 1 ? (width - c->w) / 2 : width - c->w;
                    SDL_LockSurface(c);
                    for (int sy = 0; sy < c->h; ++sy) {
                        const int dy = y + sy;
                        if (dy < 0 || dy >= height) continue;
                        // Rows are stepped by pitch, since a surface may pad them beyond width
                        // times 4.
                        const uint8_t* src = static_cast<const uint8_t*>(c->pixels) + sy * c->pitch;
                        for (int sx = 0; sx < c->w; ++sx) {
                            const int dx = x + sx;
                            if (dx < 0 || dx >= width) continue;
                            uint8_t& dst = rgba[(static_cast<size_t>(dy) * width + dx) * 4 + 3];
                            // Where lines overlap through tight spacing, the stronger coverage
                            // stays, so a later line's transparent pixels do not erase an earlier
                            // glyph.
                            dst = std::max(dst, src[sx * 4 + 3]);
                        }
                    }
                    SDL_UnlockSurface(c);
                    SDL_FreeSurface(c);
                }
            }
        }
        y += skip;
    }
}

} // namespace engine::ui::fonts
