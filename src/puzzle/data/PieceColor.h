// The colours of pieces and of main trays. The two enumerations keep the same names and
// values, in this order, because rules compare them by name and copy values across.
#pragma once

namespace cr {

enum class PieceColor { Red = 0, Blue = 1, Green = 2, Pink = 3, Brown = 4, Yellow = 5, Cyan = 6, Purple = 7 };
enum class TrayColor { Red = 0, Blue = 1, Green = 2, Pink = 3, Brown = 4, Yellow = 5, Cyan = 6, Purple = 7 };

inline constexpr int ColorCount = 8;

// Same name, same value: the conversions keep the colour.
constexpr TrayColor ToTrayColor(PieceColor c) { return static_cast<TrayColor>(static_cast<int>(c)); }
constexpr PieceColor ToPieceColor(TrayColor c) { return static_cast<PieceColor>(static_cast<int>(c)); }
constexpr bool Matches(PieceColor piece, TrayColor tray) { return ToTrayColor(piece) == tray; }

}  // namespace cr
