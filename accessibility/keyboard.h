#pragma once

// How the keyboard reaches the program's fields.
namespace accessibility {

// Alt with a letter or digit that no access key of the window claims reaches the focused control
// as an ordinary key: a field would type the letter (Alt+E in a card whose button is
// "C&ompute" made ROMA into ROMAe) and a table would start editing with it. Such a key types
// nothing anywhere in the program, as in Windows' own fields. AltGr (Ctrl+Alt on Windows) and
// accented letters typed by their Alt code (Alt+0200 for È) still type. Installed once, for the
// whole program.
void keepStrayAltKeysFromTyping();

} // namespace accessibility
