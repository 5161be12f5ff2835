// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope_state.h"

namespace torvane {

void ScopeState::resetToDefaults()
{
    arret = false;
    glisseNiveau = false;
    positionZero = kPositionCentre;
    baseTemps = 3;
    zoom = 1;
    calibre = 1;
    periodeEch = 1;
    curseurT1 = 114;
    curseurT2 = 266;
    msDiv = 2.0F;
    niveauSynchro = 0;
    debutTrace = 1;
    pause = false;
    pointsMemoire = kSampleBufferEntries;
    referenceChargee = false;
}

} // namespace torvane
