/*
 * Parks the project's parser threads on construction and passes the remembered running state back
 * on destruction.
 */
#include "project/ParserThreadsPause.h"

#include "project/AdmProject.h"

ParserThreadsPause::ParserThreadsPause(AdmProject* project) : m_project(project)
{
    if (m_project)
        m_project->pauseParserThreads(&m_wasRunning);
}

ParserThreadsPause::~ParserThreadsPause()
{
    if (m_project)
        m_project->resumeParserThreads(m_wasRunning);
}
