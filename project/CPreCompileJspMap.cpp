/*
 * Keeps the page-to-servlet line map as two vectors, one per direction, indexed by line number
 * with 0 meaning unmapped. AddLineRange checks a whole range and then writes both vectors
 * together, while the getters read only one of them. Lines count from 1, which is what leaves 0
 * free as the empty mark.
 */
#include "project/CPreCompileJspMap.h"

#include "project/AdmXml.h"

namespace {
// The index must not be negative, since the cast would turn it into a huge size; AddLineRange has
// checked that before calling.
void store(std::vector<int>& table, int index, int value)
{
    if (size_t(index) >= table.size())
        table.resize(size_t(index) + 1, 0);
    table[size_t(index)] = value;
}

int lookup(const std::vector<int>& table, int index)
{
    if (index < 0 || size_t(index) >= table.size() || table[size_t(index)] == 0)
        return -1;
    return table[size_t(index)];
}

std::vector<std::pair<int, int>> pairsOf(const std::vector<int>& table)
{
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != 0)
            out.emplace_back(int(i), table[i]);
    return out;
}
} // namespace

void CPreCompileJspMap::AddLineRange(int outputStart, int repeatCount, int inputStart, int outputIncrement)
{
    // Worked out in 64 bits so that large arguments cannot overflow before the limits are tested.
    const qint64 lastInput = qint64(inputStart) + repeatCount - 1;
    const qint64 lastOutput = qint64(outputStart) + qint64(repeatCount - 1) * outputIncrement;
    if (repeatCount < 1 || inputStart < 1 || outputStart < 1 || outputIncrement < 0 || repeatCount > MaxLine
        || lastInput > MaxLine || lastOutput > MaxLine) {
        AdmXml::log("Debug", 1,
                    QStringLiteral("Line map entry skipped: page line %1, count %2, servlet line %3, increment %4")
                        .arg(inputStart).arg(repeatCount).arg(outputStart).arg(outputIncrement));
        return;
    }
    int out = outputStart;
    for (int i = 0; i < repeatCount; ++i) {
        store(m_jspToServlet, inputStart + i, out);
        store(m_servletToJsp, out, inputStart + i);
        out += outputIncrement;
    }
}

void CPreCompileJspMap::AddFileInfo(const QString& fileIdText, const QString& fileName, const QString& filePath)
{
    m_fileInfos.push_back({AdmXml::leadingInt(fileIdText), fileName, filePath});
}

void CPreCompileJspMap::Clear()
{
    // Swapping with an empty vector also releases the memory, which clear() need not do. The class
    // time, class size and servlet path stay as they are.
    std::vector<int>().swap(m_jspToServlet);
    std::vector<int>().swap(m_servletToJsp);
    m_fileInfos.clear();
}

int CPreCompileJspMap::GetJspLine(int servletLine) const
{
    return lookup(m_servletToJsp, servletLine);
}

int CPreCompileJspMap::GetServletLine(int jspLine) const
{
    return lookup(m_jspToServlet, jspLine);
}

int CPreCompileJspMap::nextMappedJspLine(int jspLine) const
{
    // Raising the start to 1 lets zero or negative lines search from the top.
    for (size_t i = size_t(std::max(jspLine, 1)); i < m_jspToServlet.size(); ++i)
        if (m_jspToServlet[i] != 0)
            return int(i);
    return -1;
}

std::vector<std::pair<int, int>> CPreCompileJspMap::jspLines() const
{
    return pairsOf(m_jspToServlet);
}

std::vector<std::pair<int, int>> CPreCompileJspMap::servletLines() const
{
    return pairsOf(m_servletToJsp);
}
