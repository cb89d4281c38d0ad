// The subcommands of wordpack that look at a word folder through the game's own loader. Each
// takes the arguments after the subcommand's name and returns the process exit status: 2 for
// wrong arguments, a folder that cannot be listed, or output that could not be written.
#pragma once

// dump DIR: the folder as the game loads it, as one JSON object.
int RunDumpCommand(int argc, char** argv);

// draw DIR --seed S --count N: N word draws as a run makes them, one JSON object per line.
int RunDrawCommand(int argc, char** argv);

// check DIR: everything in the folder that will not play as its author meant, in plain words.
int RunCheckCommand(int argc, char** argv);
