#pragma once

#include <QByteArray>

// The face of the editor styles that no setting names: "Courier New" until the program gives
// the system's fixed font at start-up (the model layers know no fonts of their own).
QByteArray DefaultEditorFace();
void SetDefaultEditorFace(const QByteArray& face);
