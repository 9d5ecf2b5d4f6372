// Real scripts of Debian packages walk into the model without a walker report, and every
// top-level function and variable that acorn (ecmaVersion 3) finds is declared at acorn's place.

#include "JsModelTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <sstream>
#include "support/TestProcess.h"

namespace {

const char* const realScripts[] = {
    "/usr/share/javascript/underscore/underscore.js",
    "/usr/share/javascript/sphinxdoc/1.0/language_data.js",
    "/usr/share/javascript/sphinxdoc/1.0/css3-mediaqueries.js",
    "/usr/share/javascript/sphinxdoc/1.0/_sphinx_javascript_frameworks_compat.js",
    "/usr/share/javascript/jquery/jquery.js",
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QString acornModules()
{
    // The bench's choice first, then what ./dev bench puts under the build folder, then
    // Debian's node-acorn.
    for (const QString& modules : { qEnvironmentVariable("QUENDRAIL_NODE_MODULES"), QStringLiteral(QUENDRAIL_BIN_DIR "/../node/node_modules"),
                                    QStringLiteral("/usr/share/nodejs") })
        if (!modules.isEmpty() && QFileInfo::exists(modules + "/acorn"))
            return QDir(modules).absolutePath();
    return QString();
}

// "NAME LINE:COL" of acorn's top-level function and variable declarations, columns from 1 with
// tabs expanded to 8 as the walker counts them. (A variable whose value is a function is a
// function member of the model, so the kinds are not compared.)
std::set<std::string> acornDeclarations(const QString& modules, const std::string& path)
{
    const char* script = R"(
const acorn = require(process.argv[1] + '/acorn');
const text = require('fs').readFileSync(process.argv[2], 'utf8');
const lines = text.split(/\r\n|\n|\r/);
const ast = acorn.parse(text, {ecmaVersion: 3, allowReserved: true, locations: true});
const at = (id) => {
  let col = 1;
  const line = lines[id.loc.start.line - 1];
  for (let i = 0; i < id.loc.start.column; ++i) col = line[i] === '\t' ? Math.floor((col - 1) / 8 + 1) * 8 + 1 : col + 1;
  return id.loc.start.line + ':' + col;
};
for (const s of ast.body) {
  if (s.type === 'FunctionDeclaration') console.log(s.id.name + ' ' + at(s.id));
  if (s.type === 'VariableDeclaration') for (const d of s.declarations) console.log(d.id.name + ' ' + at(d.id));
}
)";
    TestProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), QString::fromUtf8(script), modules, QString::fromStdString(path)});
    node.waitForFinished(60000);
    if (node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        ADD_FAILURE() << path << ": acorn did not read it: " << node.readAllStandardError().toStdString();
    std::set<std::string> out;
    std::istringstream lines(node.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(lines, line))
        out.insert(line);
    return out;
}

// The same from the model dump's top-level lines ("LINE:COL var NAME TYPE").
std::set<std::string> modelDeclarations(const std::string& model)
{
    std::set<std::string> out;
    std::istringstream lines(model);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ' ')
            continue;
        std::istringstream words(line);
        std::string place, kind, name;
        words >> place >> kind >> name;
        out.insert(name.substr(0, name.find('(')) + " " + place);
    }
    return out;
}

TEST(JsRealScripts, WalkWithoutReportsAndDeclareWhatAcornFinds)
{
    const QString modules = acornModules();
    const bool haveAcorn = !modules.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty();
    for (const char* path : realScripts) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path << " (packages.txt installs it)";
        WalkedScript walked = walkScript(readAll(path));
        EXPECT_TRUE(walked.reports.empty()) << path << ": " << walked.reports.front();
        if (!haveAcorn)
            continue;
        const std::set<std::string> ours = modelDeclarations(dumpJsModel(*walked.unit));
        for (const std::string& declaration : acornDeclarations(modules, path))
            EXPECT_TRUE(ours.count(declaration)) << path << ": " << declaration;
    }
    if (!haveAcorn)
        GTEST_SKIP() << "node or acorn missing (packages.txt installs node-acorn): declarations not compared";
}

} // namespace
