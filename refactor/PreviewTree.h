#pragma once

#include <QString>

#include <vector>

class Change;
class ChangeSet;
class FileChange;

// One item of the preview's change list: a root per new file, renamed file and changed file,
// with a child per listed change ("LINE:COL HTML", the check box showing enabled).
struct PreviewItem
{
    QString text;
    QString note;                 // a root's path
    Change* change = nullptr;     // the item's data
    FileChange* file = nullptr;   // the file change whose preview text the item shows
    std::vector<PreviewItem> children;
};

// The change list of a change set, in the preview's order: new files, renamed files, then the
// changed files; a root follows the previous root of its kind when the paths differ only in
// case. Each file's document is loaded and the changes are applied to it in preview mode.
std::vector<PreviewItem> buildPreviewTree(ChangeSet& changes);

// Number of text changes, files with text changes, new files and renamed files of a set.
struct ChangeCounts
{
    int changes = 0;
    int files = 0;
    int created = 0;
    int renamed = 0;
};
ChangeCounts countChanges(const ChangeSet& changes);
