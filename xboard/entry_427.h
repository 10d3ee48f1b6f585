// The program entry of the 4.2x builds: the command-line modes of the xboard front end
// ("fen", "TOLVIRAN.EPD", "gam", "xboard", the settings print) and the file-match mode "x",
// in which the engine plays one move of a game kept in a file.
#pragma once

namespace kerbo {

// Gives the process's exit code.
int xb_main_427(int argc, char** argv);

}  // namespace kerbo
