#include "codemodel/JarReader.h"
#include "foundation/RegularFile.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/Crc32.h"
#include "codemodel/ModelLog.h"
#include "platform/FileMapping.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QFileInfo>

namespace {
unzFile zf(void* handle) { return static_cast<unzFile>(handle); }
unz_file_info64* info(void* p) { return static_cast<unz_file_info64*>(p); }

// The archive is mapped into memory and minizip reads it from there: its many small
// seeks and reads then cost no system calls.
struct MappedArchive
{
    FileMapping mapping;
    QByteArray copy; // when the file cannot be mapped
    const uchar* data = nullptr;
    qint64 size = 0;
    qint64 pos = 0;
};

voidpf ZCALLBACK openMapped(voidpf opaque, const void* filename, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !filename)
        return nullptr;
    const QString path = QString::fromUtf8(static_cast<const char*>(filename));
    auto* archive = new MappedArchive();
    if (archive->mapping.map(path)) {
        archive->data = archive->mapping.data();
        archive->size = archive->mapping.size();
    } else {
        std::optional<QByteArray> bytes = RegularFile::readWhole(path, nullptr, -1); // never waits on a pipe
        if (!bytes) {
            delete archive;
            return nullptr;
        }
        archive->copy = std::move(*bytes);
        archive->data = reinterpret_cast<const uchar*>(archive->copy.constData());
        archive->size = archive->copy.size();
    }
    if (opaque)
        *static_cast<void**>(opaque) = archive; // the reader inflates from these bytes itself
    return archive;
}

uLong ZCALLBACK readMapped(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* archive = static_cast<MappedArchive*>(stream);
    qint64 n = std::min<qint64>(qint64(size), archive->size - archive->pos);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, archive->data + archive->pos, size_t(n));
    archive->pos += n;
    return uLong(n);
}

uLong ZCALLBACK writeMapped(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellMapped(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MappedArchive*>(stream)->pos);
}

long ZCALLBACK seekMapped(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* archive = static_cast<MappedArchive*>(stream);
    qint64 base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? archive->pos : archive->size;
    // minizip steps back over an extra field with a negative offset in the unsigned type.
    qint64 target = base + qint64(offset);
    if (target < 0 || target > archive->size)
        return -1;
    archive->pos = target;
    return 0;
}

int ZCALLBACK closeMapped(voidpf, voidpf stream)
{
    delete static_cast<MappedArchive*>(stream);
    return 0;
}

int ZCALLBACK errorMapped(voidpf, voidpf)
{
    return 0;
}

unzFile openArchive(const std::string& path, void** mapped)
{
    zlib_filefunc64_def functions{openMapped, readMapped, writeMapped, tellMapped, seekMapped, closeMapped, errorMapped, mapped};
    return unzOpen2_64(path.c_str(), &functions);
}

uint32_t le16(const uchar* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t le32(const uchar* p)
{
    return le16(p) | le16(p + 2) << 16;
}

constexpr uint32_t CentralHeaderSignature = 0x02014b50;
constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr uint64_t CentralHeaderSize = 46;
constexpr uint64_t LocalHeaderSize = 30;

// The bytes before the zip data as the end record tells them: where the record lies, less
// where the central directory ends by its own offset and size (the last record within
// the comment's reach, as minizip looks for it). Negative when there is none that fits.
int64_t zipDataBaseOf(const MappedArchive& archive)
{
    const int64_t lowest = std::max<int64_t>(0, archive.size - 0xffff);
    for (int64_t at = archive.size - 22; at >= lowest; --at) {
        const uchar* p = archive.data + at;
        if (p[0] != 0x50 || p[1] != 0x4b || p[2] != 0x05 || p[3] != 0x06)
            continue;
        const uint64_t end = uint64_t(le32(p + 12)) + le32(p + 16);
        return uint64_t(at) >= end ? int64_t(uint64_t(at) - end) : -1;
    }
    return -1;
}
}

JarReader::JarReader(const String& archivePath)
    : path(archivePath)
    , fileInfo(new unz_file_info64{})
{
}

JarReader::~JarReader()
{
    if (zipFile)
        unzClose(zf(zipFile));
    if (inflater) {
        inflateEnd(static_cast<z_stream*>(inflater));
        delete static_cast<z_stream*>(inflater);
    }
    delete info(fileInfo);
    delete nameIndex;
}

void JarReader::reportError(int code, const char* step)
{
    flags |= ErrorReported;
    if (!quiet)
        modelLog(LogCategories::LoadClasses, LogLevelError, QStringLiteral("Error (%1) reading jar, at %2").arg(code).arg(QLatin1String(step)));
}

bool JarReader::open()
{
    if (zipFile) {
        flags &= ~NoCurrentEntry;
        status = 0;
        return true;
    }
    flags = 0;
    std::string bytes = path.isNull() ? std::string() : path.toUtf8();
    mappedArchive = nullptr;
    dataBase = BaseUnconfirmed;
    zipFile = openArchive(bytes, &mappedArchive);
    if (!zipFile)
        reportError(-1, "unzOpen");
    status = 0;
    entryCount = 0;
    if (flags == 0) {
        unz_global_info64 global{};
        int rc = unzGetGlobalInfo64(zf(zipFile), &global);
        if (rc != UNZ_OK)
            reportError(rc, "unzGetGlobalInfo");
        entryCount = static_cast<uint32_t>(global.number_entry);
        if (flags == 0)
            readCurrentInfo();
        else
            flags |= NoCurrentEntry;
    }
    return zipFile != nullptr;
}

void JarReader::close()
{
    if (!zipFile) {
        reportError(-1, "close");
        status = 0;
        return;
    }
    int rc = unzClose(zf(zipFile));
    zipFile = nullptr;
    mappedArchive = nullptr;
    dataBase = BaseUnconfirmed;
    if (rc != UNZ_OK)
        reportError(rc, "unzClose");
}

void JarReader::readCurrentInfo()
{
    currentOffset = unzGetOffset64(zf(zipFile));
    std::memset(fileName, 0, sizeof fileName);
    int rc = unzGetCurrentFileInfo64(zf(zipFile), info(fileInfo), fileName, NameBufferSize, extraField,
                                     NameBufferSize, comment, NameBufferSize);
    if (rc != UNZ_OK) {
        reportError(rc, "unzGetCurrentFileInfo");
        return;
    }
    if (indexing && nameIndex)
        nameIndex->emplace(getCurrentNameBytes(), currentOffset);
}

bool JarReader::requireOpen()
{
    if (zipFile)
        return true;
    status = -1;
    flags |= NoCurrentEntry;
    return false;
}

void JarReader::finishPositioning()
{
    if (status == 0)
        readCurrentInfo();
    else
        flags |= NoCurrentEntry;
}

void JarReader::goToFirstFile()
{
    if (!requireOpen())
        return;
    status = unzGoToFirstFile(zf(zipFile));
    if (status != UNZ_OK)
        reportError(status, "unzGoToFirstFile");
    finishPositioning();
}

void JarReader::goToNextFile()
{
    if (!requireOpen())
        return;
    status = unzGoToNextFile(zf(zipFile));
    if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE)
        reportError(status, "unzGoToNextFile");
    finishPositioning();
}

bool JarReader::locateFile(const String& name)
{
    if (!requireOpen())
        return false;
    std::string bytes = name.toUtf8();
    std::map<std::string, uint64_t>::const_iterator hit;
    if (nameIndex && (hit = nameIndex->find(bytes)) != nameIndex->end()) {
        status = unzSetOffset64(zf(zipFile), hit->second);
        if (status != UNZ_OK)
            reportError(status, "setFileOffset");
    } else if (!indexEnabled || indexing) {
        // Names are compared without regard to ASCII case, as the archives of the
        // class path were always looked up.
        status = unzLocateFile(zf(zipFile), bytes.c_str(), 2);
    } else {
        status = -1; // the index is complete and lacks the name
    }
    finishPositioning();
    return status == 0;
}

std::string_view JarReader::getCurrentNameView() const
{
    size_t len = std::min<size_t>(info(fileInfo)->size_filename, NameBufferSize);
    len = std::min(len, std::strlen(fileName));
    return std::string_view(fileName, len);
}

std::string JarReader::getCurrentNameBytes() const
{
    return std::string(getCurrentNameView());
}

String JarReader::getCurrentName() const
{
    return String::fromStdString(getCurrentNameBytes());
}

uint64_t JarReader::getCurrentUncompressedSize() const
{
    return info(fileInfo)->uncompressed_size;
}

JarEntryStamp JarReader::getCurrentStamp() const
{
    const unz_file_info64& entry = *info(fileInfo);
    return JarEntryStamp{currentOffset, uint32_t(entry.crc), entry.compressed_size, entry.uncompressed_size};
}

JarPosition JarReader::getFileOffset()
{
    unz64_file_pos pos{};
    // minizip stays on the last entry after the end of the list; the reader does not.
    if (zipFile && !(flags & NoCurrentEntry) && unzGetFilePos64(zf(zipFile), &pos) == UNZ_OK)
        return JarPosition{pos.pos_in_zip_directory, static_cast<uint32_t>(pos.num_of_file), flags};
    return JarPosition{0, entryCount - 1, flags};
}

bool JarReader::setFileOffset(const JarPosition& position)
{
    if (!requireOpen())
        return false;
    unz64_file_pos pos{position.offset, position.entryNumber};
    status = unzGoToFilePos64(zf(zipFile), &pos);
    if (status != UNZ_OK)
        reportError(status, "setFileOffset");
    flags = position.flags;
    finishPositioning();
    return status == 0;
}

bool JarReader::openCurrentForRead()
{
    if (!zipFile) {
        flags |= NoCurrentEntry;
        return false;
    }
    int rc = unzOpenCurrentFile(zf(zipFile));
    if (rc != UNZ_OK)
        reportError(rc, "unzOpenCurrentFile");
    return flags == 0;
}

const uint8_t* JarReader::localEntryData(int64_t base) const
{
    const auto& archive = *static_cast<const MappedArchive*>(mappedArchive);
    const unz_file_info64& entry = *info(fileInfo);
    unz64_file_pos position{};
    if (base < 0 || unzGetFilePos64(zf(zipFile), &position) != UNZ_OK)
        return nullptr;
    const uint64_t size = uint64_t(archive.size);
    auto within = [size](uint64_t at, uint64_t length) { return at <= size && length <= size - at; };
    // The entry's own central header (the one minizip read, by its method, checksum and
    // name length), then its local header with every check minizip makes when it opens
    // an entry, held to plain equality: whatever minizip would pass only by a special
    // case, or refuse, goes to minizip.
    const uint64_t central = uint64_t(base) + position.pos_in_zip_directory;
    if (central < position.pos_in_zip_directory || !within(central, CentralHeaderSize))
        return nullptr;
    const uchar* c = archive.data + central;
    if (le32(c) != CentralHeaderSignature || le16(c + 10) != entry.compression_method || le32(c + 16) != entry.crc
        || le16(c + 28) != entry.size_filename)
        return nullptr;
    const uint32_t localOffset = le32(c + 42);
    if (localOffset == 0xFFFFFFFFu) // the offset is in the zip64 extra field
        return nullptr;
    const uint64_t local = uint64_t(base) + localOffset;
    if (!within(local, LocalHeaderSize))
        return nullptr;
    const uchar* l = archive.data + local;
    if (le32(l) != LocalHeaderSignature || le16(l + 8) != entry.compression_method || le16(l + 26) != entry.size_filename)
        return nullptr;
    // With a data descriptor (flag 8) the local checksum and sizes are not compared.
    if ((le16(l + 6) & 8) == 0
        && (le32(l + 14) != entry.crc || le32(l + 18) != entry.compressed_size || le32(l + 22) != entry.uncompressed_size))
        return nullptr;
    const uint64_t start = local + LocalHeaderSize + le16(l + 26) + le16(l + 28);
    return start <= size ? archive.data + start : nullptr;
}

void JarReader::confirmDataBase(uint64_t minizipStart)
{
    const auto* archive = static_cast<const MappedArchive*>(mappedArchive);
    const int64_t base = zipDataBaseOf(*archive);
    if (base < 0) {
        dataBase = BaseUnusable;
        return;
    }
    // An entry with unusual headers confirms nothing; the next one is tried.
    if (const uint8_t* start = localEntryData(base))
        dataBase = uint64_t(start - archive->data) == minizipStart ? base : BaseUnusable;
}

bool JarReader::readCurrentEntryDirect(std::vector<uint8_t>& buffer, bool& ok)
{
    const unz_file_info64& entry = *info(fileInfo);
    // Deflated, not encrypted, within the bounds: everything else goes through minizip.
    if (!mappedArchive || entry.compression_method != Z_DEFLATED || (entry.flag & 1) != 0
        || entry.uncompressed_size > MaxEntryBytes || entry.compressed_size > uint64_t(INT32_MAX))
        return false;
    const auto* archive = static_cast<const MappedArchive*>(mappedArchive);
    // The headers are read here when the archive's layout is known; minizip opens the
    // entry (raw: it inflates nothing) for the first entry, and for any whose headers are
    // unusual, so that it reports what it finds wrong. Opening through minizip costs two
    // allocations (one of 16 KB) and a few seeks per entry.
    uint64_t start = 0;
    const uint8_t* local = dataBase >= 0 ? localEntryData(dataBase) : nullptr;
    const bool opened = !local;
    if (local) {
        start = uint64_t(local - archive->data);
    } else {
        int method = 0, level = 0;
        int rc = unzOpenCurrentFile2(zf(zipFile), &method, &level, 1);
        if (rc != UNZ_OK) {
            reportError(rc, "unzOpenCurrentFile");
            ok = false;
            return true;
        }
        start = unzGetCurrentFileZStreamPos64(zf(zipFile));
        if (dataBase == BaseUnconfirmed)
            confirmDataBase(start);
    }
    if (start > uint64_t(archive->size) || entry.compressed_size > uint64_t(archive->size) - start) {
        if (opened)
            unzCloseCurrentFile(zf(zipFile));
        return false;
    }
    auto* stream = static_cast<z_stream*>(inflater);
    if (!stream) {
        stream = new z_stream{};
        if (inflateInit2(stream, -MAX_WBITS) != Z_OK) {
            delete stream;
            if (opened)
                unzCloseCurrentFile(zf(zipFile));
            return false;
        }
        inflater = stream;
    } else {
        inflateReset(stream);
    }
    // As minizip does: at most the declared size comes out, and the checksum is checked
    // only when all of it came.
    buffer.resize(size_t(entry.uncompressed_size));
    stream->next_in = const_cast<Bytef*>(archive->data + start);
    stream->avail_in = uInt(entry.compressed_size);
    stream->next_out = buffer.data();
    stream->avail_out = uInt(buffer.size());
    int z = buffer.empty() ? Z_STREAM_END : inflate(stream, Z_FINISH);
    const size_t filled = buffer.size() - stream->avail_out;
    buffer.resize(filled);
    // Z_BUF_ERROR with room left: the data ended before the deflate stream did, which
    // minizip reports as a read error; with the buffer full it is the declared size
    // reached, which is no error.
    const bool cutShort = z == Z_BUF_ERROR && stream->avail_out > 0;
    if ((z != Z_STREAM_END && z != Z_OK && z != Z_BUF_ERROR) || cutShort) {
        status = z; // minizip hands on inflate's code
        reportError(status, "unzReadCurrentFile");
        ok = false;
    } else {
        ok = true;
        status = static_cast<int32_t>(std::min<size_t>(filled, INT32_MAX));
        if (filled == entry.uncompressed_size && Crc32::of(buffer.data(), filled) != entry.crc)
            reportError(UNZ_CRCERROR, "unzCloseCurrentFile");
    }
    if (opened)
        unzCloseCurrentFile(zf(zipFile));
    return true;
}

bool JarReader::readCurrentEntry(std::vector<uint8_t>& buffer)
{
    buffer.clear();
    if (!zipFile) {
        flags |= NoCurrentEntry;
        return false;
    }
    if (flags == 0) {
        bool ok = false;
        if (readCurrentEntryDirect(buffer, ok))
            return ok;
    }
    if (!openCurrentForRead())
        return false;
    // The declared size only sizes the first allocation (bounded); the data decides the
    // length, and the buffer grows while data keeps coming, up to MaxEntryBytes.
    uint64_t declared = getCurrentUncompressedSize();
    size_t capacity = static_cast<size_t>(std::clamp<uint64_t>(declared + 1, 4096, 1u << 20));
    buffer.resize(capacity);
    size_t filled = 0;
    bool ok = true;
    for (;;) {
        if (filled == buffer.size()) {
            if (buffer.size() >= MaxEntryBytes) {
                reportError(-1, "unzReadCurrentFile");
                ok = false;
                break;
            }
            buffer.resize(std::min<size_t>(buffer.size() * 2, MaxEntryBytes));
        }
        size_t room = std::min<size_t>(buffer.size() - filled, 1u << 30);
        int n = unzReadCurrentFile(zf(zipFile), buffer.data() + filled, unsigned(room));
        if (n < 0) {
            status = n;
            reportError(n, "unzReadCurrentFile");
            ok = false;
            break;
        }
        if (n == 0)
            break;
        filled += size_t(n);
    }
    buffer.resize(filled);
    if (ok)
        status = static_cast<int32_t>(std::min<size_t>(buffer.size(), INT32_MAX));
    int rc = unzCloseCurrentFile(zf(zipFile));
    if (rc == UNZ_CRCERROR)
        reportError(rc, "unzCloseCurrentFile");
    return ok;
}

void JarReader::readCurrentClass(antlr_improved::RefCount<ClassInfo>& result)
{
    std::vector<uint8_t> bytes;
    if (!readCurrentEntry(bytes))
        return;
    // The entry is closed before parsing, so a parse error leaves nothing open.
    parseClassFile(std::move(bytes), result);
    if (result)
        result->setOriginPath(path);
}

bool JarReader::setIndexEnabled(bool on)
{
    if (on == indexEnabled)
        return true;
    if (on) {
        nameIndex = new std::map<std::string, uint64_t>();
        indexEnabled = indexing = true;
    } else {
        delete nameIndex;
        nameIndex = nullptr;
        indexEnabled = indexing = false;
    }
    return indexEnabled;
}

bool JarReader::acquire(std::mutex& cacheMutex)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (deleteWhenReleased)
        return false;
    ++useCount;
    return true;
}

void JarReader::markDeleteWhenReleased(std::mutex& cacheMutex)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    deleteWhenReleased = true;
}

void JarReader::release(std::mutex& cacheMutex, std::recursive_mutex* jarAccessMutex)
{
    bool last = false;
    bool mustGo = false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        last = useCount == 1;
        mustGo = deleteWhenReleased;
        if (useCount > 0)
            --useCount;
    }
    if (last && zipFile)
        close();
    if (jarAccessMutex)
        jarAccessMutex->unlock();
    if (last && mustGo)
        delete this;
}
