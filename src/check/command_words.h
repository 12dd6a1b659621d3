#pragma once
// The command word of a DEF file's command line, and what the interpreter would make of
// it: a built-in, a program of ours, a program on PATH, or a word one or two letters away
// from a command it knows (a misspelling such as "tpye").
#include <string>
#include <vector>

// The word that a command line runs: after leading blanks and '@', up to a blank, a switch,
// a redirection or a pipe. Empty when the line runs no plain name: a path, a drive, a
// macro, a variable or a label.
std::string plain_command_word(const std::string& line);

// True when the interpreter finds the word without the archive: a built-in, a program of
// ours (beside this program or in the private directory), or a program on PATH; ASCII case
// ignored, with or without ".COM", ".EXE" or ".BAT".
bool known_command(const std::string& word);

// The built-in or program of ours nearest a word of three letters or more, one edit away (a letter
// changed, added, dropped, or two swapped), or two between words of five letters or more
// that differ in length by one at most; in the case the manuals write it. Empty when there
// is none, or the word is itself a command the interpreter finds.
std::string near_command(const std::string& word);

// True when the word names one of the members (its name without its directory, as written
// or with ".COM", ".EXE" or ".BAT" added), ASCII case ignored.
bool names_member(const std::string& word, const std::vector<std::string>& members);
