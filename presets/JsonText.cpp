#include "presets/JsonText.h"

#include "presets/JsonParser.h"

#include <cmath>

namespace corvane
{
namespace
{
constexpr const char* lineEnd = "\r\n";
constexpr int indentStep = 2;
constexpr int deepestNesting = 64;
// A preset file holds at most 61 properties (five keys and one value per parameter) and about 70
// values, favourites.json one property and a value per star. These leave room for far more while
// capping what the parser builds, and they are what the user files have always been held to.
constexpr int mostProperties = 1024;
constexpr int mostValues = 16384;

// Drops the trailing zeros of a fixed or exponent form, keeping one digit after the point,
// and shortens the exponent to its sign and significant digits ("e+07" becomes "e7").
std::string shortenNumber(const std::string& text)
{
    const auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    const auto point = mantissa.find('.');
    if (point != std::string::npos)
    {
        auto last = mantissa.find_last_not_of('0');
        if (last == point)
            ++last;
        mantissa.erase(last + 1);
    }
    if (ePos == std::string::npos)
        return mantissa;

    std::string exponent = text.substr(ePos + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
        exponent.erase(0, 1);
    exponent.erase(0, exponent.find_first_not_of('0'));
    if (exponent.empty())
        return mantissa;
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}

void appendString(std::string& out, const std::string& text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7F)
                {
                    out += "\\u00";
                    out += hexDigits[byte >> 4];
                    out += hexDigits[byte & 0x0F];
                }
                else
                {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendValue(std::string& out, const juce::var& value, int indent);

template <typename Items, typename AppendItem>
void appendContainer(std::string& out, char open, char close, const Items& items, int indent, AppendItem appendItem)
{
    out += open;
    const bool isArray = open == '[';
    if (isArray && items.isEmpty())
    {
        out += close;
        return;
    }
    out += lineEnd;
    for (int i = 0; i < items.size(); ++i)
    {
        out.append(static_cast<size_t>(indent + indentStep), ' ');
        appendItem(i);
        if (i + 1 < items.size())
            out += ',';
        out += lineEnd;
    }
    out.append(static_cast<size_t>(indent), ' ');
    out += close;
}

void appendValue(std::string& out, const juce::var& value, int indent)
{
    if (value.isString())
        appendString(out, value.toString().toStdString());
    else if (value.isVoid())
        out += "null";
    else if (value.isUndefined())
        out += "undefined";
    else if (value.isBool())
        out += static_cast<bool>(value) ? "true" : "false";
    else if (value.isDouble())
        out += jsonNumberText(static_cast<double>(value));
    else if (const auto* array = value.getArray())
        appendContainer(out, '[', ']', *array, indent,
                        [&](int i) { appendValue(out, array->getReference(i), indent + indentStep); });
    else if (auto* object = value.getDynamicObject())
    {
        const auto& properties = object->getProperties();
        appendContainer(out, '{', '}', properties, indent, [&](int i) {
            appendString(out, properties.getName(i).toString().toStdString());
            out += ": ";
            appendValue(out, properties.getValueAt(i), indent + indentStep);
        });
    }
    else
        out += value.toString().toStdString();
}

// Whether the parser may be given the text:
// - it recurses once per level of nesting, so a file of a million '[' would overflow the stack;
// - it builds a value for every property and element, which the caps keep to about a millisecond
//   a file;
// - a text that stops after a minus sign (and white space) inside the root made the framework's
//   parser read past the text's end, so such texts were refused, and still are.
// Strings are followed as the parser follows them, so what they hold counts for nothing, and the
// scan stops where the root ends, as the parser does.
bool parserCanTake(const juce::String& text)
{
    int depth = 0;
    int properties = 0;
    int values = 0;
    bool endsAfterSign = false;
    juce::juce_wchar quote = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == '\\')
            {
                if (p.isEmpty())
                    break;
                p.getAndAdvance();
            }
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (juce::CharacterFunctions::isWhitespace(c))
            continue;
        endsAfterSign = c == '-' && depth > 0;
        if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > deepestNesting)
            return false;
        else if ((c == ']' || c == '}') && --depth == 0)
            return true;
        else if (c == ':' && ++properties > mostProperties)
            return false;
        if ((c == '[' || c == '{' || c == ',') && ++values > mostValues)
            return false;
    }
    return !endsAfterSign;
}
} // namespace

std::string jsonNumberText(double value)
{
    if (!std::isfinite(value))
        return "null";
    const double magnitude = std::abs(value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return shortenNumber(juce::String(value, 15, true).toStdString());
    if (static_cast<double>(static_cast<int>(value)) == value)
        return juce::String(value, 1).toStdString();
    return shortenNumber(juce::String(value, 15).toStdString());
}

std::string toJsonText(const juce::var& value)
{
    std::string out;
    appendValue(out, value, 0);
    return out;
}

juce::var parseJsonFile(const juce::String& text)
{
    if (!parserCanTake(text))
        return {};
    return parseJson(text);
}
} // namespace corvane
