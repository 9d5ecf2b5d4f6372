#pragma once

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>

// The packages a module descriptor (module-info.class) exports to every module, dotted
// ("java.util"); exports to named modules only are left out. False, with nothing added,
// when the data is no class file with a Module attribute.
bool readModuleExports(const uint8_t* data, size_t size, QSet<QString>& exported);
