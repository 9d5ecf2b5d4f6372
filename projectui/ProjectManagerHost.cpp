/*
 * Hands out one shared default object per interface, built on first use and not owned by the
 * caller.
 */
#include "projectui/ProjectManagerHost.h"

ProjectManagerHost& ProjectManagerHost::none()
{
    static ProjectManagerHost host;
    return host;
}

ProjectOutlineViews& ProjectOutlineViews::none()
{
    static ProjectOutlineViews views;
    return views;
}

ProjectWizards& ProjectWizards::none()
{
    static ProjectWizards wizards;
    return wizards;
}
