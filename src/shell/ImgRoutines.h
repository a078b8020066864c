#pragma once
// Picture routines shared by the tiled panels: brightness change of 24-bit pictures.

#include <QImage>

#include <array>

namespace plk {

using TBrightnessTable = std::array<quint8, 256>;

// Entry i is i brightened by amount (capped at 255) or darkened by its magnitude (floored at 0).
TBrightnessTable BrightnessTable(int amount);

// Writes into target the pixels of source with amount added to each colour byte. The result is
// a 24-bit picture of source's size; target may be a copy of source or source itself.
void AdjustBrightness(QImage &target, const QImage &source, int amount);

} // namespace plk
