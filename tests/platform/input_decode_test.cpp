// Terminal input decoding: byte strings as real terminals send them, whole and split across
// reads, the lone Esc resolved by time, and broken input that must not turn into keys.
#include "platform/base/input_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/decoder_print.h"

namespace {

// One expected item, written compactly: a key (ch, scan) or a mouse report.
struct Item {
  bool isMouse;
  int ch, scan;
  MouseReportKind kind;
  int button, column, row;
};

Item Key(int ch, int scan) {
  return Item{false, ch, scan, MouseReportKind::Press, 0, 0, 0};
}
Item Ext(int scan) {
  return Key(0, scan);
}
Item Mouse(MouseReportKind kind, int button, int column, int row) {
  return Item{true, 0, 0, kind, button, column, row};
}

DecodedInput AsDecoded(const Item& it) {
  if (!it.isMouse) {
    return DecodedInput{
        false, PcKey{static_cast<uint8_t>(it.ch), static_cast<uint8_t>(it.scan)}, {}};
  }
  return DecodedInput{true, {}, MouseReport{it.kind, it.button, it.column, it.row}};
}

std::vector<DecodedInput> AsDecoded(const std::vector<Item>& want) {
  std::vector<DecodedInput> all;
  for (const Item& it : want) all.push_back(AsDecoded(it));
  return all;
}

void Feed(InputDecoder& d, const std::string& bytes, int64_t nowMs) {
  DecoderFeed(d, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nowMs);
}

// Feeds the bytes in one read, then lets the escape time pass.
std::vector<DecodedInput> DecodeWhole(const std::string& bytes, InputDecoder d = {}) {
  Feed(d, bytes, 1000);
  DecoderTimePassed(d, 1000 + kEscapeTimeoutMs);
  return d.out;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<Item> want;
};

const std::vector<DecodeCase> kDecodeCases = {
    // Characters and control keys.
    {"letter", "a", {Key('a', 30)}},
    {"capital", "Q", {Key('Q', 16)}},
    {"digit and space", "7 ", {Key('7', 8), Key(' ', 57)}},
    {"enter", "\r", {Key(13, 28)}},
    {"tab", "\t", {Key(9, 15)}},
    {"del is backspace", "\x7f", {Key(8, 14)}},
    {"ctrl+h is ctrl+backspace", "\x08", {Key(127, 14)}},
    {"ctrl+c is a character", "\x03", {Key(3, 46)}},
    {"ctrl+a", "\x01", {Key(1, 30)}},
    {"ctrl+z", "\x1a", {Key(26, 44)}},
    {"utf-8 e acute", "\xc3\xa9", {Key(130, 0)}},
    {"utf-8 pound sign", "\xc2\xa3", {Key(156, 0)}},
    {"utf-8 c cedilla, the first glyph of the upper half", "\xc3\x87", {Key(128, 0)}},
    {"several keys in one read", "ab\x1bOPc", {Key('a', 30), Key('b', 48), Ext(59), Key('c', 46)}},
    // Function keys in the forms of xterm, VT220, the linux console and rxvt.
    {"f1 ss3", "\x1bOP", {Ext(59)}},
    {"f4 ss3", "\x1bOS", {Ext(62)}},
    {"f1 vt220", "\x1b[11~", {Ext(59)}},
    {"f1 linux", "\x1b[[A", {Ext(59)}},
    {"f5 linux", "\x1b[[E", {Ext(63)}},
    {"f5", "\x1b[15~", {Ext(63)}},
    {"f10", "\x1b[21~", {Ext(68)}},
    {"f11", "\x1b[23~", {Ext(133)}},
    {"f12", "\x1b[24~", {Ext(134)}},
    {"shift+f1 xterm", "\x1b[1;2P", {Ext(84)}},
    {"shift+f1 old xterm", "\x1bO2P", {Ext(84)}},
    {"ctrl+f3 xterm", "\x1b[1;5R", {Ext(96)}},
    {"ctrl+f5", "\x1b[15;5~", {Ext(98)}},
    {"alt+f10", "\x1b[21;3~", {Ext(113)}},
    {"shift+f12", "\x1b[24;2~", {Ext(136)}},
    {"ctrl+f11", "\x1b[23;5~", {Ext(137)}},
    {"alt+f12", "\x1b[24;3~", {Ext(140)}},
    {"alt wins over ctrl and shift", "\x1b[1;8P", {Ext(104)}},
    {"shift+f3 linux and rxvt", "\x1b[25~", {Ext(86)}},
    {"shift+f10 linux and rxvt", "\x1b[34~", {Ext(93)}},
    {"ctrl+f1 rxvt", "\x1b[11^", {Ext(94)}},
    {"shift+f11 rxvt", "\x1b[23$", {Ext(135)}},
    // Cursor and editing keys.
    {"up", "\x1b[A", {Ext(72)}},
    {"up application mode", "\x1bOA", {Ext(72)}},
    {"down left right", "\x1b[B\x1b[D\x1b[C", {Ext(80), Ext(75), Ext(77)}},
    {"home end", "\x1b[H\x1b[F", {Ext(71), Ext(79)}},
    {"home end vt220", "\x1b[1~\x1b[4~", {Ext(71), Ext(79)}},
    {"home end rxvt", "\x1b[7~\x1b[8~", {Ext(71), Ext(79)}},
    {"pgup pgdn", "\x1b[5~\x1b[6~", {Ext(73), Ext(81)}},
    {"ins del", "\x1b[2~\x1b[3~", {Ext(82), Ext(83)}},
    {"keypad centre", "\x1b[E", {Ext(76)}},
    {"keypad centre linux", "\x1b[G", {Ext(76)}},
    {"ctrl+left", "\x1b[1;5D", {Ext(115)}},
    {"ctrl+right", "\x1b[1;5C", {Ext(116)}},
    {"ctrl+home ctrl+end", "\x1b[1;5H\x1b[1;5F", {Ext(119), Ext(117)}},
    {"ctrl+pgup ctrl+pgdn", "\x1b[5;5~\x1b[6;5~", {Ext(132), Ext(118)}},
    {"ctrl+up", "\x1b[1;5A", {Ext(141)}},
    {"alt+up", "\x1b[1;3A", {Ext(152)}},
    {"shift+left is left", "\x1b[1;2D", {Ext(75)}},
    {"ctrl+left rxvt", "\x1bOd", {Ext(115)}},
    {"shift+left rxvt", "\x1b[d", {Ext(75)}},
    {"alt+up as esc prefix", "\x1b\x1b[A", {Ext(152)}},
    {"shift+tab", "\x1b[Z", {Ext(15)}},
    {"keypad enter", "\x1bOM", {Key(13, 28)}},
    {"keypad digit", "\x1bOq", {Key('1', 2)}},
    // Alt with letters and digits.
    {"alt+a",
     "\x1b"
     "a",
     {Ext(30)}},
    {"alt+shift+a",
     "\x1b"
     "A",
     {Ext(30)}},
    {"alt+q alt+p", "\x1bq\x1bp", {Ext(16), Ext(25)}},
    {"alt+z alt+m", "\x1bz\x1bm", {Ext(44), Ext(50)}},
    {"alt+1 alt+9 alt+0",
     "\x1b"
     "1\x1b"
     "9\x1b"
     "0",
     {Ext(120), Ext(128), Ext(129)}},
    {"alt+o after time", "\x1bO", {Ext(24)}},
    // Mouse reports.
    {"sgr left press", "\x1b[<0;10;5M", {Mouse(MouseReportKind::Press, kMouseLeft, 10, 5)}},
    {"sgr left release", "\x1b[<0;10;5m", {Mouse(MouseReportKind::Release, kMouseLeft, 10, 5)}},
    {"sgr right press", "\x1b[<2;3;4M", {Mouse(MouseReportKind::Press, kMouseRight, 3, 4)}},
    {"sgr middle press", "\x1b[<1;3;4M", {Mouse(MouseReportKind::Press, 2, 3, 4)}},
    {"sgr motion no button", "\x1b[<35;12;7M", {Mouse(MouseReportKind::Motion, 0, 12, 7)}},
    {"sgr drag", "\x1b[<32;12;8M", {Mouse(MouseReportKind::Motion, 0, 12, 8)}},
    {"sgr ctrl+click", "\x1b[<16;2;2M", {Mouse(MouseReportKind::Press, kMouseLeft, 2, 2)}},
    {"sgr large cell", "\x1b[<0;300;120M", {Mouse(MouseReportKind::Press, kMouseLeft, 300, 120)}},
    {"sgr wheel",
     "\x1b[<64;1;1M\x1b[<65;1;1M",
     {Mouse(MouseReportKind::WheelUp, 0, 1, 1), Mouse(MouseReportKind::WheelDown, 0, 1, 1)}},
    {"x10 press", "\x1b[M !!", {Mouse(MouseReportKind::Press, kMouseLeft, 1, 1)}},
    {"x10 release", "\x1b[M#*%", {Mouse(MouseReportKind::Release, -1, 10, 5)}},
    {"x10 motion", "\x1b[MC*%", {Mouse(MouseReportKind::Motion, 0, 10, 5)}},
    {"mouse then key",
     "\x1b[<0;1;1Mx",
     {Mouse(MouseReportKind::Press, kMouseLeft, 1, 1), Key('x', 45)}},
};

// Input that must not produce keys, or only the keys named.
const std::vector<DecodeCase> kJunkCases = {
    {"device attributes reply", "\x1b[?1;2c", {}},
    {"bracketed paste marker", "\x1b[200~", {}},
    {"unknown tilde key", "\x1b[99~", {}},
    {"sub-parameters", "\x1b[1:5A", {}},
    {"too many parameters", "\x1b[1;5;7;9;11A", {}},
    {"modifier out of range", "\x1b[1;99A", {}},
    {"very long number", "\x1b[123456789012345678901234567890123456789A", {}},
    {"intermediate byte", "\x1b[1 q", {}},
    {"sgr mouse with two numbers", "\x1b[<0;10M", {}},
    {"sgr mouse at cell 0", "\x1b[<0;0;5M", {}},
    {"sgr wheel release", "\x1b[<64;1;1m", {}},
    {"sideways wheel", "\x1b[<66;1;1M", {}},
    {"unknown ss3 key", "\x1bOz", {}},
    {"alt+punctuation", "\x1b.", {}},
    {"alt+enter", "\x1b\r", {}},
    {"alt+[ after time", "\x1b[", {}},
    {"unfinished sequence after time", "\x1b[1;5", {}},
    {"control byte breaks a sequence", "\x1b[1;5\x03", {Key(3, 46)}},
    {"esc breaks a sequence", "\x1b[1\x1bOP", {Ext(59)}},
    {"stray utf-8 continuation", "\x80\xbf", {}},
    {"invalid utf-8 lead", "\xff\xfe", {}},
    {"broken utf-8 keeps next", "\xc3(", {Key('(', 10)}},
    {"overlong utf-8", "\xe0\x80\xaf", {}},
    {"utf-8 surrogate", "\xed\xa0\x80", {}},
    {"glyph of a control byte", "\xe2\x98\xba", {}},
    {"house glyph of byte 127, the delete code", "\xe2\x8c\x82", {}},
    {"character outside the code page", "\xe2\x82\xac", {}},
    {"unfinished utf-8 after time", "\xe2\x94", {}},
};

void ExpectDecoded(const std::vector<DecodedInput>& got, const std::vector<Item>& want,
                   const std::string& name) {
  EXPECT_EQ(got, AsDecoded(want)) << name;
}

TEST(InputDecode, Table) {
  for (const DecodeCase& c : kDecodeCases) ExpectDecoded(DecodeWhole(c.bytes), c.want, c.name);
}

TEST(InputDecode, JunkGivesNoGarbage) {
  for (const DecodeCase& c : kJunkCases) ExpectDecoded(DecodeWhole(c.bytes), c.want, c.name);
}

// Every sequence split at every point, the parts arriving 5 ms apart, decodes as when whole.
TEST(InputDecode, SplitAcrossReads) {
  for (const DecodeCase& c : kDecodeCases) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      InputDecoder d;
      Feed(d, c.bytes.substr(0, cut), 1000);
      Feed(d, c.bytes.substr(cut), 1005);
      DecoderTimePassed(d, 1005 + kEscapeTimeoutMs);
      ExpectDecoded(d.out, c.want, std::string(c.name) + " cut at " + std::to_string(cut));
    }
  }
}

// Bytes one at a time 5 ms apart: nothing is decoded early or twice.
TEST(InputDecode, ByteByByte) {
  for (const DecodeCase& c : kDecodeCases) {
    InputDecoder d;
    int64_t t = 1000;
    for (char b : c.bytes) {
      Feed(d, std::string(1, b), t);
      DecoderTimePassed(d, t + 4);
      t += 5;
    }
    DecoderTimePassed(d, t + kEscapeTimeoutMs);
    ExpectDecoded(d.out, c.want, c.name);
  }
}

struct TimedCase {
  const char* name;
  std::vector<std::pair<int, std::string>> reads;  // (arrival ms, bytes)
  int checkAtMs;                                   // DecoderTimePassed at this time
  std::vector<Item> want;
};

TEST(InputDecode, EscResolvedByTime) {
  const std::vector<TimedCase> cases = {
      {"lone esc before the timeout", {{0, "\x1b"}}, kEscapeTimeoutMs - 1, {}},
      {"lone esc at the timeout", {{0, "\x1b"}}, kEscapeTimeoutMs, {Key(27, 1)}},
      {"esc then a letter soon is alt", {{0, "\x1b"}, {10, "a"}}, 10, {Ext(30)}},
      {"esc then a letter later is two keys",
       {{0, "\x1b"}, {200, "a"}},
       200,
       {Key(27, 1), Key('a', 30)}},
      {"late rest of a sequence is not a key",
       {{0, "\x1b[1;"}, {200, "5D"}},
       200,
       {Key('5', 6), Key('D', 32)}},
      {"two esc keys", {{0, "\x1b\x1b"}}, kEscapeTimeoutMs, {Key(27, 1), Key(27, 1)}},
      {"esc esc then a letter",
       {{0,
         "\x1b\x1b"
         "a"}},
       0,
       {Key(27, 1), Ext(30)}},
      {"esc before a sequence", {{0, "\x1b"}, {100, "\x1b[A"}}, 100, {Key(27, 1), Ext(72)}},
  };
  for (const TimedCase& c : cases) {
    InputDecoder d;
    for (const auto& [at, bytes] : c.reads) Feed(d, bytes, at);
    DecoderTimePassed(d, c.checkAtMs);
    ExpectDecoded(d.out, c.want, c.name);
  }
}

TEST(InputDecode, TimeoutIsReportedForTheWait) {
  InputDecoder d;
  EXPECT_EQ(DecoderMsUntilTimeout(d, 0), -1);
  Feed(d, "\x1b", 100);
  EXPECT_EQ(DecoderMsUntilTimeout(d, 110), kEscapeTimeoutMs - 10);
  EXPECT_EQ(DecoderMsUntilTimeout(d, 100 + kEscapeTimeoutMs + 5), 0);
  Feed(d, "[", 120);  // a new byte restarts the wait
  EXPECT_EQ(DecoderMsUntilTimeout(d, 120), kEscapeTimeoutMs);
  Feed(d, "A", 121);
  EXPECT_EQ(DecoderMsUntilTimeout(d, 121), -1);
}

TEST(InputDecode, BackspaceFollowsTheTerminal) {
  InputDecoder d;
  d.backspaceByte = 0x08;
  ExpectDecoded(DecodeWhole("\x08\x7f", d), {Key(8, 14), Key(127, 14)}, "kbs is ^H");
}

TEST(InputDecode, Latin1Text) {
  InputDecoder d;
  d.utf8 = false;
  ExpectDecoded(DecodeWhole("\xe9\xa3\x85", d), {Key(130, 0), Key(156, 0)}, "latin-1");
}

TEST(InputDecode, TerminfoStrings) {
  InputDecoder d;
  DecoderAddKeyString(d, "\x1b[25~", PcKey{0, 59});      // a terminal that sends this for F1
  DecoderAddKeyString(d, "\x1b[M", PcKey{0, 60});        // an unfinished sequence: never whole
  DecoderAddKeyString(d, "\x7f", PcKey{0, 61});          // not an escape sequence
  DecoderAddKeyString(d, "\x1b[A\x1b[B", PcKey{0, 62});  // two sequences
  ASSERT_EQ(d.extraKeys.size(), 1u);
  ExpectDecoded(DecodeWhole("\x1b[25~\x1b[26~", d), {Ext(59), Ext(87)}, "terminfo first");
  ExpectDecoded(DecodeWhole("\x1b\x1b[25~", d), {Ext(104)}, "alt with a terminfo key");
}

// Motion reports as xterm and rxvt-unicode send them, SGR (1006) and X10 forms. Button bits 3
// mean no button held, 0-2 the button held; the motion bit is 32; modifiers add 4 (Shift), 8
// (Meta), 16 (Ctrl). rxvt-unicode 9.25 to 9.31 give motion with no button held as the last
// button pressed, or as button -1 before the first press: 31 without the motion bit showing.
struct MotionCase {
  const char* terminal;
  const char* what;
  std::string bytes;
  Item want;
};

const std::vector<MotionCase> kMotionCases = {
    {"xterm", "sgr no button", "\x1b[<35;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr left held", "\x1b[<32;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr middle held", "\x1b[<33;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr right held", "\x1b[<34;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr shift, no button", "\x1b[<39;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr meta, no button", "\x1b[<43;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr ctrl, no button", "\x1b[<51;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "sgr ctrl, left held", "\x1b[<48;12;7M", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "x10 no button", "\x1b[MC,'", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "x10 left held", "\x1b[M@,'", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"xterm", "x10 right held", "\x1b[MB,'", Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr before any press", "\x1b[<31;12;7M",
     Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr before any press, shift", "\x1b[<35;12;7M",
     Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr before any press, ctrl", "\x1b[<47;12;7M",
     Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr after the left button's release", "\x1b[<32;12;7M",
     Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr after the right button's release", "\x1b[<34;12;7M",
     Mouse(MouseReportKind::Motion, 0, 12, 7)},
    {"rxvt-unicode", "sgr large cell", "\x1b[<31;250;99M",
     Mouse(MouseReportKind::Motion, 0, 250, 99)},
    // X10's 31 is also a release with Shift, Meta and Ctrl: it lets go of every button, and the
    // pointer follows it all the same.
    {"rxvt-unicode", "x10 before any press", "\x1b[M?,'",
     Mouse(MouseReportKind::Release, -1, 12, 7)},
    {"rxvt-unicode 9.22", "x10 no button", "\x1b[MC,'", Mouse(MouseReportKind::Motion, 0, 12, 7)},
};

TEST(InputDecode, MotionReportsOfXtermAndRxvt) {
  for (const MotionCase& c : kMotionCases) {
    const std::string name = std::string(c.terminal) + ": " + c.what;
    ExpectDecoded(DecodeWhole(c.bytes), {c.want}, name);
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      InputDecoder d;
      Feed(d, c.bytes.substr(0, cut), 1000);
      Feed(d, c.bytes.substr(cut), 1005);
      ExpectDecoded(d.out, {c.want}, name + " cut at " + std::to_string(cut));
    }
  }
}

// rxvt-unicode's motion before the first press moves the driver's pointer, and a press then
// comes from where the pointer is.
TEST(InputDecode, RxvtMotionMovesThePointer) {
  KeyQueueClear();
  MouseDriverClearState();
  InputDecoder d;
  Feed(d, "\x1b[<31;40;13M\x1b[<31;45;16M", 0);
  DeliverDecodedInput(d);
  EXPECT_EQ(MouseGetStatus().column, 45);
  EXPECT_EQ(MouseGetStatus().row, 16);
  Feed(d, "\x1b[<0;43;16M\x1b[<0;43;16m\x1b[<32;43;18M", 10);
  DeliverDecodedInput(d);
  MouseStatus status = MouseGetStatus();
  EXPECT_FALSE(status.leftDown);
  EXPECT_EQ(MouseTakePressCount(kMouseLeft), 1);
  EXPECT_EQ(status.column, 43);
  EXPECT_EQ(status.row, 18);
  MouseDriverClearState();
}

// More keys than the key queue holds, with mouse reports among them, arrive in one read: the
// queue fills, the rest waits in the decoder and follows, in order, as the program takes keys.
TEST(InputDecode, AFullKeyQueueHoldsTheRestInOrder) {
  KeyQueueClear();
  MouseDriverClearState();
  std::string bytes;
  std::vector<DecodedInput> keys;
  for (int i = 0; i < 5 * kKeyQueueSize; ++i) {
    if (i % 7 == 3) {
      bytes += "\x1b[21~";  // F10
      keys.push_back(AsDecoded(Ext(68)));
    } else {
      const char ch = static_cast<char>('a' + i % 26);
      bytes += ch;
      keys.push_back(DecodeWhole(std::string(1, ch))[0]);
    }
    if (i % 50 == 10) bytes += "\x1b[<35;" + std::to_string(10 + i / 50) + ";13M";
  }
  InputDecoder d;
  Feed(d, bytes, 0);
  std::vector<DecodedInput> got;
  for (int round = 0; round < 100 && got.size() < keys.size(); ++round) {
    DeliverDecodedInput(d);
    // The program takes a few keys between looks.
    for (int taken = 0; taken < 1 + round % 40 && !KeyQueueEmpty(); ++taken)
      got.push_back(DecodedInput{false, KeyQueuePop(), {}});
  }
  EXPECT_EQ(got, keys);
  EXPECT_TRUE(d.out.empty());
  EXPECT_EQ(MouseGetStatus().column, 46);  // seven reports a column apart: six right of centre
  KeyQueueClear();
  MouseDriverClearState();
}

// A sequence cut by the stop of reading (the queue was full) decodes when reading resumes, however
// long the program took: the wait for its rest starts again.
TEST(InputDecode, ASequenceHeldAcrossAFullQueueStillDecodes) {
  InputDecoder d;
  Feed(d, "\x1b[2", 1000);
  DecoderRestartWait(d, 9000);
  EXPECT_EQ(DecoderMsUntilTimeout(d, 9000), kEscapeTimeoutMs);
  Feed(d, "1~", 9005);
  ExpectDecoded(d.out, {Ext(68)}, "F10 across the hold");
}

TEST(InputDecode, DiscardingKeysKeepsTheMouseReports) {
  KeyQueueClear();
  MouseDriverClearState();
  InputDecoder d;
  Feed(d, "ab\x1b[<2;5;5Mc", 0);
  DecoderDiscardKeys(d);
  EXPECT_TRUE(d.out.empty());
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_TRUE(MouseGetStatus().rightDown);
  MouseDriverClearState();
}

TEST(InputDecode, DeliversToQueueAndMouseDriver) {
  KeyQueueClear();
  MouseDriverClearState();
  InputDecoder d;
  Feed(d, "a\x1b[<2;5;5M\x1b[<35;5;8M", 0);
  ASSERT_TRUE(DeliverDecodedInput(d));
  EXPECT_FALSE(DeliverDecodedInput(d));
  ASSERT_FALSE(KeyQueueEmpty());
  EXPECT_EQ(KeyQueuePop().ch, 'a');
  EXPECT_TRUE(KeyQueueEmpty());
  MouseStatus status = MouseGetStatus();
  EXPECT_TRUE(status.rightDown);
  EXPECT_EQ(status.row, 16);  // three rows down from the centre
  EXPECT_EQ(MouseTakePressCount(kMouseRight), 1);
  MouseDriverClearState();
}

}  // namespace
