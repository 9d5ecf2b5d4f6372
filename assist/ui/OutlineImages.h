#pragma once

#include <QIcon>

// The 16 x 16 images of the outline and package views, drawn by the program.
class OutlineImages
{
public:
    // Class view: 0 class, 1-3 method (private with a lock, protected with a key, plain),
    // 4-6 field (the same marks), 7 folder, 8 and 9 check boxes (clear, ticked).
    static QIcon classView(int index);
    static constexpr int ClassViewCount = 10;
    // Ant view: 0 a build file with a gear.
    static QIcon antView(int index);
    // Package view: 0 project, 1 package, 2 library archive, 3 package with a warning mark,
    // 4 class.
    static QIcon packageView(int index);
    static constexpr int PackageViewCount = 5;
};
