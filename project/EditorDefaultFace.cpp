/*
 * Holds one face name for the whole process; setting an empty name keeps the current one.
 */
#include "project/EditorDefaultFace.h"

namespace {
QByteArray& defaultFace()
{
    static QByteArray face("Courier New");
    return face;
}
} // namespace

QByteArray DefaultEditorFace()
{
    return defaultFace();
}

void SetDefaultEditorFace(const QByteArray& face)
{
    if (!face.isEmpty())
        defaultFace() = face;
}
