#pragma once

// The terminal the program's messages go to, when there is one.

// True when standard error is a terminal (not a file or a pipe).
bool stderrIsTerminal();

// The terminal's width in columns; 80 when it cannot be told.
int terminalColumns();
