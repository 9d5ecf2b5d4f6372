/*
 * Hands the project on as parent and keeps it for getProject.
 */
#include "project/AdmWeb.h"

#include "project/AdmProject.h"

AdmWeb::AdmWeb(AdmProject* project) : AdmFolder(project, Root), m_project(project) {}
