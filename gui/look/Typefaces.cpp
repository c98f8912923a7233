#include "gui/look/Typefaces.h"

#include "FontData.h"

#include <array>

namespace corvane::gui
{
struct Faces
{
    std::array<juce::Typeface::Ptr, 4> typefaces;
};

namespace
{
struct EmbeddedFont
{
    const char* data;
    int size;
};

// In Face order.
const std::array<EmbeddedFont, 4> embeddedFonts { { { FontData::InterLight_otf, FontData::InterLight_otfSize },
                                                    { FontData::InterRegular_otf, FontData::InterRegular_otfSize },
                                                    { FontData::InterSemiBold_otf, FontData::InterSemiBold_otfSize },
                                                    { FontData::InterBold_otf, FontData::InterBold_otfSize } } };
} // namespace

std::shared_ptr<Faces> getFaces()
{
    // Several plug-in instances in one process meet here; the lock covers the check and the creation.
    static juce::SpinLock lock;
    static std::weak_ptr<Faces> cache;

    const juce::SpinLock::ScopedLockType hold(lock);
    if (auto shared = cache.lock())
        return shared;

    auto faces = std::make_shared<Faces>();
    for (size_t i = 0; i < embeddedFonts.size(); ++i)
        faces->typefaces[i] = juce::Typeface::createSystemTypefaceFor(embeddedFonts[i].data,
                                                                      static_cast<size_t>(embeddedFonts[i].size));
    cache = faces;
    return faces;
}

void releaseFaces(std::shared_ptr<Faces>* holder)
{
    delete holder;
}

juce::Font font(float height, int face)
{
    const auto faces = getFaces();
    return juce::Font(faces->typefaces[static_cast<size_t>(face)]).withHeight(height);
}

float textWidth(const juce::Font& f, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox(0, -1, true).getWidth();
}
} // namespace corvane::gui
