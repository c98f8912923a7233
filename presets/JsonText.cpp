#include "presets/JsonText.h"

#include "presets/JsonParser.h"

#include <cmath>

namespace corvane
{
namespace
{
constexpr const char* lineEnd = "\r\n";
constexpr int indentStep = 2;
// A preset file nests two levels deep and holds at most 61 properties (five keys and one value per
// parameter) and about 70 values; favourites.json nests two deep and holds one property and a value
// per star. These leave room for far more while keeping the reader's recursion to a few kilobytes of
// stack, on whatever thread a host runs it, and what it builds to about a millisecond a file; they
// are what the user files have always been held to. The library never writes past them: its writer
// refuses a text that this reader would refuse (writeUserFileText).
constexpr JsonCaps userFileCaps { 64, 1024, 16384 };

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
    return parseJson(text, userFileCaps);
}
} // namespace corvane
