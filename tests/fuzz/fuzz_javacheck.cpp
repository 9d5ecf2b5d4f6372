// libFuzzer target: one Java file through the whole road of a check, as `javaparse --check`
// takes it: parse, tree walk into the code model, typing and the semantic checks, then the
// model and the tree taken apart. The JDK (QUENDRAIL_FUZZ_JDK, else the default one) is loaded
// once, so that names resolve against a real class library. Any input must end in error records,
// never in a crash, a hang or a leak. The walk and the checks run on a thread with the stack the
// program gives its parse threads, as in the program.

#include "analysis/SourceFileSet.h"

#include "OnParseThread.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QString jdk = qEnvironmentVariable("QUENDRAIL_FUZZ_JDK");
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    QString error;
    if (jdk.isEmpty() || !SourceFileSet::loadJdk(jdk, &error)) {
        std::fprintf(stderr, "fuzz_javacheck: no JDK loaded (%s); set QUENDRAIL_FUZZ_JDK\n", qPrintable(error));
        std::exit(1);
    }
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder->path() + QStringLiteral("/F.java");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    runOnParseThread([&] {
        SourceFileSet set;
        set.setParseWorkers(0); // every step on this thread
        if (set.addFile(path)) {
            set.parseAll();
            set.checkAll();
        }
    }); // the model and the trees are taken apart on this thread too
    return 0;
}
