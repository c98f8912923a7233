#include "presets/UserFileText.h"

#include "presets/FileReplacement.h"
#include "presets/JsonText.h"

#if !JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>

 #include <cerrno>
#endif

namespace corvane
{
namespace
{
// Decodes the first `size` bytes of the block as File::loadFileAsString does. The framework's decoder
// reads one byte past a block that holds only a UTF-8 byte-order mark, so a zero byte is put there.
juce::String textOf(juce::MemoryBlock& bytes, size_t size)
{
    bytes.ensureSize(size + 1);
    static_cast<char*>(bytes.getData())[size] = 0;
    return juce::String::createStringFromData(bytes.getData(), static_cast<int>(size));
}

#if !JUCE_WINDOWS
using FileStatus = struct stat;

bool isSmallRegularFile(const FileStatus& info)
{
    return S_ISREG(info.st_mode) && info.st_size <= mostUserFileBytes;
}

// Closes the descriptor on every way out.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
#endif
} // namespace

#if JUCE_WINDOWS
// Windows keeps pipes and devices in a namespace of their own, outside the folders a listing walks,
// so what is listed as a file and is no folder is a disk file. Its size is checked all the same,
// and the read bounded in case it grows meanwhile.
std::optional<juce::String> readUserFileText(const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > mostUserFileBytes)
        return std::nullopt;
    juce::FileInputStream in(file);
    if (in.failedToOpen() || in.getTotalLength() > mostUserFileBytes)
        return std::nullopt;
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes, static_cast<juce::pointer_sized_int>(mostUserFileBytes + 1));
    const auto size = bytes.getSize();
    if (static_cast<juce::int64>(size) > mostUserFileBytes)
        return std::nullopt;
    return textOf(bytes, size);
}
#else
std::optional<juce::String> readUserFileText(const juce::File& file)
{
    // The type is checked before open(), which blocks on a pipe until a writer comes. The file may
    // be swapped between the two calls, so it is opened without blocking and its descriptor
    // checked again.
    const juce::String path = file.getFullPathName();
    FileStatus info {};
    if (::stat(path.toRawUTF8(), &info) != 0 || !isSmallRegularFile(info))
        return std::nullopt;
    const Descriptor opened { ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (opened.fd < 0 || ::fstat(opened.fd, &info) != 0 || !isSmallRegularFile(info))
        return std::nullopt;

    // One byte more than the size it reported shows a file that grew since; it may grow up to the cap.
    juce::MemoryBlock bytes(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    for (;;)
    {
        if (used == bytes.getSize())
        {
            if (static_cast<juce::int64>(used) > mostUserFileBytes)
                return std::nullopt;
            bytes.setSize(static_cast<size_t>(mostUserFileBytes) + 1);
        }
        const auto got = ::read(opened.fd, static_cast<char*>(bytes.getData()) + used, bytes.getSize() - used);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        used += static_cast<size_t>(got);
    }
    return textOf(bytes, used);
}
#endif

bool writeUserFileText(const juce::File& file, const juce::String& text)
{
    const auto bytes = textFileBytes(text);
    if (static_cast<juce::int64>(bytes.getSize()) > mostUserFileBytes)
        return false;
    // The reader itself judges the text, as it will meet it: no second set of its rules to keep in step.
    juce::MemoryBlock readBack(bytes);
    if (parseJsonFile(textOf(readBack, readBack.getSize())).isVoid())
        return false;
    return replaceFileWithBytes(file, bytes);
}
} // namespace corvane
