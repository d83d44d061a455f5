// File names in the current directory: the existence test over every kind of entry, and the file
// chooser that offers the base names of ordinary files.
#include "screen/choose_file.h"

#include <vector>

#include "platform/files/dir_search.h"
#include "screen/file_name.h"
#include "screen/pick_list.h"
#include "screen/screen.h"

namespace {

constexpr int kMaxNames = 200;
const std::string kNothingToOffer =
    " No file can be offered: only folders, hidden files or odd names match. ";

// The pattern's extension with its full stop (".GLP" of "*.GLP"), or empty.
std::string PatternExtension(const std::string& pattern) {
  const std::size_t dot = pattern.find('.');
  return dot == std::string::npos ? std::string() : pattern.substr(dot);
}

}  // namespace

bool FileExists(const std::string& nameOrPattern) {
  return !SearchDirectory(nameOrPattern).empty();
}

// Offers ordinary files only, in directory order, and only names that lead back to the same
// file when the caller adds the extension again ("my.puzzles.glp" would become "my.glp").
// When more than 200 names qualify, the first 200 in directory order are offered. With no name
// to offer, a message says so and the answer is empty.
std::string ChooseFile(const std::string& pattern) {
  const std::string extension = PatternExtension(pattern);
  std::vector<PickItem> items(kMaxNames + 1);
  int count = 0;
  for (const DirMatch& match : SearchDirectory(pattern)) {
    if (count == kMaxNames) break;
    if (!match.ordinary) continue;
    const std::string base = StripExtension(match.name);
    if (base.empty() || FindExistingName(base + extension) != match.name) continue;
    ++count;
    items[count].text = base;
  }

  if (count == 0) {
    const int length = static_cast<int>(kNothingToOffer.size());
    ShowMessage((80 - (length + 2)) / 2 + 1, 5, Yellow, Red, 2, kNothingToOffer);
    return "";
  }
  const uint8_t index = PickFromList(items.data(), "Files", 10, static_cast<uint8_t>(count));
  return index == 0 ? std::string() : items[index].text;
}
