/*
 * Replaces ill-formed UTF-8 while scanning left to right. classify maps a lead byte to its
 * continuation count and the allowed range of its first continuation byte. repairUtf8 copies a
 * sequence only when every byte is in range. A broken or truncated sequence becomes one U+FFFD,
 * and scanning resumes at the byte that broke it, so that byte is judged afresh as a possible
 * lead.
 */
#include "presets/Utf8Text.h"

namespace corvane
{
namespace
{
// The three-byte UTF-8 encoding of U+FFFD.
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

struct LeadByte
{
    int continuations;  // bytes that follow the lead byte
    unsigned char low;  // allowed range of the first continuation byte: excludes overlong
    unsigned char high; // forms, surrogates and code points above U+10FFFF
};

// 0x80 to 0xC1 and 0xF5 to 0xFF are never lead bytes: C0 and C1 could only start overlong two-byte
// forms.
bool classify(unsigned char lead, LeadByte& out)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        out = { 1, 0x80, 0xBF };
    else if (lead == 0xE0)
        out = { 2, 0xA0, 0xBF };
    else if (lead == 0xED)
        out = { 2, 0x80, 0x9F };
    else if (lead >= 0xE1 && lead <= 0xEF)
        out = { 2, 0x80, 0xBF };
    else if (lead == 0xF0)
        out = { 3, 0x90, 0xBF };
    else if (lead >= 0xF1 && lead <= 0xF3)
        out = { 3, 0x80, 0xBF };
    else if (lead == 0xF4)
        out = { 3, 0x80, 0x8F };
    else
        return false;
    return true;
}
} // namespace

std::string repairUtf8(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
        {
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        LeadByte form {};
        if (!classify(lead, form))
        {
            result += replacementCharacter;
            ++i;
            continue;
        }
        size_t length = 1;
        // Bytes after the first continuation need only be 80 to BF. Example: E0 80 fails at k = 0
        // because 80 < A0, so length stays 1. The 80 then fails classify and gives a second
        // U+FFFD.
        for (int k = 0; k < form.continuations && i + length < bytes.size(); ++k, ++length)
        {
            const auto next = static_cast<unsigned char>(bytes[i + length]);
            const unsigned char low = k == 0 ? form.low : 0x80;
            const unsigned char high = k == 0 ? form.high : 0xBF;
            if (next < low || next > high)
                break;
        }
        if (length == static_cast<size_t>(form.continuations) + 1)
            result.append(bytes.substr(i, length));
        else
            result += replacementCharacter;
        i += length;
    }
    return result;
}
} // namespace corvane
