#pragma once

// Storing a register's content as the SQLite file the programs open.

#include "register_builder/register_rules.h"

#include <QString>

namespace municipality::sources {

// Writes the content as a new SQLite register at path (which must not hold anything yet).
// Every value is checked first as the programs check it when they open the register: what they
// would refuse throws SourceError before the file is touched. The register gets the image of its
// name list (register/register_image.h) last.
void writeDatabase(const Content &content, const QString &path);

} // namespace municipality::sources
