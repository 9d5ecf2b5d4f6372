#pragma once

// A part of a refactoring's result: a text change in a file, or a whole-file operation. The
// preview's check boxes switch enabled; a disabled change is not applied.
class Change
{
public:
    virtual ~Change() = default;

    bool enabled = true;

protected:
    Change() = default;
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
};
