// Reading the input as a stream, a buffer at a time: text lines (long ones cut, binary input
// detected), and from them the quotation blocks of a quotation text file (quotation lines closed
// by a line that starts with a dash) or the entries of a fortune file (between % lines).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "glyphomake/glyphomake.h"

namespace {

// A control character other than the white space and the old end-of-file mark (Ctrl-Z). Text
// files hold a few (the backspaces of overstruck letters); a NUL byte, or many of them, make
// the input binary.
bool IsControlByte(unsigned char byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
         byte != '\v' && byte != 0x1A;
}
constexpr uint64_t kControlsAllowed = 256;  // then no more than one byte in kControlShare
constexpr uint64_t kControlShare = 16;

// Reads more of the input behind what is unread. False at the end or on a failure.
bool Refill(LineReader& r) {
  if (r.atEnd || r.error != 0) return false;
  if (r.begin > 0) {
    std::memmove(r.buffer.data(), r.buffer.data() + r.begin, r.end - r.begin);
    r.end -= r.begin;
    r.begin = 0;
  }
  ssize_t got;
  do {
    got = read(r.fd, r.buffer.data() + r.end, r.buffer.size() - r.end);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    r.error = errno;
    return false;
  }
  if (got == 0) {
    r.atEnd = true;
    return false;
  }
  for (size_t i = r.end; i < r.end + static_cast<size_t>(got); ++i) {
    const auto byte = static_cast<unsigned char>(r.buffer[i]);
    if (!IsControlByte(byte)) continue;
    ++r.controls;
    const uint64_t at = r.offset + (i - r.begin);
    // `at + 1` bytes are read so far: refused only while the controls are more than one in 16.
    if (byte == 0 || (r.controls > kControlsAllowed && r.controls * kControlShare > at + 1)) {
      r.notText = true;
      r.badByteAt = at;
      break;
    }
  }
  r.end += static_cast<size_t>(got);
  return true;
}

bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

// The number of bytes of white space that open `text`.
size_t LeadingSpace(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

bool IsBlank(const std::string& text) {
  return LeadingSpace(text) == text.size();
}

// The length of the dash that opens `text` at `at`: "-", or the en or em dash in UTF-8 that
// word processors put before an author's name; 0 when there is none.
size_t DashAt(const std::string& text, size_t at) {
  if (at < text.size() && text[at] == '-') return 1;
  if (text.compare(at, 3, "\xE2\x80\x93") == 0 || text.compare(at, 3, "\xE2\x80\x94") == 0) {
    return 3;
  }
  return 0;
}

// Where the description starts on a line whose text (after white space) starts at `at` with a
// dash: past the dashes and the spaces after them.
size_t DescriptionStart(const std::string& text, size_t at) {
  while (size_t dash = DashAt(text, at)) at += dash;
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// A fortune's attribution: "--" or an en or em dash opening the line's text.
bool IsAttribution(const std::string& text) {
  const size_t at = LeadingSpace(text);
  return text.compare(at, 2, "--") == 0 || DashAt(text, at) == 3;
}

// The line's text is moved into the block (the caller reads the next line into it afresh).
void AddQuotationLine(QuotationBlock& block, std::string& text, size_t length, int number) {
  if (block.quotationLines == 0) block.firstLine = number;
  ++block.quotationLines;
  block.quotationLength += length;
  if (block.quotation.size() < kBlockLinesMax) {
    block.quotation.push_back({number, std::move(text), length});
  }
}

// The end of a fortune entry: trailing blank lines dropped, an attribution taken as the
// description.
void FinishFortune(QuotationBlock& block) {
  while (!block.quotation.empty() && IsBlank(block.quotation.back().text) &&
         block.quotation.size() == static_cast<size_t>(block.quotationLines)) {
    block.quotationLength -= block.quotation.back().length;
    block.quotation.pop_back();
    --block.quotationLines;
  }
  if (!block.quotation.empty() &&
      block.quotation.size() == static_cast<size_t>(block.quotationLines) &&
      IsAttribution(block.quotation.back().text)) {
    BlockLine line = block.quotation.back();
    block.quotation.pop_back();
    --block.quotationLines;
    block.quotationLength -= line.length;
    line.skip = DescriptionStart(line.text, LeadingSpace(line.text));
    block.description = line;
    block.hasDescription = true;
  }
}

BlockResult ReadFortune(BlockReader& reader, QuotationBlock& block) {
  std::string line;
  size_t length = 0;
  for (;;) {
    switch (ReadTextLine(reader.lines, line, length)) {
      case LineResult::NotText:
        return BlockResult::NotText;
      case LineResult::Failed:
        return BlockResult::Failed;
      case LineResult::End:
        FinishFortune(block);
        return block.quotationLines > 0 ? BlockResult::Block : BlockResult::End;
      case LineResult::Line:
        break;
    }
    const size_t text = LeadingSpace(line);
    if (line.compare(text, std::string::npos, "%") == 0 ||
        (line.size() > text && line[text] == '%' && IsBlank(line.substr(text + 1)))) {
      FinishFortune(block);
      if (block.quotationLines > 0) return BlockResult::Block;
      block = QuotationBlock{};
      block.fallbackDescription = reader.fallbackDescription;
      continue;
    }
    if (block.quotationLines == 0 && IsBlank(line)) continue;
    AddQuotationLine(block, line, length, reader.lines.lineNumber);
  }
}

}  // namespace

LineResult ReadTextLine(LineReader& r, std::string& line, size_t& length) {
  line.clear();
  length = 0;
  bool any = false;
  for (;;) {
    if (r.notText) return LineResult::NotText;
    const char* from = r.buffer.data() + r.begin;
    const size_t unread = r.end - r.begin;
    const void* newline = std::memchr(from, '\n', unread);
    const size_t take =
        newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - from) : unread;
    if (line.size() < kLineKeepMax) line.append(from, std::min(take, kLineKeepMax - line.size()));
    length += take;
    any = any || take > 0;
    if (newline != nullptr) {
      r.begin += take + 1;
      r.offset += take + 1;
      break;
    }
    r.begin = r.end;
    r.offset += take;
    if (!Refill(r)) {
      if (r.error != 0) return LineResult::Failed;
      if (!any) return LineResult::End;
      break;
    }
  }
  ++r.lineNumber;
  if (r.lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {  // a byte order mark
    line.erase(0, 3);
    length -= 3;
  }
  return LineResult::Line;
}

BlockResult ReadBlock(BlockReader& reader, QuotationBlock& block) {
  block = QuotationBlock{};
  block.fallbackDescription = reader.fallbackDescription;
  if (reader.fortune) return ReadFortune(reader, block);

  std::string line;
  size_t length = 0;
  for (;;) {
    switch (ReadTextLine(reader.lines, line, length)) {
      case LineResult::NotText:
        return BlockResult::NotText;
      case LineResult::Failed:
        return BlockResult::Failed;
      case LineResult::End:
        return block.quotationLines > 0 ? BlockResult::Block : BlockResult::End;
      case LineResult::Line:
        break;
    }
    const int number = reader.lines.lineNumber;
    const size_t text = LeadingSpace(line);
    if (text == line.size()) {
      if (block.quotationLines > 0) return BlockResult::Block;
      continue;
    }
    if (line[text] == '#') continue;  // a comment
    if (DashAt(line, text) > 0) {
      // A description ends its block, with or without a blank line after it.
      const size_t start = DescriptionStart(line, text);
      block.hasDescription = true;
      block.description = {number, std::move(line), length, start};
      if (block.quotationLines == 0) block.firstLine = number;
      return BlockResult::Block;
    }
    if (line[text] == '\\') {
      // The escape: the line is quotation text, whatever follows the backslash. The backslash
      // becomes white space, so that the columns in messages stay those of the line.
      line[text] = ' ';
    }
    AddQuotationLine(block, line, length, number);
  }
}
