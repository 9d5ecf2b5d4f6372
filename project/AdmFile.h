#pragma once

#include "project/AdmCustomFile.h"
#include "project/AdmFileBase.h"
#include "project/ProjectRoles.h"

#include <QDateTime>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AdmFile;
class AdmJavaSource;
class AdmProject;
class CPreCompileJspMap;

// An open editor document as a file node sees it (the editors implement it).
class AdmBoundDocument {
public:
    virtual ~AdmBoundDocument() = default;
    virtual QString documentPath() const = 0;
    virtual bool isDocumentModified() const = 0;
    virtual void setDocumentModified() = 0;
    virtual bool saveDocument(bool ask) = 0;
    virtual void takePath(const QString& newPath) = 0;
    virtual void addBoundNode(AdmFile* node) = 0;
    virtual void removeBoundNode(AdmFile* node) = 0;

    // The pending change ranges of the open editor, as the code model's parse and checks
    // use them (lines from 1; first -1: nothing pending; a document without ranges answers
    // the whole file).
    struct PendingLines {
        int first = 1;
        int last = 0x7FFFFFFF;
        int linesDelta = 0;
    };
    virtual void expandChangedRangeToBlock(int range) { (void)range; }
    virtual PendingLines takePendingLines(int range) { (void)range; return {}; }
    virtual void addPendingLines(int firstLine, int lastLine) { (void)firstLine, (void)lastLine; }
    virtual int documentLineCount() const { return 0; }
    // The tick of the text's last edit; a parse of the file begun before it has not seen the
    // document's text (0: the text is the file's).
    virtual uint32_t lastTextEditTick() const { return 0; }
    // Parses the document's current text into the file's model and returns once no parse of
    // it runs (from a worker: the text is taken on the user-interface thread).
    virtual void parseDocumentText() {}
};

// A file of the project tree, bound to its open document and its code-model source.
class AdmFile : public AdmCustomFile, public AdmFileBase {
public:
    enum Kind { InSourceFolder = 0, InGroup = 1, Outside = 2, InOutput = 3, InWeb = 4 };

    AdmFile(AdmBase* parent, int kind);
    ~AdmFile() override;

    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    bool isAntBuildFile() const { return m_antBuildFile; }
    void setAntBuildFile(bool on) { m_antBuildFile = on; }
    bool deletedOnDisk = false;

    // The one lock between file nodes and editor documents.
    static std::recursive_mutex& documentLock();
    AdmBoundDocument* getDocument() const;
    void setDocument(AdmBoundDocument* document);
    // Binds the node to the open document of its path, when there is one.
    void bindOpenDocument();
    std::shared_ptr<ProjectSourceObject> getSource() const { return m_source; }
    void releaseSource() { m_source.reset(); }

    void changeFileName(const QString& newFileName) override;
    void createSourceInfo();
    AdmProject* getProject() const;
    // The package and name of the file's first top-level class ("a.b.Main", "Main" in the
    // default package), read from its text; empty when it declares none. With a line, the
    // top-level class whose declaration spans that line, when there is one.
    QString getQualifiedClassName(int line = 0) const;
    static QString qualifiedClassNameOf(const QString& javaText, int line = 0);
    // A JSP page of a web project: the class of the servlet the server generates from it
    // ("org.apache.jsp.shop.my_0020cart_jsp" for "shop/my cart.jsp" under the web root).
    QString getJspServletClassName(const QString& webRoot) const;
    static QString jspServletClassNameOf(const QString& webRoot, const QString& pagePath);
    // The page's line map (lines from 1): the servlet line of a page line and the page line
    // of a servlet line, -1 where the map has none. The map is what loadJspLineMapping
    // last read from the compiled servlet.
    int getServletLine(int jspLine) const;
    int getJspLine(int servletLine) const;
    // Reads the page's line map from the servlet class the server compiled into the web
    // project's compiled-pages folder, unless the map is as new as the class. False (after
    // the warning) when there is no such class, or when the file is no page of a web project.
    bool loadJspLineMapping();
    // The compiled servlet class of the page, where loadJspLineMapping reads it; empty when
    // the file is no page of a web project or the project has no compiled-pages folder.
    QString compiledServletClassFile() const;
    CPreCompileJspMap& jspMap() const { return *m_jspMap; }
    bool moveTo(const QString& newPath) override;
    int openLockHandle() const override;
    bool closeLockHandle(int handle) const override;
    bool isModified() const override;
    bool saveFile(bool ask) override;
    // True when the file holds no zero byte; cached against its last-write time.
    bool isTextFile() const;

    // --- parsing ---
    // The flags a parse watches; a set one ends it (the parse then reports success).
    using StopFlags = std::vector<const std::atomic<bool>*>;
    // The Java model of a ".java" file of a source folder; none for other files.
    AdmJavaSource* getJavaSource() const;
    // True when the file changed on disk after the start of its last parse (or was never
    // parsed); false without a source object.
    bool isParseOutdated() const;
    // Parses the file from disk into its source object; true unless the parse failed.
    bool parseSource(bool full, const StopFlags& stopFlags);
    // Under the file's lock handle: parses when outdated (or always without onlyOutdated),
    // then posts the error state unless quiet. A file that cannot be held open is not
    // parsed and reports success.
    bool parse(bool full, bool onlyOutdated, bool quiet, const StopFlags& stopFlags = {});
    // Refreshes the tree item's error icon from the source object's errors.
    // Runs the semantic checks of the file's model (stopped by any of the flags) and posts its
    // error state.
    void checkErrors(const std::vector<const std::atomic<bool>*>& stopFlags = {});
    void postErrorState();

private:
    std::shared_ptr<ProjectSourceObject> createJavaSource();

    int m_kind;
    bool m_antBuildFile = false;
    AdmBoundDocument* m_document = nullptr;
    std::shared_ptr<ProjectSourceObject> m_source;
    mutable int m_textState = 0; // 0 not tested, 1 text, 2 binary
    mutable QDateTime m_textTestTime;
    std::unique_ptr<CPreCompileJspMap> m_jspMap;
};
