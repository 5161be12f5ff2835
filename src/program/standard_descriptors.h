// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace torvane {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that the program was started without
// (`2>&-`, a careless service manager). Otherwise the first file or connection the program opens
// takes the free number: the --timing lines would go into a captured file, a toolkit warning into
// the connection to the display. Standard input is opened for reading, the two others for
// writing. Call it first of all, before anything opens a file. False when /dev/null could not be
// opened, and the program then cannot say anything safely.
bool openClosedStandardDescriptors();

} // namespace torvane
