#pragma once

#include "foundation/String.h"
#include "foundation/RefCount.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class ClassInfo;

// What tells one entry of an opened archive from another: where its central record lies
// and what that record says of its data.
struct JarEntryStamp
{
    uint64_t centralOffset = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;

    bool operator==(const JarEntryStamp&) const = default;
};

// A saved position inside an archive's central directory.
struct JarPosition
{
    uint64_t offset = 0;
    uint32_t entryNumber = 0;
    int32_t flags = 0;
};

// Reads one jar, zip or jmod archive through minizip. Failures never throw: they set
// bits in flags() (2 = no current entry, 4 = an error was reported) and log one line.
// Not thread-safe: one thread uses a reader at a time.
class JarReader
{
public:
    enum Flags { NoCurrentEntry = 2, ErrorReported = 4 };
    static constexpr int NameBufferSize = 256;
    // Upper bound for one entry read into memory: the sizes in an archive's headers
    // are not trusted for allocations.
    static constexpr uint64_t MaxEntryBytes = 64u * 1024u * 1024u;

    explicit JarReader(const String& path);
    ~JarReader();
    JarReader(const JarReader&) = delete;
    JarReader& operator=(const JarReader&) = delete;

    bool open();
    void close();
    bool isOpen() const { return zipFile != nullptr; }
    void goToFirstFile();
    void goToNextFile();
    bool locateFile(const String& name);
    String getCurrentName() const;
    // The current entry's name as stored (raw bytes, at most 256).
    std::string getCurrentNameBytes() const;
    // The same bytes in the reader's own buffer, valid until the reader moves on.
    std::string_view getCurrentNameView() const;
    uint64_t getCurrentUncompressedSize() const;
    JarEntryStamp getCurrentStamp() const;
    JarPosition getFileOffset();
    bool setFileOffset(const JarPosition& position);

    // Reads the whole current entry into buffer (resized to what was read). Sizes are
    // bounded by MaxEntryBytes whatever the header claims; false on any failure.
    bool readCurrentEntry(std::vector<uint8_t>& buffer);
    // Parses the current entry as a class file into result (empty when the entry is
    // not a class file). Parse errors of the class-file reader propagate.
    void readCurrentClass(antlr_improved::RefCount<ClassInfo>& result);

    bool setIndexEnabled(bool on);
    void setIndexing(bool on) { indexing = on && nameIndex != nullptr; }
    bool isIndexing() const { return indexing; }

    bool acquire(std::mutex& cacheMutex);
    // Drops one use; the last user closes the reader. jarAccessMutex, when given, is
    // unlocked afterwards (the package managers keep it locked while a reader is out).
    // The last user of a reader that the cache dropped destroys it.
    void release(std::mutex& cacheMutex, std::recursive_mutex* jarAccessMutex = nullptr);
    void markDeleteWhenReleased(std::mutex& cacheMutex);

    const String& getPath() const { return path; }
    int32_t getFlags() const { return flags; }
    void setFlags(int32_t value) { flags = value; }
    // A quiet reader still sets its flags on errors but logs nothing: for a second reader
    // whose failed reads the first one repeats and reports.
    void setQuiet(bool on) { quiet = on; }
    int32_t getStatus() const { return status; }
    uint32_t getEntryCount() const { return entryCount; }
    int32_t getUseCount() const { return useCount; }
    bool isIndexEnabled() const { return indexEnabled; }

private:
    void readCurrentInfo();
    void finishPositioning();
    // False (no current entry) when the archive is not open.
    bool requireOpen();
    void reportError(int code, const char* step);
    bool openCurrentForRead();
    // Inflates the current entry straight from the mapped archive into buffer with the
    // reader's own stream; false when the entry needs minizip's general path.
    bool readCurrentEntryDirect(std::vector<uint8_t>& buffer, bool& ok);
    // Where the current entry's compressed data starts in the mapped archive, found from
    // its central and local headers with base bytes before the zip data; null when the
    // headers are anything but plain and consistent (minizip then opens the entry).
    const uint8_t* localEntryData(int64_t base) const;
    // Checks the base worked out from the archive's end record against where minizip,
    // having opened the current entry, found its data (a plain entry settles it).
    void confirmDataBase(uint64_t minizipStart);

    String path;
    void* zipFile = nullptr;
    void* mappedArchive = nullptr; // the archive's bytes as the open callback mapped them
    void* inflater = nullptr;      // z_stream, reset for each entry
    // Bytes before the zip data (a jmod's header) once confirmed against minizip; until
    // then, or when it cannot be, entries are opened through minizip.
    enum : int64_t { BaseUnconfirmed = -1, BaseUnusable = -2 };
    int64_t dataBase = BaseUnconfirmed;
    void* fileInfo = nullptr; // unz_file_info64
    char fileName[NameBufferSize + 1] = {};
    char extraField[NameBufferSize] = {};
    char comment[NameBufferSize] = {};
    int32_t status = 0;
    int32_t flags = 0;
    uint32_t entryCount = 0;
    bool indexEnabled = false;
    bool indexing = false;
    std::map<std::string, uint64_t>* nameIndex = nullptr;
    uint64_t currentOffset = 0;
    int32_t useCount = 0;
    bool deleteWhenReleased = false;
    bool quiet = false;
};
