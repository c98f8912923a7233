#include "processor/StateText.h"

#include "presets/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace corvane
{
namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;
constexpr int deepestNesting = 64;

using TextPointer = juce::String::CharPointerType;

bool isPlainSpace(juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameCharacter(juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

bool skipName(TextPointer& p)
{
    if (!isNameCharacter(*p))
        return false;
    while (isNameCharacter(*p))
        ++p;
    return true;
}

void skipPlainSpace(TextPointer& p)
{
    while (isPlainSpace(*p))
        ++p;
}

bool skipDigits(TextPointer& p, bool hex, int most)
{
    int count = 0;
    for (; hex ? juce::CharacterFunctions::getHexDigitValue(*p) >= 0 : (*p >= '0' && *p <= '9'); ++p)
        if (++count > most)
            return false;
    return count > 0;
}

// At '&': one of the five named references or a character reference, as the framework's writer makes them.
bool skipReference(TextPointer& p)
{
    ++p;
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
    {
        const auto length = static_cast<int>(std::strlen(name));
        if (p.compareUpTo(juce::CharPointer_ASCII(name), length) == 0)
        {
            p += length;
            return true;
        }
    }
    if (*p != '#')
        return false;
    ++p;
    const bool hex = *p == 'x';
    if (hex)
        ++p;
    if (!skipDigits(p, hex, hex ? 8 : 12) || *p != ';')
        return false;
    ++p;
    return true;
}

bool skipQuoted(TextPointer& p)
{
    const auto quote = *p;
    if (quote != '"' && quote != '\'')
        return false;
    for (++p; *p != quote;)
    {
        if (*p == 0)
            return false;
        if (*p != '&')
            ++p;
        else if (!skipReference(p))
            return false;
    }
    ++p;
    return true;
}

// Whether the elements of a text in the plain form our state is written in (declarations, elements with
// quoted attributes, text and the references above) nest no deeper than the limit, walked the way the
// framework's parser walks it; nothing when the text holds anything else: comments, CDATA, other
// references, unusual white space.
std::optional<bool> plainNestingFits(const juce::String& text)
{
    auto p = text.getCharPointer();
    for (skipPlainSpace(p); p.compareUpTo(juce::CharPointer_ASCII("<?"), 2) == 0; skipPlainSpace(p))
    {
        const auto end = (p + 2).indexOf(juce::CharPointer_ASCII("?>"));
        if (end < 0)
            return std::nullopt;
        p += end + 4;
    }
    if (*p != '<')
        return std::nullopt;

    int open = 0;
    for (;;)
    {
        ++p; // the '<' of a start tag
        if (open + 1 > deepestNesting)
            return false;
        if (!skipName(p))
            return std::nullopt;
        for (;;)
        {
            skipPlainSpace(p);
            if (*p == '>' || (*p == '/' && p[1] == '>'))
                break;
            if (!skipName(p))
                return std::nullopt;
            skipPlainSpace(p);
            if (*p != '=')
                return std::nullopt;
            ++p;
            skipPlainSpace(p);
            if (!skipQuoted(p))
                return std::nullopt;
        }
        if (*p == '>')
            ++open;
        p += *p == '>' ? 1 : 2;

        for (;;) // the content up to the next start tag
        {
            if (open == 0)
                return true;
            const auto c = *p;
            if (c == 0)
                return std::nullopt;
            if (c == '&')
            {
                if (!skipReference(p))
                    return std::nullopt;
            }
            else if (c != '<')
                ++p;
            else if (p[1] != '/')
                break;
            else
            {
                const auto end = p.indexOf(static_cast<juce::juce_wchar>('>'));
                if (end < 0)
                    return std::nullopt;
                p += end + 1;
                --open;
            }
        }
    }
}

// The framework's reader skips a hexadecimal character reference's terminator when the text ends
// inside one, and goes on reading past the end of the text.
bool endsInHexReference(const juce::String& text)
{
    const auto digits = text.length() - text.trimCharactersAtEnd("0123456789abcdefABCDEF").length();
    const auto head = text.dropLastCharacters(digits);
    return head.endsWith("&#x") || head.endsWith("&#X");
}
} // namespace

// The XML text of a state block as the framework's reader takes it: the bytes after the header,
// cut to the length field and to the block, as UTF-8. Nothing when a header check fails or the
// text is too long to be ours. The text is repaired before the guards below or the parser see it;
// they stop at the first zero byte, so that is where it ends.
std::optional<juce::String> stateText(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9 || juce::ByteOrder::littleEndianInt(data) != stateMagic)
        return std::nullopt;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (length <= 0)
        return std::nullopt;
    const auto textBytes = std::min(length, sizeInBytes - 8);
    if (textBytes > longestStateText)
        return std::nullopt;
    const std::string_view bytes(static_cast<const char*>(data) + 8, static_cast<size_t>(textBytes));
    return fromRepairedUtf8(bytes.substr(0, bytes.find('\0')));
}

// Texts that the framework's XML parser cannot take are refused before it sees them. It recurses
// once per element level, so a text nested hundreds of thousands deep would overflow the host
// thread's stack; it expands an entity that a document type declares to refer to itself without
// end; and it loops for ever on a processing instruction followed by text inside an element.
// Texts in the plain form our state is written in (two levels deep) are measured exactly. Any
// other text is judged by its count of '<' that may open an element, which bounds the depth
// whatever the parser makes of it, and may hold processing instructions only before its root.
bool isSafeToParse(const juce::String& text)
{
    if (text.contains("<!DOCTYPE"))
        return false;
    if (const auto fits = plainNestingFits(text))
        return *fits;
    if (endsInHexReference(text))
        return false;
    int openings = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;
        const auto next = p[1];
        if (next == '?' && openings > 0)
            return false;
        if (next != '/' && next != '?' && next != '!' && ++openings > deepestNesting)
            return false;
    }
    return true;
}
} // namespace corvane
