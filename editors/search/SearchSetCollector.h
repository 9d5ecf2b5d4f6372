#pragma once

#include <QString>

class AdmCustomFile;
class AdmFolder;
class AdmProject;
class QComboBox;
class SearchEditors;
class SearchPageOwner;
class SearchTxtUtil;
class VemtoView;
struct SearchOptions;

// Builds the engine's search set for the scope the find or replace page chose, and keeps
// the pages' Look-in and File Types lists. The find page takes only text files of the
// projects; the replace page takes every known file type.
class SearchSetCollector
{
public:
    SearchSetCollector(SearchEditors& editors, SearchPageOwner& owner) : m_editors(editors), m_owner(owner) {}

    static void FillLookIn(QComboBox* lookIn, QComboBox* types);
    // Adds or removes "Current Method" as the active document is a Java document or not.
    void UpdateMethodScope(QComboBox* lookIn);
    void CollectSearchSet(SearchTxtUtil& engine);
    void AddProjectFolder(SearchTxtUtil& engine, const AdmFolder& folder);
    // The method around the caret of a Java view, from the code model: false (range kept)
    // for any other view, outside a method or without a parse.
    static bool GetMethodRange(VemtoView* view, int& rangeStart, int& rangeEnd);

private:
    void addProject(SearchTxtUtil& engine, AdmProject& project);
    void addChild(SearchTxtUtil& engine, AdmCustomFile& child);
    static void scanIfUnread(AdmFolder& folder);

    SearchEditors& m_editors;
    SearchPageOwner& m_owner;
};
