#pragma once

#include <QByteArray>

#include <cstdint>

class AdmFile;

// Brings the parsed model of a file up to date from a snapshot of its editor's text. Called
// on a worker thread; the code-assistance side implements it. The default does nothing.
class DocumentModelRefresher
{
public:
    virtual ~DocumentModelRefresher() = default;
    static DocumentModelRefresher& quiet();
    virtual void refreshModel(AdmFile& file, const QByteArray& text, uint32_t editTick)
    {
        (void)file, (void)text, (void)editTick;
    }
};
