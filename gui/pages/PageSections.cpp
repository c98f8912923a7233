/*
 * Helpers the page builders share to lay out a page. makeSection builds a titled frame in the
 * section column holding centred rows of knobs. placeDisplay sets the display in the display
 * column, and addSelector adds a segmented control for a choice parameter. Each control is owned
 * by the PageSlot, while the page or a frame holds it only as a child. Sections stack because each
 * makeSection call returns the y at which the next one starts.
 */
#include "gui/pages/PageSections.h"

#include "gui/widgets/Knob.h"
#include "gui/widgets/SectionFrame.h"
#include "gui/widgets/Segmented.h"

namespace corvane::gui
{
namespace
{
constexpr float knobWidth = 62.0f;
constexpr float knobGap = 13.0f;
constexpr float rowTop = 26.0f;
constexpr float rowTopBelowExtra = 60.0f;
constexpr float rowGap = 4.0f;
constexpr float sectionGap = 8.0f;

// Looks the id up in the parameter tree; an unknown id stops at the assertion in debug builds.
juce::RangedAudioParameter& parameter(const PageContext& context, const char* id)
{
    auto* p = context.parameters.getParameter(id);
    jassert(p != nullptr);
    return *p;
}
} // namespace

float makeSection(const PageContext& context, PageSlot& slot, float y, const juce::String& title, Role role,
                  KnobRows rows, juce::Component* extra)
{
    auto frame = std::make_unique<SectionFrame>(context.theme);
    frame->setHeading(title, role);

    float top = rowTop;
    if (extra != nullptr)
    {
        frame->addAndMakeVisible(extra);
        // The extra control takes a fixed 288 x 26 strip at (12, 26), which pushes the first knob
        // row down from 26 to 60.
        extra->setBounds(12, 26, 288, 26);
        top = rowTopBelowExtra;
    }

    for (const auto& row : rows)
    {
        const auto n = static_cast<float>(row.size());
        // Centres the row in the 312-wide column. Four knobs span 4 × 62 + 3 × 13 = 287, so x
        // starts at 12.5; three knobs span 212, so x starts at 50.
        float x = (static_cast<float>(sectionWidth) - (knobWidth * n + knobGap * (n - 1.0f))) * 0.5f;
        const int rowY = juce::roundToInt(top);
        // The row's height comes from its last knob's layoutHeight; an empty row leaves h at 0, so
        // top advances by rowGap only.
        float h = 0.0f;
        for (const auto& spec : row)
        {
            auto knob = std::make_unique<Knob>(parameter(context, spec.id), context.theme, role, spec.label);
            frame->addAndMakeVisible(*knob);
            h = knob->layoutHeight();
            knob->setBounds(juce::roundToInt(x), rowY, static_cast<int>(knobWidth), juce::roundToInt(h));
            slot.children.push_back(std::move(knob));
            x += knobWidth + knobGap;
        }
        top += h + rowGap;
    }

    // Takes back the gap after the last row and adds 8 pixels of bottom padding. One row of
    // 40-pixel knobs gives top = 26 + 78.82 + 4 = 108.82, so the frame is 112.82 high.
    const float frameHeight = top - rowGap + 8.0f;
    frame->setBounds(sectionX, juce::roundToInt(y), sectionWidth, juce::roundToInt(frameHeight));
    slot.page.addAndMakeVisible(*frame);
    slot.children.push_back(std::move(frame));
    return y + frameHeight + sectionGap;
}

void placeDisplay(PageSlot& slot, std::unique_ptr<ParamView> display, int height)
{
    display->setBounds(0, 0, displayWidth, height);
    slot.page.addAndMakeVisible(*display);
    // Move-assigning releases any display the slot already held.
    slot.display = std::move(display);
}

void addSelector(const PageContext& context, PageSlot& slot, const char* id, Role role,
                 std::initializer_list<const char*> labels, juce::Rectangle<int> bounds)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*>(&parameter(context, id));
    jassert(choice != nullptr);
    juce::StringArray texts;
    for (const auto* label : labels)
        texts.add(label);
    auto selector = std::make_unique<Segmented>(*choice, context.theme, role, std::move(texts));
    selector->setBounds(bounds);
    slot.page.addAndMakeVisible(*selector);
    slot.children.push_back(std::move(selector));
}
} // namespace corvane::gui
