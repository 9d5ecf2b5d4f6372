/*
 * Ties the project to AdmAppRunProfile: the built-in and the blank profiles are both made as that
 * class, and ownership is decided by the same dynamic type.
 */
#include "project/AdmAppProject.h"

#include "project/AdmAppRunProfile.h"

AdmAppProject::~AdmAppProject()
{
    // The workers call this project's overrides: they end while it is still whole.
    releaseProject();
}

void AdmAppProject::createDefaultRunProfile()
{
    auto profile = std::make_unique<AdmAppRunProfile>(this);
    // Because of this mark, AdmAppRunProfile::keepChosenClass stores a chosen class in a copy and
    // leaves this profile unchanged.
    profile->setAutoCreated(true);
    profile->setName(QStringLiteral("Run"));
    setDefaultRunProfile(appendRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmAppProject::createRunProfile()
{
    return std::make_unique<AdmAppRunProfile>(this);
}

bool AdmAppProject::ownsProfileKind(const AdmRunProfile& profile) const
{
    return dynamic_cast<const AdmAppRunProfile*>(&profile) != nullptr;
}
