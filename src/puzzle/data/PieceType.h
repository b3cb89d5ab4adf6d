// The kind of a floor's pieces.
#pragma once

namespace cr {

// Normal: in the palette colour. Dead: grey until revealed, then the floor's colour.
// Wire: in the palette colour, the floor linked to the stack its connectedFloor names.
enum class PieceType { Normal = 0, Dead = 1, Wire = 2 };

}  // namespace cr
