/*
 * Checks the layout the page builders produce in EditorContent, without an editor window. Every
 * section frame, knob, selector and chip is found among a page slot's owned children and compared
 * with its expected bounds, labels, roles and parents. The expected layout is written out as data
 * in layouts(). Further tests check creation order, that each page's display follows its own
 * parameters, and that controls bound to one parameter stay in step.
 */
#include "gui/pages/Pages.h"

#include "gui/EditorContent.h"
#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/SectionFrame.h"
#include "gui/widgets/Segmented.h"
#include "gui/widgets/ToggleChip.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// One expected knob: its parameter id, its label and its top-left corner inside its section frame.
// Every knob is expected to be 62 by 79.
struct KnobAt
{
    std::string id;
    const char* label;
    int x, y;
};

// One expected section frame: its title, role, y and height in page coordinates, and its knobs in
// child order. x and width are the same for every frame.
struct SectionAt
{
    const char* title;
    Role role;
    int y, height;
    std::vector<KnobAt> knobs;
};

struct PageLayout
{
    int page;
    std::vector<SectionAt> sections;
};

// Both oscillator pages use one knob grid, so the ids are built from the prefix. The first row
// sits at y 26 and the second at y 109, with columns at the four xs. With o2_, row 1 column 1
// gives o2_uni, labelled UNISON, at (88, 109).
std::vector<KnobAt> oscKnobs(const char* prefix)
{
    std::vector<KnobAt> knobs;
    const char* rows[2][4][2] {
        { { "oct", "OCTAVE" }, { "semi", "SEMI" }, { "fine", "FINE" }, { "level", "LEVEL" } },
        { { "pw", "PW" }, { "uni", "UNISON" }, { "detune", "DETUNE" }, { "spread", "SPREAD" } }
    };
    const int xs[] { 12, 88, 162, 238 };
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            knobs.push_back({ prefix + std::string(rows[r][k][0]), rows[r][k][1], xs[k], r == 0 ? 26 : 109 });
    return knobs;
}

// The section frames of every page, in page coordinates, and the knobs in each frame.
std::vector<PageLayout> layouts()
{
    // Pages 0 and 1 each hold their own MIX frame with the same expected layout, so one value
    // serves both.
    const SectionAt mix { "MIX", Role::Osc, 204, 113, { { "sub", "SUB", 88, 26 }, { "noise", "NOISE", 162, 26 } } };
    // vel_cut appears twice, as VELOCITY on the FILTER page and as TO CUTOFF in the VELOCITY
    // section. So one parameter is expected on knobs of two pages.
    return {
        { 0, { { "OSC 1", Role::Osc, 0, 196, oscKnobs("o1_") }, mix } },
        { 1, { { "OSC 2", Role::Osc, 0, 196, oscKnobs("o2_") }, mix } },
        { 2,
          { { "FILTER",
              Role::Filter,
              0,
              196,
              { { "cutoff", "CUTOFF", 50, 26 },
                { "res", "RES", 125, 26 },
                { "drive", "DRIVE", 200, 26 },
                { "f_env", "ENV AMT", 50, 109 },
                { "keytrk", "KEY TRACK", 125, 109 },
                { "vel_cut", "VELOCITY", 200, 109 } } } } },
        { 3,
          { { "AMP ENVELOPE",
              Role::Env,
              0,
              113,
              { { "aenv_a", "ATTACK", 12, 26 },
                { "aenv_d", "DECAY", 88, 26 },
                { "aenv_s", "SUSTAIN", 162, 26 },
                { "aenv_r", "RELEASE", 238, 26 } } },
            { "FILTER ENVELOPE",
              Role::Env,
              121,
              113,
              { { "fenv_a", "ATTACK", 12, 26 },
                { "fenv_d", "DECAY", 88, 26 },
                { "fenv_s", "SUSTAIN", 162, 26 },
                { "fenv_r", "RELEASE", 238, 26 } } },
            { "VELOCITY",
              Role::Env,
              242,
              113,
              { { "vel_amp", "TO AMP", 88, 26 }, { "vel_cut", "TO CUTOFF", 162, 26 } } } } },
        { 4,
          { { "LFO",
              Role::Lfo,
              0,
              113,
              { { "lfo_rate", "RATE", 12, 26 },
                { "lfo_pitch", "TO PITCH", 88, 26 },
                { "lfo_cut", "TO CUTOFF", 162, 26 },
                { "lfo_pw", "TO PW", 238, 26 } } },
            { "VOICE", Role::Lfo, 121, 147, { { "glide", "GLIDE", 88, 60 }, { "bend", "BEND", 162, 60 } } } } },
        { 5,
          { { "CHORUS",
              Role::Fx,
              0,
              113,
              { { "ch_mix", "MIX", 50, 26 }, { "ch_rate", "RATE", 125, 26 }, { "ch_depth", "DEPTH", 200, 26 } } },
            { "DELAY",
              Role::Fx,
              121,
              113,
              { { "dl_mix", "MIX", 50, 26 }, { "dl_time", "TIME", 125, 26 }, { "dl_fb", "FEEDBACK", 200, 26 } } },
            { "REVERB",
              Role::Fx,
              242,
              113,
              { { "rv_mix", "MIX", 12, 26 },
                { "rv_size", "SIZE", 88, 26 },
                { "rv_decay", "DECAY", 162, 26 },
                { "rv_damp", "DAMPING", 238, 26 } } } } },
    };
}

// Builds only the editor content on a processor fixture, with its own theme source.
struct PagesTest : ::testing::Test
{
    ProcessorFixture fixture;
    // Holds the shared typeface set for the whole test, so it is not freed and rebuilt between
    // fonts.
    std::shared_ptr<Faces> faces = getFaces();
    ThemeSource theme;
    EditorContent content { *fixture.processor, theme };

    const PageSlot& slot(int page) { return content.pageSlot(page); }

    // Filters the slot's owned children by dynamic type and keeps their creation order, which the
    // layout checks rely on to match index by index.
    template <typename Type>
    std::vector<const Type*> owned(int page)
    {
        std::vector<const Type*> found;
        for (const auto& c : slot(page).children)
            if (auto* t = dynamic_cast<const Type*>(c.get()))
                found.push_back(t);
        return found;
    }
};
} // namespace

TEST_F(PagesTest, SectionsStackInTheRightColumnWithTheirKnobsInRows)
{
    for (const auto& layout : layouts())
    {
        SCOPED_TRACE(layout.page);
        const auto frames = owned<SectionFrame>(layout.page);
        ASSERT_EQ(frames.size(), layout.sections.size());
        for (size_t s = 0; s < frames.size(); ++s)
        {
            const auto& expected = layout.sections[s];
            SCOPED_TRACE(expected.title);
            const auto* frame = frames[s];
            EXPECT_EQ(frame->title, expected.title);
            EXPECT_EQ(frame->role, expected.role);
            EXPECT_FALSE(frame->dark);
            // Frames are children of the page component itself, not of the display.
            EXPECT_EQ(frame->getParentComponent(), &slot(layout.page).page);
            // Every frame sits in the right column at x 424, 312 wide; only y and height vary.
            EXPECT_EQ(frame->getBounds(), juce::Rectangle<int>(424, expected.y, 312, expected.height));

            std::vector<const Knob*> knobs;
            for (auto* child : frame->getChildren())
                if (auto* knob = dynamic_cast<const Knob*>(child))
                    knobs.push_back(knob);
            ASSERT_EQ(knobs.size(), expected.knobs.size());
            for (size_t k = 0; k < knobs.size(); ++k)
            {
                const auto& e = expected.knobs[k];
                EXPECT_EQ(knobs[k]->getParameter().getParameterID(), juce::String(e.id));
                EXPECT_EQ(knobs[k]->getLabel(), e.label);
                EXPECT_EQ(knobs[k]->getRole(), expected.role);
                EXPECT_FALSE(knobs[k]->showValue);
                // Knob bounds are relative to their frame. Each knob takes its frame's role and
                // has showValue off.
                EXPECT_EQ(knobs[k]->getBounds(), juce::Rectangle<int>(e.x, e.y, 62, 79)) << e.label;
            }
        }
        const auto& last = layout.sections.back();
        // The last frame's bottom must not pass 372. For example, page 5's REVERB ends at 242 +
        // 113 = 355.
        EXPECT_LE(last.y + last.height, 372) << "within the page";
    }
}

TEST_F(PagesTest, SelectorsAndTheChipSitUnderTheDisplaysAndTheModeSitsInTheVoiceSection)
{
    // lfo_wave is 328 wide instead of 412, leaving 8 px before the RETRIG chip at x 336, which is
    // 76 wide and ends at 412. mode is the only selector inside a frame, so its bounds are
    // relative to the VOICE frame.
    const struct
    {
        int page;
        const char* id;
        Role role;
        juce::StringArray labels;
        juce::Rectangle<int> bounds;
        bool inVoiceSection;
    } cases[] {
        { 0, "o1_wave", Role::Osc, { "SAW", "PULSE", "TRI", "SINE" }, { 0, 346, 412, 26 }, false },
        { 1, "o2_wave", Role::Osc, { "SAW", "PULSE", "TRI", "SINE" }, { 0, 346, 412, 26 }, false },
        { 2, "f_type", Role::Filter, { "LP 24", "LP 12", "BP 12", "HP 12" }, { 0, 346, 412, 26 }, false },
        { 4, "lfo_wave", Role::Lfo, { "SINE", "TRI", "SAW", "SQR", "S&H" }, { 0, 346, 328, 26 }, false },
        { 4, "mode", Role::Lfo, { "POLY", "MONO LEGATO" }, { 12, 26, 288, 26 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const Segmented* found = nullptr;
        for (const auto* s : owned<Segmented>(c.page))
            if (s->getParameter().getParameterID() == c.id)
                found = s;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getLabels(), c.labels);
        EXPECT_EQ(found->getRole(), c.role);
        EXPECT_EQ(found->getBounds(), c.bounds);
        const auto* parent = found->getParentComponent();
        if (c.inVoiceSection)
            EXPECT_EQ(dynamic_cast<const SectionFrame*>(parent)->title, "VOICE");
        else
            EXPECT_EQ(parent, &slot(c.page).page);
    }
    for (const int page : { 3, 5 })
        EXPECT_TRUE(owned<Segmented>(page).empty()) << "the envelope and effects displays take the full column";

    const auto chips = owned<ToggleChip>(4);
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->getParameter().getParameterID(), "lfo_retrig");
    EXPECT_EQ(chips[0]->getLabel(), "RETRIG");
    EXPECT_EQ(chips[0]->getRole(), Role::Lfo);
    EXPECT_EQ(chips[0]->getBounds(), juce::Rectangle<int>(336, 346, 76, 26));
}

TEST_F(PagesTest, EveryPageShowsItsDisplayOverTheSelectorRowOrTheWholeColumn)
{
    // A height of 338 leaves room for the selector row at y 346, 8 px lower. A height of 372 fills
    // the column on pages 3 and 5, which have no selector.
    const struct
    {
        int page;
        int height;
    } cases[] { { 0, 338 }, { 1, 338 }, { 2, 338 }, { 3, 372 }, { 4, 338 }, { 5, 372 } };
    for (const auto& c : cases)
    {
        const auto* display = slot(c.page).display.get();
        ASSERT_NE(display, nullptr) << c.page;
        EXPECT_EQ(display->getBounds(), juce::Rectangle<int>(0, 0, 412, c.height)) << c.page;
        EXPECT_EQ(display->getParentComponent(), &slot(c.page).page) << c.page;
    }
    EXPECT_NE(dynamic_cast<const FilterDisplay*>(slot(2).display.get()), nullptr);
    EXPECT_NE(dynamic_cast<const EnvDisplay*>(slot(3).display.get()), nullptr);
    EXPECT_NE(dynamic_cast<const FxDisplay*>(slot(5).display.get()), nullptr);

    EXPECT_NE(dynamic_cast<const OscDisplay*>(slot(0).display.get()), nullptr);
    EXPECT_NE(dynamic_cast<const OscDisplay*>(slot(1).display.get()), nullptr);
    EXPECT_NE(dynamic_cast<const LfoDisplay*>(slot(4).display.get()), nullptr);

    // Each oscillator page's display follows its own oscillator.
    auto& osc2Display = const_cast<ParamView&>(*slot(1).display);
    auto& osc1Display = const_cast<ParamView&>(*slot(0).display);
    auto& osc2Repaints = countRepaints(osc2Display);
    auto& osc1Repaints = countRepaints(osc1Display);
    fixture.setPlain("o2_detune", 40.0f);
    corvane::testing::pumpMessages();
    EXPECT_EQ(osc2Repaints.count, 1);
    EXPECT_EQ(osc1Repaints.count, 0);
}

TEST_F(PagesTest, EveryControlIsOwnedByItsSlotInCreationOrder)
{
    // The oscillator page: its selector, the OSC section's eight knobs and frame, the MIX section's two and frame.
    const auto& children = slot(0).children;
    // The 13 children are: the selector, the OSC frame's eight knobs, that frame, the MIX frame's
    // two knobs and that frame. Each control is listed before the frame that adopts it.
    ASSERT_EQ(children.size(), 13u);
    EXPECT_NE(dynamic_cast<const Segmented*>(children[0].get()), nullptr);
    for (size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(children[i]->getParentComponent(), children[9].get()) << i;
    EXPECT_NE(dynamic_cast<const SectionFrame*>(children[9].get()), nullptr);
    EXPECT_EQ(children[10]->getParentComponent(), children[12].get());
    EXPECT_NE(dynamic_cast<const SectionFrame*>(children[12].get()), nullptr);

    // The LFO page: the mode selector joins the list before the VOICE frame that holds it.
    const auto& lfo = slot(4).children;
    // The LFO page has eleven children; mode, at index 7, is parented to the VOICE frame at index
    // 10, the last one.
    ASSERT_EQ(lfo.size(), 2u + 5u + 1u + 3u);
    EXPECT_EQ(dynamic_cast<const Segmented*>(lfo[7].get())->getParameter().getParameterID(), "mode");
    EXPECT_EQ(lfo[7]->getParentComponent(), lfo[10].get());
}

TEST_F(PagesTest, ChoosingPulseOnTheSelectorShowsPulseInTheTile)
{
    auto& selector = const_cast<Segmented&>(*owned<Segmented>(0)[0]);
    GestureLog log(*fixture.processor);
    // The selector is 412 wide with four segments of 103 px, so x 154.5 is the middle of the
    // second, PULSE. One click must send a begin, a set and an end.
    click(selector, 412.0f * 1.5f / 4.0f);
    EXPECT_EQ(log.kinds(), "bse");
    corvane::testing::pumpMessages();
    // The tile's summary is checked only after pending messages are pumped.
    EXPECT_TRUE(slot(0).tile->getSummary().startsWith("PULSE"));
}

TEST_F(PagesTest, TheSubLevelsThreeKnobsMoveTogether)
{
    // sub has a knob in the MIX frame of both oscillator pages and one in the PERFORM strip, three
    // in all.
    std::vector<Knob*> subs;
    for (const int page : { 0, 1 })
        for (const auto* knob : owned<Knob>(page))
            if (knob->getParameter().getParameterID() == "sub")
                subs.push_back(const_cast<Knob*>(knob));
    for (const auto& knob : content.getPerformKnobs())
        if (knob->getParameter().getParameterID() == "sub")
            subs.push_back(knob.get());
    ASSERT_EQ(subs.size(), 3u);

    // Each knob takes a turn as the one dragged, so every pairing of a dragged knob with a
    // repainted knob is covered.
    for (size_t turned = 0; turned < subs.size(); ++turned)
    {
        SCOPED_TRACE(turned);
        std::vector<RepaintCounter*> repaints;
        for (auto* knob : subs)
        {
            repaints.push_back(&countRepaints(*knob));
            // Counters are reset on each turn, so repaints from the previous drag do not count.
            repaints.back()->count = 0;
        }
        const float before = fixture.parameter("sub").getValue();
        auto& knob = *subs[turned];
        knob.mouseDown(mouseEvent(knob, { 31.0f, 40.0f }, leftButton()));
        knob.mouseDrag(mouseEvent(knob, { 31.0f, 10.0f }, leftButton()));
        knob.mouseUp(mouseEvent(knob, { 31.0f, 10.0f }, juce::ModifierKeys()));
        // Dragging 30 px up, from y 40 to y 10, must raise the normalised value by 0.1. Every sub
        // knob must repaint, not only the dragged one.
        EXPECT_NEAR(fixture.parameter("sub").getValue(), before + 0.1f, 1e-4f);
        for (size_t other = 0; other < subs.size(); ++other)
            EXPECT_GT(repaints[other]->count, 0) << other;
    }
}
