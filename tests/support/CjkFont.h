#pragma once
// Noto Sans CJK for the tests of Chinese and Japanese texts: a fallback font whose lines are
// taller than DejaVu Sans's, as on most desktops. Kept out of the other tests' pinned fonts.
namespace CjkFont {

// Adds the font once; false when fonts-noto-cjk is not installed. Call before any text is shaped:
// Qt looks up a script's fallback fonts once.
bool load();

} // namespace CjkFont
