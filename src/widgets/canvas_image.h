// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <QImage>

namespace torvane {

// The canvas's pixels seen as a Qt image, without a copy: both use 0xFFRRGGBB words.
inline QImage canvasImage(const Canvas& canvas)
{
    return QImage(reinterpret_cast<const uchar*>(canvas.bits()), canvas.width(), canvas.height(),
                  canvas.width() * static_cast<int>(sizeof(Rgb)), QImage::Format_RGB32);
}

} // namespace torvane
