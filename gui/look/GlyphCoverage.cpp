/*
 * Reads just enough of an OpenType file to learn which code points it can draw and how much of its
 * line height one em takes. Bytes wraps the buffer in bounds-checked big-endian reads that return
 * nullopt past the end, and table finds a table's offset through the file's table directory.
 * readCharacterMap picks one Unicode cmap subtable, reads it with readFormat12 or readFormat4,
 * then sorts and merges the ranges so contains can binary-search them. The constructor also reads
 * unitsPerEm from head and the ascender and descender from hhea; if any is missing, or the line
 * height is not positive, emFraction stays 1.
 */
#include "gui/look/GlyphCoverage.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace corvane::gui
{
namespace
{
// Big-endian reads that answer nothing past the end of the file.
class Bytes
{
public:
    Bytes(const unsigned char* d, size_t n) : data(d), size(n) {}

    std::optional<std::uint32_t> u16(size_t at) const
    {
        // Testing size - at < 2, rather than at + 2 > size, means a huge offset cannot wrap
        // around; the at > size test keeps the subtraction from underflowing.
        if (at > size || size - at < 2)
            return std::nullopt;
        return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]);
    }

    std::optional<std::uint32_t> u32(size_t at) const
    {
        const auto hi = u16(at);
        const auto lo = u16(at + 2);
        if (!hi || !lo)
            return std::nullopt;
        return *hi << 16 | *lo;
    }

    std::optional<std::int32_t> i16(size_t at) const
    {
        const auto v = u16(at);
        if (!v)
            return std::nullopt;
        // Reads the 16 bits as two's complement, so 0xfffe gives -2.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(*v));
    }

    std::optional<size_t> table(const char* tag) const
    {
        // numTables sits at offset 4. Table records start at 12 and are 16 bytes each: a 4-byte
        // tag, a checksum, then the table's offset at +8.
        const auto count = u16(4);
        for (std::uint32_t i = 0; count && i < *count; ++i)
        {
            const size_t record = 12 + 16 * static_cast<size_t>(i);
            // A truncated directory ends the search.
            if (record + 16 > size)
                break;
            if (std::memcmp(data + record, tag, 4) == 0)
                return u32(record + 8);
        }
        return std::nullopt;
    }

private:
    const unsigned char* data;
    size_t size;
};

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

void addCodePoint(Ranges& ranges, std::uint32_t c)
{
    // Extends the last range when c follows it directly, so 65, 66 and 67 become one range 65..67.
    // Anything out of order starts a new range, which the final merge joins.
    if (!ranges.empty() && ranges.back().second + 1 == c)
        ranges.back().second = c;
    else
        ranges.emplace_back(c, c);
}

// Segment mapping to delta values: every code point of a segment whose glyph is not 0.
void readFormat4(const Bytes& file, size_t map, Ranges& ranges)
{
    // segCountX2 sits at offset 6 of the subtable and holds twice the segment count.
    const auto segCountX2 = file.u16(map + 6);
    if (!segCountX2)
        return;
    const size_t segCount = *segCountX2 / 2;
    const size_t ends = map + 14;
    // The +2 skips the reserved pad word after the end codes; after it the arrays follow one
    // another, segCount words each.
    const size_t starts = ends + 2 * segCount + 2;
    const size_t deltas = starts + 2 * segCount;
    const size_t rangeOffsets = deltas + 2 * segCount;
    for (size_t s = 0; s < segCount; ++s)
    {
        const auto end = file.u16(ends + 2 * s);
        const auto start = file.u16(starts + 2 * s);
        const auto delta = file.u16(deltas + 2 * s);
        const auto rangeOffset = file.u16(rangeOffsets + 2 * s);
        // A truncated subtable stops the reading, and any ranges already found are kept.
        if (!end || !start || !delta || !rangeOffset)
            return;
        // 0xffff is left out; it ends the closing segment and maps no character.
        for (std::uint32_t c = *start; c <= *end && c != 0xffff; ++c)
        {
            std::uint32_t glyph = 0;
            // With a zero range offset, the glyph is the code point plus delta, modulo 65536. For
            // c = 65 and delta 0xffe3, 65572 & 0xffff gives glyph 36.
            if (*rangeOffset == 0)
                glyph = (c + *delta) & 0xffff;
            else if (const auto g = file.u16(rangeOffsets + 2 * s + *rangeOffset + 2 * (c - *start)); g && *g != 0)
                glyph = (*g + *delta) & 0xffff;
            if (glyph != 0)
                addCodePoint(ranges, c);
        }
    }
}

// Segmented coverage: groups of consecutive code points on consecutive glyphs.
void readFormat12(const Bytes& file, size_t map, Ranges& ranges)
{
    // Format 12 keeps a 32-bit group count at +12 and 12-byte groups from +16, each holding the
    // first code point, the last code point and the first glyph.
    const auto groups = file.u32(map + 12);
    for (std::uint32_t i = 0; groups && i < *groups; ++i)
    {
        const size_t group = map + 16 + 12 * static_cast<size_t>(i);
        const auto first = file.u32(group);
        const auto last = file.u32(group + 4);
        const auto glyph = file.u32(group + 8);
        if (!first || !last || !glyph)
            return;
        // Glyph 0 is the missing-glyph box, so a group starting on it does not cover its first code point.
        const std::uint32_t from = *first + (*glyph == 0 ? 1u : 0u);
        // Drops groups that are empty or reach past Unicode; a one-code-point group on glyph 0
        // becomes empty here.
        if (from <= *last && *last <= 0x10ffff)
            ranges.emplace_back(from, *last);
    }
}

Ranges readCharacterMap(const Bytes& file)
{
    Ranges ranges;
    const auto cmap = file.table("cmap");
    // The cmap subtable count sits at +2, and 8-byte encoding records follow from +4.
    const auto count = cmap ? file.u16(*cmap + 2) : std::nullopt;
    if (!count)
        return ranges;

    // The full-repertoire map where there is one, else the Basic Multilingual Plane map.
    std::optional<size_t> best;
    std::uint32_t bestFormat = 0;
    for (std::uint32_t i = 0; i < *count; ++i)
    {
        const size_t record = *cmap + 4 + 8 * static_cast<size_t>(i);
        const auto platform = file.u16(record);
        const auto encoding = file.u16(record + 2);
        const auto offset = file.u32(record + 4);
        if (!platform || !encoding || !offset)
            break;
        // Platform 0 is Unicode; on platform 3, encoding 1 is the Basic Multilingual Plane and
        // encoding 10 the full repertoire.
        const bool unicode = *platform == 0 || (*platform == 3 && (*encoding == 1 || *encoding == 10));
        const auto format = file.u16(*cmap + *offset);
        // A format 12 record always replaces the current choice. A format 4 record replaces it
        // only while no format 12 has been picked, so a later format 4 replaces an earlier one.
        if (unicode && format && (*format == 12 || (*format == 4 && bestFormat != 12)))
        {
            best = *cmap + *offset;
            bestFormat = *format;
        }
    }
    if (best && bestFormat == 12)
        readFormat12(file, *best, ranges);
    else if (best)
        readFormat4(file, *best, ranges);

    // Format 12 groups may come in any order and may overlap, so ranges are sorted and overlapping
    // or touching ones joined: 10..20 and 21..30 become 10..30.
    std::sort(ranges.begin(), ranges.end());
    Ranges merged;
    for (const auto& r : ranges)
    {
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    return merged;
}
} // namespace

GlyphCoverage::GlyphCoverage(const void* fontFile, size_t size)
{
    const Bytes file(static_cast<const unsigned char*>(fontFile), size);
    ranges = readCharacterMap(file);

    const auto head = file.table("head");
    const auto hhea = file.table("hhea");
    // unitsPerEm sits at head + 18, and the ascender and descender at hhea + 4 and + 6, with the
    // descender negative. For example, 2048 units, 1900 and -500 give 2048 / 2400 ≈ 0.853.
    const auto unitsPerEm = head ? file.u16(*head + 18) : std::nullopt;
    const auto ascender = hhea ? file.i16(*hhea + 4) : std::nullopt;
    const auto descender = hhea ? file.i16(*hhea + 6) : std::nullopt;
    if (unitsPerEm && ascender && descender && *ascender - *descender > 0)
        emFraction = static_cast<float>(*unitsPerEm) / static_cast<float>(*ascender - *descender);
}

bool GlyphCoverage::contains(std::uint32_t codePoint) const
{
    // Finds the first range that starts after the code point; only the range before it can hold
    // the code point, since the ranges are sorted and disjoint.
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), codePoint,
                                        [](std::uint32_t c, const auto& range) { return c < range.first; });
    return after != ranges.begin() && codePoint <= std::prev(after)->second;
}
} // namespace corvane::gui
