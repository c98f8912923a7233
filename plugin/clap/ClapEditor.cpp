#include "plugin/clap/ClapEditor.h"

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

    juce::Rectangle<int> editorArea() { return getLocalArea(editor.get(), editor->getLocalBounds()); }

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

    void setSizeFromHost(int width, int height)
    {
        const juce::ScopedValueSetter<bool> fromHost(resizingFromHost, true);
        setSize(width, height);
        editor->setBounds(editor->getLocalArea(this, getLocalBounds()).withPosition(0, 0));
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

// The nearest size the editor accepts, found in the editor's unscaled units and scaled back.
bool ClapEditor::adjustSize(uint32_t& width, uint32_t& height) const
{
    const JuceAccess access;
    if (holder == nullptr)
        return false;
    auto* editor = holder->get();
    if (!editor->isResizable())
        return getSize(width, height);

    auto bounds = juce::Rectangle<int>(0, 0, static_cast<int>(std::min<uint32_t>(width, 1u << 20)),
                                       static_cast<int>(std::min<uint32_t>(height, 1u << 20)));
    auto local = editor->getLocalArea(holder.get(), bounds);
    if (auto* constrainer = editor->getConstrainer())
    {
        const auto limits = juce::Rectangle<int>(0, 0, constrainer->getMaximumWidth(), constrainer->getMaximumHeight());
        constrainer->checkBounds(local, editor->getBounds(), limits, false, false, true, true);
    }
    const auto back = holder->getLocalArea(editor, local);
    width = static_cast<uint32_t>(std::max(1, back.getWidth()));
    height = static_cast<uint32_t>(std::max(1, back.getHeight()));
    return true;
}

bool ClapEditor::setSize(uint32_t width, uint32_t height)
{
    const JuceAccess access;
    if (holder == nullptr)
        return false;
    uint32_t w = width, h = height;
    adjustSize(w, h);
    holder->setSizeFromHost(static_cast<int>(w), static_cast<int>(h));
    return w == width && h == height;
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
