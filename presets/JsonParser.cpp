#include "presets/JsonParser.h"

#include "presets/JsonObject.h"
#include "presets/Utf8Text.h"

#include <string>

namespace corvane
{
namespace
{
using juce::CharacterFunctions;
using TextPointer = juce::String::CharPointerType;

// The most exponent digits, leading zeros aside, that the framework's number reader can gather in
// its int without overflowing it.
constexpr int mostExponentDigits = 9;

// The framework's number reader gathers an exponent's digits in an int without a bound, so an
// exponent of ten digits or more overflows it: undefined behaviour, and in practice a power of ten
// picked by the wrap. Every such exponent lies far outside the double range, so it is read as the
// largest one of nine digits, for which the framework gives what it gives any exponent beyond the
// range: an infinity or a zero of the number's sign. Every other number is read as it is. The
// digits counted are those the framework's reader takes: it skips white space and one sign first,
// and the JSON reader hands it such a sign when one follows the minus sign ("--1e99", "- +1e99").
double readNumberText(TextPointer& at)
{
    auto p = at.findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;
    int mantissaDigits = 0;
    for (; p.isDigit(); ++p)
        ++mantissaDigits;
    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            ++mantissaDigits;
    if (mantissaDigits == 0 || (*p != 'e' && *p != 'E'))
        return CharacterFunctions::readDoubleValue(at);
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    const auto exponentDigits = p;
    while (*p == '0')
        ++p;
    int significant = 0;
    for (auto q = p; q.isDigit() && significant <= mostExponentDigits; ++q)
        ++significant;
    if (significant <= mostExponentDigits)
        return CharacterFunctions::readDoubleValue(at);

    juce::String bounded(at, exponentDigits);
    bounded << juce::String::repeatedString("9", mostExponentDigits);
    while (p.isDigit())
        ++p;
    at = p;
    auto text = bounded.getCharPointer();
    return CharacterFunctions::readDoubleValue(text);
}

// Walks the text character by character as the framework's parser does, so that its decoding,
// white space and number reading are the framework's own, but stops at the end of the text.
// Each cap is checked where it is spent: a level of nesting as an object or array is entered, a
// property as its name is read, a value as it is read.
class Reader
{
public:
    Reader(juce::String::CharPointerType text, const JsonCaps& caps) : at(text), caps(caps) {}

    bool readRoot(juce::var& out)
    {
        skipWhiteSpace();
        if (take('{'))
            return readObject(out, 1);
        if (take('['))
            return readArray(out, 1);
        return at.isEmpty();
    }

private:
    juce::String::CharPointerType at;
    const JsonCaps caps;
    int properties = 0;
    int values = 0;
    std::string lastString; // the UTF-8 of the string read last

    void skipWhiteSpace()
    {
        while (CharacterFunctions::isWhitespace(*at))
            ++at;
    }

    bool take(char c)
    {
        if (*at != static_cast<juce::juce_wchar>(c))
            return false;
        ++at;
        return true;
    }

    bool takeAll(const char* word)
    {
        while (*word != 0)
            if (!take(*word++))
                return false;
        return true;
    }

    // A value inside an object or array; level is the one an object or array read here takes.
    bool readValue(juce::var& out, int level)
    {
        if (++values > caps.values)
            return false;
        skipWhiteSpace();
        if (at.isEmpty())
            return false;
        const auto start = at;
        switch (const auto c = at.getAndAdvance())
        {
            case '{': return readObject(out, level);
            case '[': return readArray(out, level);
            case '"':
            case '\'':
                if (!readString(c))
                    return false;
                out = fromUtf8(lastString);
                return true;
            case '-': skipWhiteSpace(); return readNumber(true, out);
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9': at = start; return readNumber(false, out);
            case 't': out = true; return takeAll("rue");
            case 'f': out = false; return takeAll("alse");
            case 'n': out = juce::var(); return takeAll("ull");
            default: return false;
        }
    }

    // Reads up to the closing quote into lastString. Escapes as the framework reads them: \u takes
    // four hex digits and gives that UTF-16 unit alone, so a surrogate pair gives two characters;
    // an unknown escape gives the escaped character. A zero character, escaped or not, is an error.
    bool readString(juce::juce_wchar quote)
    {
        lastString.clear();
        for (;;)
        {
            if (at.isEmpty())
                return false;
            auto c = at.getAndAdvance();
            if (c == quote)
                break;
            if (c == '\\')
            {
                if (at.isEmpty())
                    return false;
                c = at.getAndAdvance();
                switch (c)
                {
                    case 'a': c = '\a'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'u':
                        c = 0;
                        for (int i = 0; i < 4; ++i)
                        {
                            const auto digit = at.isEmpty() ? -1
                                                            : CharacterFunctions::getHexDigitValue(at.getAndAdvance());
                            if (digit < 0)
                                return false;
                            c = static_cast<juce::juce_wchar>((c << 4) + static_cast<juce::juce_wchar>(digit));
                        }
                        break;
                    default: break;
                }
            }
            if (c == 0)
                return false;
            appendUtf8(c);
        }
        return true;
    }

    // As the framework's strings encode a character, surrogates included.
    void appendUtf8(juce::juce_wchar c)
    {
        char bytes[4];
        juce::CharPointer_UTF8 end(bytes);
        end.write(c);
        lastString.append(bytes, juce::CharPointer_UTF8::getBytesRequiredFor(c));
    }

    // Digits alone make an int, or an int64 from 2^31 on, wrapping past 64 bits; a point or an
    // exponent makes the framework read the whole number again as a double. After a minus sign the
    // first character counts as a digit whatever it is, as the framework's reader has it.
    bool readNumber(bool negative, juce::var& out)
    {
        if (at.isEmpty())
            return false;
        const auto start = at;
        juce::int64 magnitude = at.getAndAdvance() - '0';
        for (;;)
        {
            const auto before = at;
            const juce::juce_wchar c = at.isEmpty() ? 0 : at.getAndAdvance();
            const auto digit = static_cast<int>(c) - '0';
            if (juce::isPositiveAndBelow(digit, 10))
            {
                magnitude = static_cast<juce::int64>(static_cast<juce::uint64>(magnitude) * 10u
                                                     + static_cast<juce::uint64>(digit));
                continue;
            }
            if (c == 'e' || c == 'E' || c == '.')
            {
                at = start;
                const double value = readNumberText(at);
                out = negative ? -value : value;
                return true;
            }
            if (CharacterFunctions::isWhitespace(c) || c == ',' || c == '}' || c == ']' || c == 0)
            {
                at = before;
                break;
            }
            return false;
        }
        const auto value = negative ? static_cast<juce::int64>(0u - static_cast<juce::uint64>(magnitude)) : magnitude;
        out = (magnitude >> 31) != 0 ? juce::var(value) : juce::var(static_cast<int>(value));
        return true;
    }

    bool readObject(juce::var& out, int level)
    {
        if (level > caps.deepest)
            return false;
        auto* object = new JsonObject();
        out = juce::var(object);
        for (;;)
        {
            skipWhiteSpace();
            if (take('}'))
                return true;
            if (!take('"') || ++properties > caps.properties)
                return false;
            if (!readString('"') || lastString.empty())
                return false;
            auto name = lastString;
            skipWhiteSpace();
            if (!take(':'))
                return false;
            juce::var value;
            if (!readValue(value, level + 1))
                return false;
            object->set(std::move(name), std::move(value));
            skipWhiteSpace();
            if (take(','))
                continue;
            if (take('}'))
                return true;
            return false;
        }
    }

    bool readArray(juce::var& out, int level)
    {
        if (level > caps.deepest)
            return false;
        out = juce::Array<juce::var>();
        auto& items = *out.getArray();
        for (;;)
        {
            skipWhiteSpace();
            if (take(']'))
                return true;
            if (at.isEmpty())
                return false;
            juce::var item;
            if (!readValue(item, level + 1))
                return false;
            items.add(std::move(item));
            skipWhiteSpace();
            if (take(','))
                continue;
            if (take(']'))
                return true;
            return false;
        }
    }
};
} // namespace

juce::var parseJson(const juce::String& text, const JsonCaps& caps)
{
    juce::var root;
    Reader reader(text.getCharPointer(), caps);
    return reader.readRoot(root) ? root : juce::var();
}
} // namespace corvane
