// The hidden files the file layer makes beside a data file, and their names: a journal per data
// file, ".glypho-" + 16 hexadecimal digits (a hash of the data file's name) + ".jnl", or, when
// that name is taken by something that is not a journal of ours, the same with "-" + the user
// id before ".jnl"; and temporary files, ".glypho-" + process id + "." + 8 random hexadecimal
// digits + ".tmp". None is longer than 40 bytes, whatever the data file's name, and none matches
// a name this system gives a user's file.
#pragma once

#include <sys/types.h>

#include <string>

// The directory part of a path ("." for a bare name) and the name in it.
std::string DirectoryPart(const std::string& path);
std::string NamePart(const std::string& path);

// The journal of the data file `path`, in the same directory.
std::string JournalPathFor(const std::string& path);

// The journal of the data file `path` that the user `uid` writes when the first name is taken.
std::string UserJournalPathFor(const std::string& path, uid_t uid);

// A fresh temporary name in `directory`, unique to this process.
std::string TempPathIn(const std::string& directory);

// How old an unmarked temporary file must be before the sweep takes it for a leftover.
constexpr int kLeftoverAgeSeconds = 3600;

// Removes, once per directory and run, what killed programs left in `directory`, each only when
// it is a regular file that no program has marked in use (file_locks.h): files of the
// temporary-name pattern last written more than kLeftoverAgeSeconds ago, and journals whose
// data file is gone.
void SweepLeftovers(const std::string& directory);
