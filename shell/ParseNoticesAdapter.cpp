/*
 * Posts one of two fixed messages for each notice, so a parse on a worker thread never calls the
 * window directly.
 */
#include "shell/ParseNoticesAdapter.h"

#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"

void ParseNoticesAdapter::parseStarted()
{
    MessageLayer::post(m_target.data(), MessageIds::ParseStarted);
}

void ParseNoticesAdapter::parseEnded()
{
    MessageLayer::post(m_target.data(), MessageIds::ParseEnded);
}
