#include "AnalysisFixtures.h"

#include "codemodel/JarReader.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <iostream>

// Every source file of java.base from the JDK's source archive goes through parse and walk
// without a crash or a hang. The run is bounded: when the budget is spent, the rest of the
// files are sampled at an even stride.
TEST(JavaBaseWalkTest, AllSourcesParseAndWalk)
{
    JarReader jar(String("/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"));
    if (!jar.open())
        GTEST_SKIP() << "no JDK source archive";
    std::vector<std::string> names;
    for (jar.goToFirstFile(); !(jar.getFlags() & 2); jar.goToNextFile()) {
        std::string name = jar.getCurrentNameBytes();
        if (name.rfind("java.base/", 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".java") == 0)
            names.push_back(name);
    }
    ASSERT_GT(names.size(), 1000u);
    // The listing leaves the reader at the end of the list.
    jar.close();
    ASSERT_TRUE(jar.open());

    SimplePackageOwner owner;
    QElapsedTimer timer;
    timer.start();
    const qint64 budgetMs = 45000;
    size_t walked = 0, withClasses = 0, stride = 1;
    for (size_t i = 0; i < names.size(); i += stride) {
        ASSERT_TRUE(jar.locateFile(String::fromStdString(names[i])));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(jar.readCurrentEntry(bytes));
        if (qEnvironmentVariableIsSet("QUENDRAIL_TRACE_FILES"))
            std::cerr << names[i] << std::endl;
        SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
        file->setFilePath(String::fromStdString(names[i]));
        file->parse(SourceParseInput::fromText(QString::fromStdString(names[i]),
                                              TextSnapshot(std::string(bytes.begin(), bytes.end()), 4)));
        ASSERT_TRUE(file->getParseState().doneEvent().isSet()) << names[i];
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            if (file->classes.getCount() > 0)
                ++withClasses;
        }
        file->cleanUpSerialized();
        ++walked;
        // Past half the budget, sample what is left.
        if (stride == 1 && timer.elapsed() > budgetMs / 2) {
            size_t left = names.size() - i;
            stride = std::max<size_t>(1, left * size_t(timer.elapsed()) / (size_t(budgetMs / 2) * (i + 1)) + 1);
        }
    }
    RecordProperty("walked", int(walked));
    RecordProperty("files", int(names.size()));
    // package-info.java and module-info.java declare no class; everything else does.
    EXPECT_GT(withClasses * 10, walked * 8);
}
