// The terminal input decoder: bytes in, PC keystrokes and mouse reports out. Each step looks at
// the front of the pending bytes and either finds one whole item there (a character, an escape
// sequence, a mouse report), or needs more bytes. When the bytes stop for kEscapeTimeoutMs, what
// is still pending is resolved as what a person could have typed: a lone Esc is the Esc key.
#include "platform/base/input_decode.h"

#include <string_view>

#include "platform/base/cp437_unicode.h"
#include "platform/base/named_keys.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kMaxSequence = 256;  // longer "sequences" are noise and are dropped

// --- One step of decoding.

enum class Outcome { NeedMore, Done };

struct Step {
  Outcome outcome;
  size_t length;  // bytes taken (Done)
  bool hasItem;   // false: the bytes were taken and mean nothing
  DecodedInput item;
};

Step NeedMore() {
  return Step{Outcome::NeedMore, 0, false, {}};
}
Step Nothing(size_t length) {
  return Step{Outcome::Done, length, false, {}};
}
Step KeyStep(size_t length, PcKey key) {
  return Step{Outcome::Done, length, true, DecodedInput{false, key, {}}};
}
Step MouseStep(size_t length, MouseReport report) {
  return Step{Outcome::Done, length, true, DecodedInput{true, {}, report}};
}

Step NamedStep(size_t length, NamedKey key, int mods) {
  const PcKey stroke = NamedKeyStroke(key, mods);
  if (stroke.scan == 0) return Nothing(length);
  return KeyStep(length, stroke);
}

// The Alt form of an extended key, found by its scan code; 0 when there is none.
uint8_t AltScanOf(uint8_t scan) {
  for (const ModifiedScans& scans : kNamedScans) {
    if (scans.plain == scan || scans.shift == scan || scans.ctrl == scan || scans.alt == scan) {
      return scans.alt;
    }
  }
  return 0;
}

// A byte below 128 that is not Esc.
PcKey PlainByteKey(const InputDecoder& decoder, uint8_t b) {
  if (b == 0x08 || b == 0x7F)
    return PcKey{static_cast<uint8_t>(b == decoder.backspaceByte ? 8 : 127), kScanBackspace};
  // The control bytes that are not Ctrl with a letter, and the key each comes from.
  struct ControlByte {
    uint8_t byte;
    PcKey key;
  };
  static constexpr ControlByte kControlBytes[] = {
      {0x00, {0, kScanCtrl2}},
      {0x09, {9, kScanTab}},
      {0x0A, {10, kScanEnter}},  // Ctrl+Enter
      {0x0D, {13, kScanEnter}},
  };
  for (const ControlByte& control : kControlBytes) {
    if (control.byte == b) return control.key;
  }
  // Ctrl with \, ], 6 and -.
  if (b >= 0x1C && b <= 0x1F) return PcKey{b, ScanOfChar(static_cast<uint8_t>("\\]6-"[b - 0x1C]))};
  if (b < 0x20) return PcKey{b, ScanOfChar(static_cast<uint8_t>('a' + b - 1))};  // Ctrl+letter
  return PcKey{b, ScanOfChar(b)};
}

// A character typed as UTF-8 (or as Latin-1): the code page byte that shows it, when there is
// one above the ASCII range. Characters the code page cannot show have no PC key and are dropped.
Step TextStep(const InputDecoder& decoder, std::string_view buf, bool final) {
  uint8_t b = static_cast<uint8_t>(buf[0]);
  char32_t cp = 0;
  size_t length = 1;
  if (!decoder.utf8) {
    cp = b;
  } else {
    size_t need = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 4;
      cp = b & 0x07;
    } else {
      return Nothing(1);
    }
    for (size_t i = 1; i < need; ++i) {
      if (i >= buf.size()) return final ? Nothing(buf.size()) : NeedMore();
      uint8_t c = static_cast<uint8_t>(buf[i]);
      if ((c & 0xC0) != 0x80) return Nothing(i);  // broken: drop it, decode the byte afresh
      cp = (cp << 6) | (c & 0x3F);
    }
    length = need;
    bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Nothing(length);
  }
  int ch = UnicodeToCp437(cp);
  // Only the code page's upper half: a glyph of a control byte (such as the smiling face) must
  // not turn into a control key.
  if (ch < 128) return Nothing(length);
  return KeyStep(length, PcKey{static_cast<uint8_t>(ch), 0});
}

struct Params {
  char prefix = 0;  // '<', '=', '>' or '?' before the numbers; 0 when none
  int count = 0;
  int value[4] = {0, 0, 0, 0};
  bool valid = true;  // false: more numbers than we read, or a form we do not know
};

Params ReadParams(std::string_view text) {
  Params p;
  size_t i = 0;
  if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) {
    p.prefix = text[0];
    i = 1;
  }
  if (i == text.size()) return p;
  p.count = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      int& v = p.value[p.count - 1];
      if (v < 100000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      if (p.count == 4) {
        p.valid = false;
        return p;
      }
      ++p.count;
    } else {
      p.valid = false;  // sub-parameters and the like: not a key we know
      return p;
    }
  }
  return p;
}

// The modifier bits of an xterm-style key with parameters "" or "m" or "1;m".
bool ModifiersOf(const Params& p, int& mods) {
  int m = 1;
  if (p.count == 1) {
    m = p.value[0] == 0 ? 1 : p.value[0];
  } else if (p.count == 2) {
    if (p.value[0] > 1) return false;
    m = p.value[1] == 0 ? 1 : p.value[1];
  } else if (p.count > 2) {
    return false;
  }
  if (m < 1 || m > 16) return false;
  mods = m - 1;
  return true;
}

MouseReport Report(MouseReportKind kind, int button, int column, int row) {
  return MouseReport{kind, button, column, row};
}

// The button bits of xterm's mouse protocol into a report. `release` is SGR's final 'm'.
Step MouseFromButtons(size_t length, int b, int x, int y, bool release, bool x10) {
  if (x < 1 || y < 1 || b < 0 || b >= 128) return Nothing(length);
  int low = b & 3;
  if (b & 64) {
    if (release || low > 1) return Nothing(length);  // no release for wheels; sideways wheels
    return MouseStep(
        length, Report(low == 0 ? MouseReportKind::WheelUp : MouseReportKind::WheelDown, 0, x, y));
  }
  if (b & 32) return MouseStep(length, Report(MouseReportKind::Motion, 0, x, y));
  constexpr int kButtonOf[3] = {kMouseLeft, 2, kMouseRight};  // xterm: left, middle, right
  if (low == 3) {
    // X10's release, which does not say which button. SGR names the button of a release, so
    // there button bits 3 come only from rxvt-unicode, which reports motion with no button held
    // as button -1 plus the motion bit (31); a release of that form lets all buttons go.
    if (x10 || release) return MouseStep(length, Report(MouseReportKind::Release, -1, x, y));
    return MouseStep(length, Report(MouseReportKind::Motion, 0, x, y));
  }
  return MouseStep(length, Report(release ? MouseReportKind::Release : MouseReportKind::Press,
                                  kButtonOf[low], x, y));
}

// The keys of "ESC [ n ~", by n, with the modifiers the number itself stands for.
struct TildeNumber {
  int n;
  NamedKey key;
  int mods;
};
constexpr TildeNumber kTildeNumbers[] = {
    {1, kHome, 0},
    {7, kHome, 0},
    {2, kIns, 0},
    {3, kDel, 0},
    {4, kEnd, 0},
    {8, kEnd, 0},
    {5, kPgUp, 0},
    {6, kPgDn, 0},
    {11, kF1, 0},
    {12, kF2, 0},
    {13, kF3, 0},
    {14, kF4, 0},
    {15, kF5, 0},
    {17, kF6, 0},
    {18, kF7, 0},
    {19, kF8, 0},
    {20, kF9, 0},
    {21, kF10, 0},
    {23, kF11, 0},
    {24, kF12, 0},
    // The linux console and rxvt send Shift+F3 .. Shift+F10 as the keys F13 .. F20.
    {25, kF3, kModShift},
    {26, kF4, kModShift},
    {28, kF5, kModShift},
    {29, kF6, kModShift},
    {31, kF7, kModShift},
    {32, kF8, kModShift},
    {33, kF9, kModShift},
    {34, kF10, kModShift},
};

const TildeNumber* TildeKey(int n) {
  for (const TildeNumber& entry : kTildeNumbers) {
    if (entry.n == n) return &entry;
  }
  return nullptr;
}

// The keys of a sequence's final letter.
struct FinalLetter {
  char final;
  NamedKey key;
};
constexpr FinalLetter kLetterKeys[] = {
    {'A', kUp},  {'B', kDown},   {'C', kRight},   {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'E', kCentre}, {'G', kCentre},  {'P', kF1},   {'Q', kF2},
    {'R', kF3},  {'S', kF4},     {'Z', kBackTab},
};
// rxvt's lower-case arrow letters: Shift after CSI, Ctrl after SS3.
constexpr FinalLetter kRxvtArrows[] = {{'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}};

template <size_t N>
bool FindFinal(const FinalLetter (&table)[N], char final, NamedKey& key) {
  for (const FinalLetter& entry : table) {
    if (entry.final == final) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

bool LetterKey(char final, NamedKey& key) {
  return FindFinal(kLetterKeys, final, key);
}

bool RxvtArrow(char final, NamedKey& key) {
  return FindFinal(kRxvtArrows, final, key);
}

// Finds the end of a control sequence that starts at `start` (just after "ESC [" or "ESC O"):
// parameter bytes, then intermediate bytes, then one final byte. rxvt's '$' counts as a final.
// Returns the length of the whole sequence, 0 when more bytes are needed, or the negated
// length of a broken start to drop.
long SequenceEnd(std::string_view buf, size_t start, bool allowIntermediates) {
  bool intermediates = false;
  for (size_t j = start;; ++j) {
    if (j >= kMaxSequence) return -static_cast<long>(j);
    if (j >= buf.size()) return 0;
    uint8_t c = static_cast<uint8_t>(buf[j]);
    if (c >= 0x30 && c <= 0x3F && !intermediates) continue;
    if (c == '$') return static_cast<long>(j + 1);
    if (c >= 0x20 && c <= 0x2F && allowIntermediates) {
      intermediates = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) return static_cast<long>(j + 1);
    return -static_cast<long>(j);
  }
}

// The linux console's F1-F5: ESC [ [ A .. E.
Step LinuxFunctionKeyStep(std::string_view buf, bool final) {
  if (buf.size() == 3) return final ? Nothing(3) : NeedMore();
  char c = buf[3];
  if (c >= 'A' && c <= 'E') return NamedStep(4, static_cast<NamedKey>(kF1 + (c - 'A')), 0);
  return Nothing(4);
}

// X10 mouse report: ESC [ M and three bytes, each value + 32.
Step X10MouseStep(std::string_view buf, bool final) {
  if (buf.size() < 6) return final ? Nothing(buf.size()) : NeedMore();
  auto at = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(buf[i])) - 32; };
  return MouseFromButtons(6, at(3), at(4), at(5), false, true);
}

// SGR mouse report: ESC [ < button ; column ; row, then M (press) or m (release).
Step SgrMouseStep(size_t length, const Params& p, char fin) {
  if ((fin != 'M' && fin != 'm') || p.count != 3) return Nothing(length);
  return MouseFromButtons(length, p.value[0], p.value[1], p.value[2], fin == 'm', false);
}

bool IsTildeFinal(char fin) {
  return fin == '~' || fin == '^' || fin == '$' || fin == '@';
}

// ESC [ n ~ with an optional xterm modifier ("n;m~"), or rxvt's ^ (Ctrl), $ (Shift) and
// @ (Ctrl+Shift) in place of the ~.
Step TildeKeyStep(size_t length, const Params& p, char fin) {
  if (p.count < 1) return Nothing(length);
  const TildeNumber* entry = TildeKey(p.value[0]);
  if (entry == nullptr) return Nothing(length);
  int mods = 0;
  if (fin == '~') {
    if (p.count > 2) return Nothing(length);
    if (p.count == 2) {
      if (p.value[1] < 1 || p.value[1] > 16) return Nothing(length);
      mods = p.value[1] - 1;
    }
  } else {
    if (p.count != 1) return Nothing(length);
    mods = fin == '^' ? kModCtrl : fin == '$' ? kModShift : (kModCtrl | kModShift);
  }
  return NamedStep(length, entry->key, mods | entry->mods);
}

// ESC [ letter, with xterm's modifier parameters, or rxvt's Shift+arrow letters.
Step LetterKeyStep(size_t length, const Params& p, char fin) {
  NamedKey key;
  if (RxvtArrow(fin, key)) {
    return p.count == 0 ? NamedStep(length, key, kModShift) : Nothing(length);
  }
  int mods = 0;
  if (!LetterKey(fin, key) || !ModifiersOf(p, mods)) return Nothing(length);
  return NamedStep(length, key, mods);
}

Step CsiStep(std::string_view buf, bool final) {
  if (buf.size() == 2) return final ? Nothing(2) : NeedMore();  // Alt+[ has no PC key
  if (buf[2] == '[') return LinuxFunctionKeyStep(buf, final);
  if (buf[2] == 'M') return X10MouseStep(buf, final);
  long end = SequenceEnd(buf, 2, true);
  if (end == 0) return final ? Nothing(buf.size()) : NeedMore();
  if (end < 0) return Nothing(static_cast<size_t>(-end));
  size_t length = static_cast<size_t>(end);
  char fin = buf[length - 1];
  std::string_view body = buf.substr(2, length - 3);
  size_t bodyEnd = body.find_first_not_of("0123456789:;<=>?");
  if (bodyEnd != std::string_view::npos) return Nothing(length);  // intermediates: not a key
  Params p = ReadParams(body);
  if (!p.valid) return Nothing(length);
  if (p.prefix == '<') return SgrMouseStep(length, p, fin);
  if (p.prefix != 0) return Nothing(length);  // replies to queries we never make
  if (IsTildeFinal(fin)) return TildeKeyStep(length, p, fin);
  return LetterKeyStep(length, p, fin);
}

Step Ss3Step(std::string_view buf, bool final) {
  const PcKey kAltO{0, ScanOfChar('o')};
  if (buf.size() == 2) return final ? KeyStep(2, kAltO) : NeedMore();
  uint8_t third = static_cast<uint8_t>(buf[2]);
  if (third < 0x30 || third > 0x7E) return KeyStep(2, kAltO);  // Alt+O, then something else
  long end = SequenceEnd(buf, 2, false);
  if (end == 0) return final ? Nothing(buf.size()) : NeedMore();
  if (end < 0) return Nothing(static_cast<size_t>(-end));
  size_t length = static_cast<size_t>(end);
  char fin = buf[length - 1];
  Params p = ReadParams(buf.substr(2, length - 3));
  int mods = 0;
  if (!p.valid || p.prefix != 0 || !ModifiersOf(p, mods)) return Nothing(length);
  NamedKey key;
  if (RxvtArrow(fin, key)) return p.count == 0 ? NamedStep(length, key, kModCtrl) : Nothing(length);
  if (LetterKey(fin, key) && key != kBackTab) return NamedStep(length, key, mods);
  // The keypad in application mode: Enter, operators and digits.
  if (fin == 'M') return KeyStep(length, PcKey{13, kScanEnter});
  constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kKeypadChars = "*+,-./0123456789=";
  size_t at = kKeypadFinals.find(fin);
  if (at != std::string_view::npos) {
    uint8_t ch = static_cast<uint8_t>(kKeypadChars[at]);
    return KeyStep(length, PcKey{ch, ScanOfChar(ch)});
  }
  return Nothing(length);
}

// Esc and one more character: the terminal's way of sending Alt with that key.
Step AltCharStep(uint8_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    uint8_t lower = static_cast<uint8_t>(c | 0x20);
    return KeyStep(2, PcKey{0, ScanOfChar(lower)});
  }
  if (c >= '1' && c <= '9')
    return KeyStep(2, PcKey{0, static_cast<uint8_t>(kScanAlt1 + (c - '1'))});
  if (c == '0') return KeyStep(2, PcKey{0, kScanAlt0});
  if (c == '-') return KeyStep(2, PcKey{0, kScanAltMinus});
  if (c == '=') return KeyStep(2, PcKey{0, kScanAltEquals});
  if (c == '\t') return KeyStep(2, NamedKeyStroke(kBackTab, kModAlt));
  if (c >= 0x80) return Nothing(1);  // drop the Esc; the character follows on its own
  return Nothing(2);                 // Alt with a key the PC does not report
}

Step DecodeStep(const InputDecoder& decoder, std::string_view buf, bool final);

Step EscapeStep(const InputDecoder& decoder, std::string_view buf, bool final) {
  if (buf.size() == 1) return final ? KeyStep(1, PcKey{27, kScanEsc}) : NeedMore();
  Step step = Nothing(0);
  uint8_t second = static_cast<uint8_t>(buf[1]);
  if (second == '[') {
    step = CsiStep(buf, final);
  } else if (second == 'O') {
    step = Ss3Step(buf, final);
  } else if (second == kEsc) {
    // Esc before a whole key sequence is Alt with that key (rxvt, older xterm); otherwise the
    // first Esc is a key of its own.
    std::string_view rest = buf.substr(1);
    bool sequenceFollows = rest.size() >= 2 && (rest[1] == '[' || rest[1] == 'O');
    if (rest.size() == 1 && !final) return NeedMore();
    if (sequenceFollows) {
      Step inner = EscapeStep(decoder, rest, final);
      if (inner.outcome == Outcome::NeedMore) return inner;
      if (inner.length > 2 && inner.hasItem && !inner.item.isMouse && inner.item.key.ch == 0) {
        uint8_t alt = AltScanOf(inner.item.key.scan);
        if (alt == 0) return Nothing(1 + inner.length);
        return KeyStep(1 + inner.length, PcKey{0, alt});
      }
    }
    return KeyStep(1, PcKey{27, kScanEsc});
  } else {
    return AltCharStep(second);
  }
  if (step.outcome == Outcome::Done && step.length > 2) {
    // The terminal description's own strings come before the built-in forms.
    std::string_view whole = buf.substr(0, step.length);
    for (const DecoderKeyString& extra : decoder.extraKeys) {
      if (extra.bytes == whole) return KeyStep(step.length, extra.key);
    }
  }
  return step;
}

Step DecodeStep(const InputDecoder& decoder, std::string_view buf, bool final) {
  uint8_t b = static_cast<uint8_t>(buf[0]);
  if (b == kEsc) return EscapeStep(decoder, buf, final);
  if (b < 0x80) return KeyStep(1, PlainByteKey(decoder, b));
  return TextStep(decoder, buf, final);
}

void DecodePending(InputDecoder& decoder, bool final) {
  while (!decoder.pending.empty()) {
    Step step = DecodeStep(decoder, decoder.pending, final);
    if (step.outcome == Outcome::NeedMore) return;
    if (step.hasItem) decoder.out.push_back(step.item);
    decoder.pending.erase(0, step.length);
  }
}

}  // namespace

void DecoderReset(InputDecoder& decoder) {
  decoder.pending.clear();
  decoder.lastByteMs = 0;
  decoder.out.clear();
}

void DecoderAddKeyString(InputDecoder& decoder, const std::string& bytes, PcKey key) {
  if (bytes.size() < 3 || static_cast<uint8_t>(bytes[0]) != kEsc) return;
  if (bytes[1] != '[' && bytes[1] != 'O') return;
  // Only a string that the sequence grammar reads as exactly one sequence can ever be matched.
  InputDecoder probe;
  Step step = EscapeStep(probe, bytes, false);
  if (step.outcome != Outcome::Done || step.length != bytes.size()) return;
  decoder.extraKeys.push_back(DecoderKeyString{bytes, key});
}

void DecoderFeed(InputDecoder& decoder, const uint8_t* bytes, size_t count, int64_t nowMs) {
  if (count == 0) return;
  DecoderTimePassed(decoder, nowMs);  // what waited too long is not the start of these bytes
  decoder.pending.append(reinterpret_cast<const char*>(bytes), count);
  decoder.lastByteMs = nowMs;
  DecodePending(decoder, false);
}

void DecoderTimePassed(InputDecoder& decoder, int64_t nowMs) {
  if (decoder.pending.empty() || nowMs - decoder.lastByteMs < kEscapeTimeoutMs) return;
  DecodePending(decoder, true);
}

int DecoderMsUntilTimeout(const InputDecoder& decoder, int64_t nowMs) {
  if (decoder.pending.empty()) return -1;
  int64_t left = decoder.lastByteMs + kEscapeTimeoutMs - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}

void DecoderRestartWait(InputDecoder& decoder, int64_t nowMs) {
  if (!decoder.pending.empty()) decoder.lastByteMs = nowMs;
}

bool DeliverDecodedInput(InputDecoder& decoder) {
  bool any = false;
  size_t kept = 0;  // keys left for the next call are moved to the front
  for (const DecodedInput& item : decoder.out) {
    if (item.isMouse) {
      MouseDriverFeed(item.mouse);
      any = true;
    } else if (kept == 0 && KeyQueueRoom() > 0) {
      KeyQueuePush(item.key);
      any = true;
    } else {
      decoder.out[kept++] = item;
    }
  }
  decoder.out.resize(kept);
  return any;
}

void DecoderDiscardKeys(InputDecoder& decoder) {
  for (const DecodedInput& item : decoder.out) {
    if (item.isMouse) MouseDriverFeed(item.mouse);
  }
  decoder.out.clear();
}
