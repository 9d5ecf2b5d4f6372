/*
 * Runs a refactoring's changes in two passes over the same order: checks that share the claimed
 * paths, then writes that share one journal, from which a failure is rolled back.
 */
#include "refactor/ChangeSet.h"

#include "refactor/ApplyJournal.h"
#include "refactor/ApplyReport.h"

FileChange* ChangeSet::findFileChange(const QString& path) const
{
    for (const auto& f : fileChanges)
        if (f->path == path)
            return f.get();
    return nullptr;
}

ChangeSet::Outcome ChangeSet::applyAll(OpenDocuments& documents, ApplyReport& report, const std::function<bool()>& commit)
{
    std::set<QString> claimed;
    bool refused = false;
    // A refusal is noted but does not end the pass, so one run reports the reason for each change
    // that cannot be made.
    const auto check = [&](const ChangeFile& change) {
        QString reason;
        if (!change.canPerform(documents, claimed, reason)) {
            report.add(ApplyEvent::Failed, change.path, reason);
            refused = true;
        }
    };
    for (const auto& f : fileChanges)
        check(*f);
    for (const auto& op : fileOperations)
        check(*op);
    if (refused)
        return Outcome::NothingChanged;

    ApplyJournal journal;
    // Once false, it makes both loops skip their remaining steps.
    bool done = true;
    for (const auto& f : fileChanges)
        if (done && !f->perform(documents, report, journal))
            done = false;
    for (const auto& op : fileOperations)
        if (done && !op->perform(documents, report, journal))
            done = false;
    // After a failed step commit is not called; without a commit, done alone decides.
    if (done && (!commit || commit()))
        return Outcome::Applied;
    return journal.rollBack(documents, report) ? Outcome::NothingChanged : Outcome::NotPutBack;
}
