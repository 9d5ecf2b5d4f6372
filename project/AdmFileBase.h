#pragma once

#include <QString>

// Objects stored in a file of their own: load, save, create and rename that file.
// The defaults answer success, so a node that has nothing to store needs no override.
class AdmFileBase {
public:
    virtual ~AdmFileBase() = default;

    virtual bool loadFile() { return true; }
    virtual bool saveFile(bool saveAs) { (void)saveAs; return true; }
    virtual bool createFile(const QString& path) { (void)path; return true; }
    virtual bool renameFile(const QString& newPath) { (void)newPath; return true; }
    virtual bool isModified() const { return true; }
    virtual void setModified(bool modified) { (void)modified; }
};
