// The hidden files the file layer makes beside a data file, and their names: a journal per data
// file, ".glypho-" + 16 hexadecimal digits (a hash of the data file's name) + ".jnl", and
// temporary files, ".glypho-" + process id + "." + 8 random hexadecimal digits + ".tmp". Both
// are at most 32 bytes, whatever the data file's name, and match no name this system gives a
// user's file.
#pragma once

#include <string>

// The directory part of a path ("." for a bare name) and the name in it.
std::string DirectoryPart(const std::string& path);
std::string NamePart(const std::string& path);

// The journal of the data file `path`, in the same directory.
std::string JournalPathFor(const std::string& path);

// A fresh temporary name in `directory`, unique to this process.
std::string TempPathIn(const std::string& directory);

// Removes, once per directory and run, what killed programs left in `directory`: temporary
// files whose process is gone, and journals whose data file is gone.
void SweepLeftovers(const std::string& directory);
