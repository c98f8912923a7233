#include "presets/FileReplacement.h"

#include <algorithm>
#include <atomic>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <fcntl.h>
 #include <unistd.h>

 #include <cerrno>
 #include <cstdio>
#endif

// The framework's own replaceWithText ignores whether writing its temporary file worked and moves a
// short or empty file over the target: on a full disk that cost users their presets. Every step is
// therefore done and checked here.
//
// The temporary file is synced before the rename, as the framework's writer did, so this costs no
// more time than before: without it a power cut soon after could leave the renamed file without its
// bytes on some file systems, and the old file already gone. The folder is not synced after the
// rename: at worst a crash then keeps the old, complete file, and a second sync on every star would
// only cost time.
namespace corvane
{
namespace
{
// A name beside the target that no other writer picks. It is hidden and ends in neither the target's
// name nor its extension, so that one left behind by a crash is never listed as a preset. Its length
// does not depend on the target's: any name the file system takes for the target, it takes for this.
juce::File temporaryFileFor(const juce::File& target)
{
    static std::atomic<juce::uint32> made { 0 };
    const auto tag = static_cast<juce::uint32>(juce::Time::getHighResolutionTicks()) * 2654435761u + ++made;
    // Joined by hand: getChildFile would read some names as paths of their own.
    return juce::File(target.getParentDirectory().getFullPathName() + juce::File::getSeparatorString() + ".tessel-"
                      + juce::String::toHexString(tag).paddedLeft('0', 8) + ".tmp");
}

// A few names are tried, in case another instance chose the same one at the same moment.
constexpr int namesToTry = 8;

// What each system supplies: a file created new (or the news that its name is taken), its bytes
// written, flushed to the disk and the file closed, each step checked, and a replacing move.
#if JUCE_WINDOWS
struct OpenFile
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool nameTaken = false;

    explicit OpenFile(const juce::File& file)
        : handle(CreateFileW(file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        nameTaken = handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    bool close()
    {
        const bool closed = CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }

    ~OpenFile()
    {
        if (isOpen())
            CloseHandle(handle);
    }

    bool writeAll(const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
            DWORD written = 0;
            if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
                return false;
            data += written;
            size -= written;
        }
        return true;
    }

    bool flush() { return FlushFileBuffers(handle) != 0; }
};

// A scanner or another instance reading the target holds it open for a moment, which makes the
// replacing move fail; the framework's writer retried for the same reason.
bool moveOver(const juce::File& from, const juce::File& to)
{
    for (int attempt = 0;; ++attempt)
    {
        if (MoveFileExW(from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING))
            return true;
        const auto error = GetLastError();
        if (attempt == 4 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return false;
        Sleep(100);
    }
}
#else
struct OpenFile
{
    int fd = -1;
    bool nameTaken = false;

    // The mode the framework's writer gives a new file.
    explicit OpenFile(const juce::File& file)
        : fd(::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644))
    {
        nameTaken = fd < 0 && errno == EEXIST;
    }

    bool isOpen() const { return fd >= 0; }

    // Linux releases the descriptor even when close reports an error, so it is never closed twice.
    bool close()
    {
        const bool closed = ::close(fd) == 0;
        fd = -1;
        return closed;
    }

    ~OpenFile()
    {
        if (isOpen())
            ::close(fd);
    }

    bool writeAll(const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }

    bool flush() { return ::fsync(fd) == 0; }
};

bool moveOver(const juce::File& from, const juce::File& to)
{
    return std::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
#endif

} // namespace

// Exactly what the framework's text writer produces for replaceWithText's default arguments.
juce::MemoryBlock textFileBytes(const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeText(text, false, false, "\r\n");
    return out.getMemoryBlock();
}

bool replaceFileWithBytes(const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (target == juce::File())
        return false;
    for (int attempt = 0; attempt < namesToTry; ++attempt)
    {
        const juce::File temporary = temporaryFileFor(target);
        OpenFile file(temporary);
        if (file.nameTaken)
            continue;
        if (!file.isOpen())
            return false;
        // A full disk may show itself only when the data reaches it, at the flush or even at the close.
        if (file.writeAll(static_cast<const char*>(bytes.getData()), bytes.getSize()) && file.flush() && file.close()
            && moveOver(temporary, target))
            return true;
        // Windows removes no file that is still open.
        if (file.isOpen())
            file.close();
        temporary.deleteFile();
        return false;
    }
    return false;
}
} // namespace corvane
