#pragma once
// A tiny builder of sfnt fonts for tests: the tables FreeType needs to open a TrueType face
// (head, hhea, maxp, hmtx, loca and empty glyf), a 'cmap' of given subtables, an optional
// version 2.0 'post' with glyph names, and any further table as raw bytes. Holds no test
// framework, so fuzz targets may use it for seeds.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrit::fonttest {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

constexpr std::uint32_t tag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// A format 4 subtable: one segment per character (plus the final 0xFFFF one), glyphs through the
// glyph array.
inline Bytes cmapFormat4(const std::map<std::uint16_t, std::uint16_t>& map) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> entries(map.begin(), map.end());
    const std::size_t segs = entries.size() + 1;
    Bytes b;
    put16(b, 4);
    put16(b, std::uint32_t(16 + 8 * segs + 2 * entries.size()));
    put16(b, 0);
    put16(b, std::uint32_t(2 * segs));
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    for (auto& e : entries) put16(b, e.first);
    put16(b, 0xFFFF);
    put16(b, 0);
    for (auto& e : entries) put16(b, e.first);
    put16(b, 0xFFFF);
    for (std::size_t i = 0; i < segs; ++i) put16(b, i + 1 == segs ? 1 : 0);
    // Range offsets: from each entry's word to its glyph in the array after them.
    for (std::size_t i = 0; i < entries.size(); ++i) put16(b, std::uint32_t(2 * (segs - i)) + 2 * std::uint32_t(i));
    put16(b, 0);
    for (auto& e : entries) put16(b, e.second);
    return b;
}

inline Bytes cmapFormat12(const std::map<std::uint32_t, std::uint16_t>& map) {
    Bytes b;
    put16(b, 12);
    put16(b, 0);
    put32(b, std::uint32_t(16 + 12 * map.size()));
    put32(b, 0);
    put32(b, std::uint32_t(map.size()));
    for (auto& e : map) {
        put32(b, e.first);
        put32(b, e.first);
        put32(b, e.second);
    }
    return b;
}

// A format 0 subtable (byte codes to byte glyphs).
inline Bytes cmapFormat0(const std::map<std::uint8_t, std::uint8_t>& map) {
    Bytes b;
    put16(b, 0);
    put16(b, 262);
    put16(b, 0);
    for (int c = 0; c < 256; ++c) {
        auto it = map.find(std::uint8_t(c));
        b.push_back(it == map.end() ? 0 : it->second);
    }
    return b;
}

struct CmapSubtable {
    std::uint16_t platform;
    std::uint16_t encoding;
    Bytes bytes;
};

inline Bytes cmapTable(const std::vector<CmapSubtable>& subtables) {
    Bytes b;
    put16(b, 0);
    put16(b, std::uint32_t(subtables.size()));
    std::uint32_t offset = std::uint32_t(4 + 8 * subtables.size());
    for (auto& s : subtables) {
        put16(b, s.platform);
        put16(b, s.encoding);
        put32(b, offset);
        offset += std::uint32_t(s.bytes.size());
    }
    for (auto& s : subtables) b.insert(b.end(), s.bytes.begin(), s.bytes.end());
    return b;
}

struct KernPair {
    std::uint16_t left, right;
    std::int16_t value;
};

// An older-layout format 0 subtable with the pairs in the given order.
inline Bytes kernOldSubtable(std::uint16_t coverage, const std::vector<KernPair>& pairs) {
    Bytes b;
    put16(b, 0);
    put16(b, std::uint32_t(14 + 6 * pairs.size()));
    put16(b, coverage);
    put16(b, std::uint32_t(pairs.size()));
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    for (auto& p : pairs) {
        put16(b, p.left);
        put16(b, p.right);
        put16(b, std::uint16_t(p.value));
    }
    return b;
}

inline Bytes kernOldTable(const std::vector<Bytes>& subtables) {
    Bytes b;
    put16(b, 0);
    put16(b, std::uint32_t(subtables.size()));
    for (auto& s : subtables) b.insert(b.end(), s.begin(), s.end());
    return b;
}

// A newer-layout table of one subtable of the format, pairs for format 0.
inline Bytes kernNewTable(std::uint8_t format, const std::vector<KernPair>& pairs) {
    Bytes data;
    put16(data, std::uint32_t(pairs.size()));
    put16(data, 0);
    put16(data, 0);
    put16(data, 0);
    for (auto& p : pairs) {
        put16(data, p.left);
        put16(data, p.right);
        put16(data, std::uint16_t(p.value));
    }
    Bytes b;
    put32(b, 0x00010000);
    put32(b, 1);
    put32(b, std::uint32_t(8 + data.size()));
    put16(b, format);
    put16(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

struct FontSpec {
    std::uint16_t numGlyphs = 10;
    std::uint16_t unitsPerEm = 1000;
    // The long metrics; glyphs beyond them take the last advance.
    std::vector<std::uint16_t> advances = {500};
    Bytes cmap;
    // Glyph names of a version 2.0 'post' (all custom, glyph i named names[i]; empty names are
    // .notdef); none: a version 3.0 'post'.
    std::vector<std::string> glyphNames;
    std::map<std::uint32_t, Bytes> extraTables;
    // Glyphs drawn as filled boxes from the origin: glyph -> (width, height) in design units.
    std::map<std::uint16_t, std::pair<std::int16_t, std::int16_t>> boxes;
};

// A simple glyph of one rectangular contour (0, 0)-(w, h).
inline Bytes boxGlyph(std::int16_t w, std::int16_t h) {
    Bytes b;
    put16(b, 1);
    put16(b, 0);
    put16(b, 0);
    put16(b, std::uint16_t(w));
    put16(b, std::uint16_t(h));
    put16(b, 3);  // last point of the contour
    put16(b, 0);  // no instructions
    for (int i = 0; i < 4; ++i) b.push_back(0x01);
    for (std::int16_t dx : {std::int16_t(0), w, std::int16_t(0), std::int16_t(-w)}) put16(b, std::uint16_t(dx));
    for (std::int16_t dy : {std::int16_t(0), std::int16_t(0), h, std::int16_t(0)}) put16(b, std::uint16_t(dy));
    return b;
}

inline Bytes buildFont(const FontSpec& spec) {
    std::map<std::uint32_t, Bytes> tables = spec.extraTables;
    Bytes head;
    put32(head, 0x00010000);
    put32(head, 0x00010000);
    put32(head, 0);
    put32(head, 0x5F0F3CF5);
    put16(head, 0);
    put16(head, spec.unitsPerEm);
    for (int i = 0; i < 16; ++i) head.push_back(0);  // created, modified
    put16(head, 0);
    put16(head, std::uint16_t(-200));
    put16(head, spec.unitsPerEm);
    put16(head, spec.unitsPerEm);
    put16(head, 0);
    put16(head, 8);
    put16(head, 2);
    put16(head, 0);  // short loca
    put16(head, 0);
    tables[tag("head")] = head;

    Bytes hhea;
    put32(hhea, 0x00010000);
    put16(hhea, spec.unitsPerEm * 8 / 10);
    put16(hhea, std::uint16_t(-(spec.unitsPerEm * 2 / 10)));
    put16(hhea, 0);
    put16(hhea, spec.unitsPerEm);
    for (int i = 0; i < 11; ++i) put16(hhea, i == 3 ? 1 : 0);  // minLSB .. caretSlopeRise .. reserved
    put16(hhea, 0);
    put16(hhea, std::uint32_t(spec.advances.size()));
    hhea.resize(36);
    hhea[34] = std::uint8_t(spec.advances.size() >> 8);
    hhea[35] = std::uint8_t(spec.advances.size());
    tables[tag("hhea")] = hhea;

    Bytes maxp;
    put32(maxp, 0x00010000);
    put16(maxp, spec.numGlyphs);
    for (int i = 0; i < 13; ++i) put16(maxp, 0);
    tables[tag("maxp")] = maxp;

    Bytes hmtx;
    for (std::uint16_t a : spec.advances) {
        put16(hmtx, a);
        put16(hmtx, 0);
    }
    for (std::size_t g = spec.advances.size(); g < spec.numGlyphs; ++g) put16(hmtx, 0);
    tables[tag("hmtx")] = hmtx;

    Bytes loca;
    Bytes glyf;
    for (int g = 0; g <= spec.numGlyphs; ++g) {
        put16(loca, std::uint32_t(glyf.size() / 2));
        auto box = spec.boxes.find(std::uint16_t(g));
        if (g < spec.numGlyphs && box != spec.boxes.end()) {
            const Bytes outline = boxGlyph(box->second.first, box->second.second);
            glyf.insert(glyf.end(), outline.begin(), outline.end());
        }
    }
    if (glyf.empty()) glyf.assign(4, 0);
    tables[tag("loca")] = loca;
    tables[tag("glyf")] = glyf;
    if (!spec.cmap.empty()) tables[tag("cmap")] = spec.cmap;

    Bytes post;
    put32(post, spec.glyphNames.empty() ? 0x00030000 : 0x00020000);
    for (int i = 0; i < 7; ++i) put32(post, 0);
    if (!spec.glyphNames.empty()) {
        put16(post, spec.numGlyphs);
        std::uint16_t next = 258;
        std::vector<std::string> custom;
        for (std::size_t g = 0; g < spec.numGlyphs; ++g) {
            const std::string name = g < spec.glyphNames.size() ? spec.glyphNames[g] : std::string();
            if (name.empty()) {
                put16(post, 0);
            } else {
                put16(post, next++);
                custom.push_back(name);
            }
        }
        for (const std::string& name : custom) {
            post.push_back(std::uint8_t(name.size()));
            post.insert(post.end(), name.begin(), name.end());
        }
    }
    tables[tag("post")] = post;

    Bytes font;
    put32(font, 0x00010000);
    put16(font, std::uint32_t(tables.size()));
    put16(font, 0);
    put16(font, 0);
    put16(font, 0);
    std::uint32_t offset = std::uint32_t(12 + 16 * tables.size());
    for (auto& [t, bytes] : tables) {
        put32(font, t);
        put32(font, 0);
        put32(font, offset);
        put32(font, std::uint32_t(bytes.size()));
        offset += std::uint32_t((bytes.size() + 3) & ~std::size_t(3));
    }
    for (auto& [t, bytes] : tables) {
        font.insert(font.end(), bytes.begin(), bytes.end());
        font.resize((font.size() + 3) & ~std::size_t(3), 0);
    }
    return font;
}

}  // namespace kavrit::fonttest
