#include "rundebug/session/BreakpointRequests.h"

#include "foundation/Log.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/session/DebugSession.h"

#include <QFileInfo>

using namespace jdwp;

QString BreakpointRequests::signatureOf(const QString& className)
{
    return u'L' + QString(className).replace(u'.', u'/') + u';';
}

DebugSession* BreakpointRequests::liveSession() const
{
    DebugSession* s = session_ ? session_() : nullptr;
    return s && s->isDebugging() ? s : nullptr;
}

int BreakpointRequests::setBreakpointInVM(const QString& file, int line, Mode mode)
{
    QLOG_INFO(JavaDebugger) << "Setting breakpoint at " << file;
    int result = 0;
    if (DebugSession* s = liveSession()) {
        AdmProject& project = s->project();
        QLOG_INFO(JavaDebugger) << "Project " << project.getName() << " found for breakpoint";
        AdmFile* node = nullptr;
        const bool page = isPage(project, file, &node);
        const QString servletClass = node && page ? node->compiledServletClassFile() : QString();
        if (!servletClass.isEmpty() && !QFileInfo(servletClass).isFile()) {
            // A page the server has not compiled yet (a new one): its servlet takes the
            // breakpoint when it is prepared, and there is nothing to clear.
            result = line;
        } else if (node && page) {
            // A page stops in its servlet, at the servlet line its line map gives (-1: none).
            node->loadJspLineMapping();
            const QString cls = node->getJspServletClassName(project.getWebRoot());
            const int servletLine = node->getServletLine(line);
            if (!cls.isEmpty())
                result = servletLine < 1 ? -1 : requestBreakpointAt(signatureOf(cls), servletLine, mode);
            if (result > 0) {
                const int back = node->getJspLine(result);
                result = back > 0 ? back : line;
            }
        } else if (node) {
            // The top-level class that holds the line (a file may declare several).
            const QString cls = node->getQualifiedClassName(line);
            if (!cls.isEmpty())
                result = line < 1 ? -1 : requestBreakpointAt(signatureOf(cls), line, mode);
        }
    }
    QLOG_INFO(JavaDebugger) << "Setting breakpoint at " << file << " completed";
    return result;
}

int BreakpointRequests::requestBreakpointAt(const QString& signature, int line, Mode mode)
{
    DebugSession* s = liveSession();
    if (!s)
        return 0;
    // Every loaded class of the name takes it: a reloaded application's class beside the
    // discarded one, a second application, a second loader.
    QList<ReferenceType*> types;
    s->virtualMachine()->classesBySignature(types, signature);
    int result = 0;
    for (ReferenceType* type : types) {
        QList<Location*> locations;
        type->locationsOfLine(locations, line);
        // A request's wait may end the session (the debuggee went away).
        if (locations.isEmpty() || !liveSession())
            continue;
        Location* at = locations.first();
        EventRequestManager& requests = s->virtualMachine()->eventRequestManager();
        if (mode == Set) {
            if (!requests.breakpointRequestAt(at)) {
                BreakpointRequest* request = requests.createBreakpointRequest(at);
                if (request->enable() != 0 || !request->isEnabled()) {
                    requests.deleteBreakpointRequest(at);
                    continue;
                }
            }
        } else {
            requests.deleteBreakpointRequest(at);
        }
        result = line;
    }
    return result;
}

BreakpointRequests::DelayedBreakpointList* BreakpointRequests::findDelayed(const QString& signature)
{
    // Java names are case-sensitive: signatures compare exactly.
    for (DelayedBreakpointList& entry : delayed_) {
        if (entry.signature == signature)
            return &entry;
    }
    return nullptr;
}

bool BreakpointRequests::isPage(AdmProject& project, const QString& file, AdmFile** node)
{
    const bool page = file.endsWith(QLatin1String(".jsp"), Qt::CaseInsensitive);
    *node = page && project.getProjectType() != 2 ? nullptr : project.findSourceFile(file);
    return page;
}

int BreakpointRequests::debuggeeLine(ADMBREAKPOINT* record) const
{
    DebugSession* s = liveSession();
    AdmFile* node = nullptr;
    if (!s || !isPage(s->project(), record->fileLocation, &node))
        return record->line;
    // The server compiled the page when it loaded its servlet: the map is read now.
    if (!node || !node->loadJspLineMapping())
        return -1;
    return node->getServletLine(record->line);
}

bool BreakpointRequests::requestBreakpoint(ADMBREAKPOINT* record)
{
    DebugSession* s = liveSession();
    if (!s || !record)
        return false;
    AdmFile* node = nullptr;
    const bool page = isPage(s->project(), record->fileLocation, &node);
    if (!node)
        return false;
    // A page's breakpoints wait for its servlet class.
    const QString cls = page ? node->getJspServletClassName(s->project().getWebRoot()) : node->getQualifiedClassName(record->line);
    if (cls.isEmpty())
        return false;
    const QString signature = signatureOf(cls);
    if (DelayedBreakpointList* entry = findDelayed(signature)) {
        if (!entry->records.contains(record))
            entry->records.append(record);
        return false;
    }
    delayed_.push_back({signature, {record}});
    EventRequestManager& requests = s->virtualMachine()->eventRequestManager();
    ClassPrepareRequest* prepare = requests.createClassPrepareRequest(cls);
    const bool ok = prepare->enable() == 0 && prepare->isEnabled();
    // Lines of nested and anonymous classes are found in those classes when they load.
    ClassPrepareRequest* nested = requests.createClassPrepareRequest(cls + QStringLiteral("$*"));
    nested->enable();
    return ok;
}

void BreakpointRequests::onClassPrepared(const QString& signature)
{
    const qsizetype dollar = signature.indexOf(u'$');
    if (dollar > 0) {
        // A nested class: the outer class's records that found no code there may be its.
        DelayedBreakpointList* outer = findDelayed(signature.left(dollar) + u';');
        if (!outer)
            return;
        for (ADMBREAKPOINT* record : outer->records) {
            if (nestedWaiting_.contains(record) && requestBreakpointAt(signature, debuggeeLine(record), Set) != 0)
                nestedWaiting_.remove(record);
        }
        return;
    }
    DelayedBreakpointList* entry = findDelayed(signature);
    if (!entry)
        return;
    for (ADMBREAKPOINT* record : entry->records) {
        const int line = debuggeeLine(record);
        if (line < 1)
            continue; // a page line without a servlet line
        // No code there: perhaps a line of a nested class not loaded yet, which takes it.
        if (requestBreakpointAt(signature, line, Set) == 0)
            nestedWaiting_.insert(record);
    }
}

void BreakpointRequests::forget(const ADMBREAKPOINT* record)
{
    for (DelayedBreakpointList& entry : delayed_)
        entry.records.removeAll(const_cast<ADMBREAKPOINT*>(record));
    nestedWaiting_.remove(const_cast<ADMBREAKPOINT*>(record));
}
