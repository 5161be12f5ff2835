// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace torvane {

// Why a file could not be written, in French, from the error number the file writer gives:
// "permission refusée", "plus de place sur le disque"...
QString raisonEnFrancais(int errorNumber);

} // namespace torvane
