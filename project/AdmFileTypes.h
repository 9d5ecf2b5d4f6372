#pragma once

#include "project/AdmFileType.h"

#include <memory>
#include <mutex>
#include <vector>

class TiXmlElement;

// The application's file-type table. It is changed on the user-interface thread only, under
// its lock; readers there need no lock, and other threads ask through hasTypeFor.
class AdmFileTypes {
public:
    // Fills the table from "settings/options/FileTypes" of the settings file, else the built-in list.
    void loadSettings(const QString& settingsFile);
    void setDefaults();
    // The kind whose extensions text holds the extension (with its dot, lower-cased first).
    AdmFileType* findByFileName(const QString& extension) const;
    // Whether findByFileName finds a kind: safe on any thread while the table changes.
    bool hasTypeFor(const QString& extension) const;
    // Safe on any thread, as hasTypeFor.
    bool isKnownExtension(const QString& extension) const;
    const std::vector<std::unique_ptr<AdmFileType>>& types() const { return m_types; }
    AdmFileType* append(std::unique_ptr<AdmFileType> t);
    void clear();
    // "FileTypes" with one "FileType" per kind.
    TiXmlElement toXml() const;

private:
    std::vector<std::unique_ptr<AdmFileType>> m_types;
    mutable std::mutex m_changeLock;
};
