#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One entry of a source map's file section.
struct FileMappingInfo {
    int fileId = 0;
    QString fileName;
    QString filePath;
};

// The map of one JSP page to the servlet the server compiled from it: page line to servlet
// line and back, filled from the source map of the compiled class. Owned by the page's
// file node; used on the user-interface thread.
class CPreCompileJspMap {
public:
    // Lines and counts above this are not lines of a page: they are skipped, not stored.
    static constexpr int MaxLine = 1000000;

    CPreCompileJspMap() = default;

    // For each i below repeatCount: page line inputStart + i goes to servlet line
    // outputStart + i * outputIncrement, and that servlet line back to the page line.
    // Lines below 1, counts below 1 and lines above MaxLine are skipped and logged.
    void AddLineRange(int outputStart, int repeatCount, int inputStart, int outputIncrement);
    void AddFileInfo(const QString& fileIdText, const QString& fileName, const QString& filePath);
    void Clear();

    // The page line of a servlet line; -1 when it has none.
    int GetJspLine(int servletLine) const;
    // The first servlet line of a page line; -1 when it has none.
    int GetServletLine(int jspLine) const;
    // The first mapped page line at or after jspLine; -1 when there is none.
    int nextMappedJspLine(int jspLine) const;

    const std::vector<FileMappingInfo>& fileInfos() const { return m_fileInfos; }
    // The modification time (ms since the epoch) of the class file last read; 0 at first.
    qint64 classTime = 0;
    // Its size in bytes; -1 at first.
    qint64 classSize = -1;
    QString servletSourcePath;

    // Every mapped line pair, page line ascending, then servlet line ascending.
    std::vector<std::pair<int, int>> jspLines() const;
    std::vector<std::pair<int, int>> servletLines() const;

private:
    std::vector<FileMappingInfo> m_fileInfos;
    std::vector<int> m_jspToServlet; // index page line, 0 none
    std::vector<int> m_servletToJsp; // index servlet line, 0 none
};
