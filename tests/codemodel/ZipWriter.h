#pragma once

// Writes zip archives with minizip for the archive reader's tests.

#include <QString>

#include <minizip/zip.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

// Writes the entries; stored (method 0) so that a test can damage the data in place;
// zip64 gives every local header the zip64 form (sizes in the extra field).
inline bool writeZip(const QString& path, const std::vector<ZipEntry>& entries, bool stored = false, bool zip64 = false)
{
    zipFile zf = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                  stored ? 0 : Z_DEFAULT_COMPRESSION, zip64 ? 1 : 0) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zf, e.data.data(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK;
}

inline std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
