#pragma once
// Where a line of text sits across its box. The font lays text out with it
// and the UI's labels carry it, so it lives with the font, below the UI.

namespace fc {

// Horizontal placement of the text in the rect; lines are centred vertically.
enum class TextAlign { Left, Center, Right };

}  // namespace fc
