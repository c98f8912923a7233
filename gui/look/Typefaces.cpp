/*
 * Builds the four text faces from font data compiled into the program. Each face is wrapped in a
 * FallbackTypeface that tries the face's own font first and then two fallback fonts for characters
 * it lacks. getFaces shares the set through a weak_ptr cache, so a new set is built only after
 * every holder has let go. font and charactersWithoutGlyph each take a share for the length of the
 * call. The glyph coverage maps are read once into a function-local static that outlives every
 * set, because each FallbackTypeface keeps pointers into it.
 */
#include "gui/look/Typefaces.h"

#include "FontData.h"
#include "gui/look/FallbackTypeface.h"

#include <array>

namespace corvane::gui
{
struct Faces
{
    // Indexed by Face; createFaces fills every entry with a FallbackTypeface.
    std::array<juce::Typeface::Ptr, 4> typefaces;
};

namespace
{
struct EmbeddedFont
{
    const char* data;
    int size;

    // The coverage is read from the same bytes the typeface is created from, so the map matches
    // the font it guards.
    GlyphCoverage coverage() const { return { data, static_cast<size_t>(size) }; }
    juce::Typeface::Ptr create() const
    {
        return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
    }
};

// In Face order.
const std::array<EmbeddedFont, 4> embeddedFonts { { { FontData::InterLight_otf, FontData::InterLight_otfSize },
                                                    { FontData::InterRegular_otf, FontData::InterRegular_otfSize },
                                                    { FontData::InterSemiBold_otf, FontData::InterSemiBold_otfSize },
                                                    { FontData::InterBold_otf, FontData::InterBold_otfSize } } };

// Tried in this order for what a face lacks: "▸" is in DejaVu Sans, "⌕" only in DejaVu Sans Mono.
const std::array<EmbeddedFont, 2> fallbackFonts { { { FontData::DejaVuSans_ttf, FontData::DejaVuSans_ttfSize },
                                                    { FontData::DejaVuSansMono_ttf,
                                                      FontData::DejaVuSansMono_ttfSize } } };

// The character maps never change, so they are read once for the life of the library.
struct Coverages
{
    // Every FallbackTypeface points at these entries, so their addresses must stay fixed; keeping
    // the object in the static inside coverages() ensures that.
    std::array<GlyphCoverage, 4> faces { embeddedFonts[0].coverage(), embeddedFonts[1].coverage(),
                                         embeddedFonts[2].coverage(), embeddedFonts[3].coverage() };
    std::array<GlyphCoverage, 2> fallbacks { fallbackFonts[0].coverage(), fallbackFonts[1].coverage() };
};

const Coverages& coverages()
{
    // Initialised on the first call only; C++ makes this initialisation thread-safe, so concurrent
    // first callers still get a single read.
    static const Coverages read;
    return read;
}

std::shared_ptr<Faces> createFaces()
{
    const auto& maps = coverages();
    // The two fallback typefaces are created once per set and shared by all four faces' font
    // lists.
    std::array<juce::Typeface::Ptr, 2> fallbacks;
    for (size_t i = 0; i < fallbacks.size(); ++i)
        fallbacks[i] = fallbackFonts[i].create();

    auto faces = std::make_shared<Faces>();
    for (size_t i = 0; i < embeddedFonts.size(); ++i)
    {
        // The face's own font comes first, so it wins for every character it covers; the fallbacks
        // follow in fallbackFonts order.
        std::vector<FallbackTypeface::Font> fonts { { embeddedFonts[i].create(), &maps.faces[i] } };
        for (size_t f = 0; f < fallbacks.size(); ++f)
            fonts.push_back({ fallbacks[f], &maps.fallbacks[f] });
        faces->typefaces[i] = new FallbackTypeface(std::move(fonts));
    }
    return faces;
}
} // namespace

std::shared_ptr<Faces> getFaces()
{
    // Several plug-in instances in one process meet here; the lock covers the check and the creation.
    static juce::SpinLock lock;
    // Holds no share itself: once the last holder releases, the set is destroyed and the next call
    // builds a fresh one.
    static std::weak_ptr<Faces> cache;

    const juce::SpinLock::ScopedLockType hold(lock);
    // lock() yields null once every share is gone, which sends the call on to creation.
    if (auto shared = cache.lock())
        return shared;

    auto faces = createFaces();
    cache = faces;
    return faces;
}

void releaseFaces(std::shared_ptr<Faces>* holder)
{
    // Deleting the heap-held shared_ptr drops its share; if that share was the last, the whole set
    // is destroyed with it.
    delete holder;
}

juce::Font font(float height, int face)
{
    const auto faces = getFaces();
    // face indexes the four-entry array directly, so only 0..3 are valid. The Font holds its own
    // reference-counted pointer to the typeface, so it stays usable after this call's share of the
    // set is dropped.
    return juce::Font(faces->typefaces[static_cast<size_t>(face)]).withHeight(height);
}

float textWidth(const juce::Font& f, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, text, 0.0f, 0.0f);
    // Start 0 with count -1 takes every glyph, and true counts whitespace, so trailing spaces add
    // to the width.
    return glyphs.getBoundingBox(0, -1, true).getWidth();
}

juce::String charactersWithoutGlyph(const juce::String& text, int face)
{
    const auto faces = getFaces();
    // A reference dynamic_cast throws std::bad_cast on a mismatch; every entry built by
    // createFaces is a FallbackTypeface.
    const auto& typeface = dynamic_cast<const FallbackTypeface&>(*faces->typefaces[static_cast<size_t>(face)]);
    juce::String missing;
    // fontFor gives a negative index when no font in the face's list covers the character;
    // containsChar keeps repeats out, so a missing character seen three times appears once.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (typeface.fontFor(*p) < 0 && !missing.containsChar(*p))
            missing += juce::String::charToString(*p);
    return missing;
}
} // namespace corvane::gui
