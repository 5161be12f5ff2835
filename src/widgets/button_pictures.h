// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

namespace torvane {

// The pictures of the three big buttons, each the normal image and its greyed twin side by side.
QPixmap capturePicture();  // a small chart: black axes, a red and a blue zigzag, 16 × 16
QPixmap memorisePicture(); // a sheet of paper, a red arrow down into a diskette, 16 × 16
QPixmap quitterPicture();  // a red cross, 18 × 20

} // namespace torvane
