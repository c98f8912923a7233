#include "plugin/clap/ClapEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane::clap
{
namespace
{
#if JUCE_WINDOWS
constexpr const char* nativeApi = CLAP_WINDOW_API_WIN32;
#else
constexpr const char* nativeApi = CLAP_WINDOW_API_X11;
#endif

// The display scales a host may set. Hosts pass 1 to 4 in practice, and no desktop offers more
// than 5; beyond 8 the editor's smallest size no longer fits even an 8K screen, while at its
// largest (1,800 x 1,120 logical pixels) a scale from 16.5 up needs a window image past 2 GB,
// and the first paint fails. Below 0.5 it shrinks past legibility, and near 0 to nothing, where a
// host's size mapped back into the editor overflows.
constexpr double smallestScale = 0.5;
constexpr double largestScale = 8.0;

// Small whole numbers with the given ratio, for hosts that keep a window's aspect ratio.
std::pair<uint32_t, uint32_t> ratioAsFraction(double ratio)
{
    for (uint32_t height = 1; height <= 10000; ++height)
    {
        const auto width = std::round(ratio * height);
        if (width >= 1.0 && std::abs(width / height - ratio) < 1.0e-6)
            return { static_cast<uint32_t>(width), height };
    }
    return { static_cast<uint32_t>(std::round(ratio * 10000.0)), 10000u };
}

// The largest value in first..last that passes a test which holds up to some value and fails
// beyond it; `first` when even that fails.
template <typename Test>
int largestWhere(int first, int last, Test passes)
{
    if (!passes(first))
        return first;
    while (first < last)
    {
        const int middle = first + (last - first + 1) / 2;
        if (passes(middle))
            first = middle;
        else
            last = middle - 1;
    }
    return first;
}
} // namespace

class ClapEditor::Holder final : public juce::Component
{
public:
    Holder(juce::AudioProcessor& processor, const clap_host_t* h, const clap_host_gui_t* gui, float scale)
        : host(h), hostGui(gui)
    {
        setOpaque(true);
        editor.reset(processor.createEditorIfNeeded());
        if (editor == nullptr)
            return;
        editor->setScaleFactor(scale);
        addAndMakeVisible(editor.get());
        editor->setTopLeftPosition(0, 0);
        const juce::ScopedValueSetter<bool> fromHost(resizingFromHost, true);
        setSize(editorArea().getWidth(), editorArea().getHeight());
    }

    ~Holder() override
    {
        if (editor != nullptr)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            editor->processor.editorBeingDeleted(editor.get());
        }
    }

    juce::AudioProcessorEditor* get() const noexcept { return editor.get(); }

    juce::Rectangle<int> editorArea() { return areaOf(editor->getWidth(), editor->getHeight()); }

    // The host's size of the editor at a size of its own: the scale rounded out to whole pixels.
    juce::Rectangle<int> areaOf(int editorWidth, int editorHeight) const
    {
        return getLocalArea(editor.get(), juce::Rectangle<int>(editorWidth, editorHeight));
    }

    void setScale(float scale)
    {
        const auto unscaled = editor->getBounds().withPosition(0, 0);
        {
            const juce::ScopedValueSetter<bool> fromHost(resizingFromHost, true);
            editor->setScaleFactor(scale);
            editor->setBounds(unscaled);
            setSize(editorArea().getWidth(), editorArea().getHeight());
        }
        askHostForSize();
    }

    void setEditorSizeFromHost(int editorWidth, int editorHeight)
    {
        const juce::ScopedValueSetter<bool> fromHost(resizingFromHost, true);
        editor->setBounds(0, 0, editorWidth, editorHeight);
        setSize(editorArea().getWidth(), editorArea().getHeight());
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    // The editor resized itself (its own corner, a stored scale): the host window follows.
    void childBoundsChanged(juce::Component*) override
    {
        if (resizingFromHost)
            return;
        {
            const juce::ScopedValueSetter<bool> fromHost(resizingFromHost, true);
            setSize(editorArea().getWidth(), editorArea().getHeight());
        }
        askHostForSize();
    }

private:
    void askHostForSize()
    {
        if (hostGui != nullptr && hostGui->request_resize != nullptr)
            hostGui->request_resize(host, static_cast<uint32_t>(getWidth()), static_cast<uint32_t>(getHeight()));
    }

    const clap_host_t* host;
    const clap_host_gui_t* hostGui;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingFromHost = false;
};

ClapEditor::ClapEditor(juce::AudioProcessor& p, const clap_host_t* h, const ClapMessageLoop& loop)
    : processor(p), host(h), hostLoop(loop)
{
    if (host != nullptr && host->get_extension != nullptr)
        hostGui = static_cast<const clap_host_gui_t*>(host->get_extension(host, CLAP_EXT_GUI));
}

ClapEditor::~ClapEditor()
{
    destroy();
}

bool ClapEditor::isApiSupported(const char* api, bool isFloating) noexcept
{
    return api != nullptr && !isFloating && std::strcmp(api, nativeApi) == 0;
}

const char* ClapEditor::preferredApi() noexcept
{
    return nativeApi;
}

bool ClapEditor::create()
{
    if (holder != nullptr || !processor.hasEditor())
        return false;
#if JUCE_LINUX || JUCE_BSD
    if (!hostLoop.drivenByHost())
    {
        ownMessageThread.emplace();
        if (!ClapMessageThread::isRunning())
        {
            ownMessageThread.reset();
            return false;
        }
    }
#endif
    try
    {
        const JuceAccess access;
        holder = std::make_unique<Holder>(processor, host, hostGui, scale);
        if (holder->get() == nullptr)
            holder.reset();
    }
    catch (...)
    {
        holder.reset();
    }
    if (holder == nullptr)
        destroy();
    return holder != nullptr;
}

void ClapEditor::destroy()
{
    {
        const JuceAccess access;
        holder.reset();
    }
#if JUCE_LINUX || JUCE_BSD
    // Outside the lock: the thread finishes the message it is in before it ends.
    ownMessageThread.reset();
#endif
}

bool ClapEditor::setScale(double newScale)
{
    const JuceAccess access;
    // Also false for NaN; a scale refused leaves the editor as it was.
    if (!(newScale >= smallestScale && newScale <= largestScale))
        return false;
    scale = static_cast<float>(newScale);
    if (holder != nullptr)
        holder->setScale(scale);
    return true;
}

bool ClapEditor::getSize(uint32_t& width, uint32_t& height) const
{
    const JuceAccess access;
    if (holder == nullptr)
        return false;
    width = static_cast<uint32_t>(holder->getWidth());
    height = static_cast<uint32_t>(holder->getHeight());
    return true;
}

bool ClapEditor::canResize() const
{
    const JuceAccess access;
    return holder != nullptr && holder->get()->isResizable();
}

bool ClapEditor::getResizeHints(clap_gui_resize_hints_t& hints) const
{
    const JuceAccess access;
    if (!canResize())
        return false;
    hints = {};
    hints.can_resize_horizontally = true;
    hints.can_resize_vertically = true;
    if (auto* constrainer = holder->get()->getConstrainer();
        constrainer != nullptr && constrainer->getFixedAspectRatio() > 0.0)
    {
        const auto [w, h] = ratioAsFraction(constrainer->getFixedAspectRatio());
        hints.preserve_aspect_ratio = true;
        hints.aspect_ratio_width = w;
        hints.aspect_ratio_height = h;
    }
    return true;
}

bool ClapEditor::adjustSize(uint32_t& width, uint32_t& height) const
{
    const JuceAccess access;
    if (holder == nullptr)
        return false;
    if (!holder->get()->isResizable())
        return getSize(width, height);
    const auto size = editorSizeFor(width, height);
    const auto area = holder->areaOf(size.x, size.y);
    width = static_cast<uint32_t>(area.getWidth());
    height = static_cast<uint32_t>(area.getHeight());
    return true;
}

// A size adjust_size keeps as it is is set exactly; any other is refused whole, so a host never
// ends up with a window of a size it did not ask for. The size the window has already is taken
// as it is, though the editor's own corner or a stored scale may have given it one off the row.
bool ClapEditor::setSize(uint32_t width, uint32_t height)
{
    const JuceAccess access;
    uint32_t currentWidth = 0, currentHeight = 0;
    if (!getSize(currentWidth, currentHeight))
        return false;
    if (width == currentWidth && height == currentHeight)
        return true;
    if (!holder->get()->isResizable())
        return false;
    const auto size = editorSizeFor(width, height);
    const auto area = holder->areaOf(size.x, size.y);
    if (static_cast<uint32_t>(area.getWidth()) != width || static_cast<uint32_t>(area.getHeight()) != height)
        return false;
    holder->setEditorSizeFromHost(size.x, size.y);
    return true;
}

// The editor's sizes form one row, ordered by width: every width its constrainer allows, each with
// the one height its aspect ratio gives (without a ratio, widths and heights are chosen apart).
// Host sizes only grow along the row, so the largest editor size whose host size fits in the
// asked one is found by halving; applied again to that host size it finds the same host size,
// which makes adjust_size keep its own answers. Below the smallest size, that one is taken.
juce::Point<int> ClapEditor::editorSizeFor(uint32_t width, uint32_t height) const
{
    // The editor's own units stay well inside int, also multiplied by the largest host scale.
    constexpr int unlimited = 1 << 20;
    const juce::ComponentBoundsConstrainer unconstrained;
    auto* constrainer = holder->get()->getConstrainer();
    const auto& limits = constrainer != nullptr ? *constrainer : unconstrained;
    const int minWidth = std::max(1, limits.getMinimumWidth());
    const int maxWidth = std::clamp(limits.getMaximumWidth(), minWidth, unlimited);
    const int minHeight = std::max(1, limits.getMinimumHeight());
    const int maxHeight = std::clamp(limits.getMaximumHeight(), minHeight, unlimited);
    const double ratio = limits.getFixedAspectRatio();

    const auto fits = [&](int editorWidth, int editorHeight) {
        const auto area = holder->areaOf(editorWidth, editorHeight);
        return static_cast<uint32_t>(area.getWidth()) <= width && static_cast<uint32_t>(area.getHeight()) <= height;
    };
    const auto heightFor = [&](int editorWidth) {
        // Clamped before rounding, which gives the same for whole limits and keeps a tiny ratio finite.
        return juce::roundToInt(
            std::clamp(editorWidth / ratio, static_cast<double>(minHeight), static_cast<double>(maxHeight)));
    };

    if (ratio > 0.0)
    {
        const int editorWidth = largestWhere(minWidth, maxWidth, [&](int w) { return fits(w, heightFor(w)); });
        return { editorWidth, heightFor(editorWidth) };
    }
    return { largestWhere(minWidth, maxWidth, [&](int w) { return fits(w, minHeight); }),
             largestWhere(minHeight, maxHeight, [&](int h) { return fits(minWidth, h); }) };
}

bool ClapEditor::setParent(const clap_window_t& window)
{
    const JuceAccess access;
    if (holder == nullptr || window.api == nullptr || std::strcmp(window.api, nativeApi) != 0)
        return false;
#if JUCE_WINDOWS
    auto* parent = window.win32;
#else
    auto* parent = reinterpret_cast<void*>(window.x11);
#endif
    if (parent == nullptr)
        return false;
    holder->addToDesktop(0, parent);
    holder->setVisible(true);
    return true;
}

bool ClapEditor::show()
{
    return setShown(true);
}

bool ClapEditor::hide()
{
    return setShown(false);
}

bool ClapEditor::setShown(bool shown)
{
    const JuceAccess access;
    if (holder == nullptr)
        return false;
    holder->setVisible(shown);
    return true;
}
} // namespace corvane::clap
