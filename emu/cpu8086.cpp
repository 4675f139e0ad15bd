#include "emu/cpu8086.h"

#include <array>
#include <string>

#include "io/bytes.h"
#include "io/number_text.h"

namespace emu {
namespace {

// What an opcode byte needs before the verdict is known.
enum Kind : std::uint8_t {
  kOk,
  kBad,        // not an 8086 instruction
  kPrefix,     // segment override, LOCK, REP: look at the next byte
  kHalt,
  kEscape,     // 8087
  kModrm,      // valid only for the ModRM reg fields in kAllowedRegs
  kAam,        // divides AL by its immediate byte
};

struct Entry {
  Kind kind;
  std::uint8_t allowed_regs = 0xFF;  // bit n set: reg field n is defined on the 8086
  bool register_form_ok = true;      // mod = 11 allowed
};

constexpr std::array<Entry, 256> make_table() {
  std::array<Entry, 256> t{};
  for (auto& e : t) e = {kOk};
  t[0x0F] = {kBad};  // POP CS on the 8086 only; the prefix of every later extension
  for (int op = 0x60; op <= 0x6F; ++op) t[op] = {kBad};  // PUSHA..OUTS, FS/GS, 66h/67h
  for (int op : {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}) t[op] = {kPrefix};
  t[0x8C] = {kModrm, 0x0F};        // MOV r/m16, Sreg: ES CS SS DS only
  t[0x8E] = {kModrm, 0x0F};        // MOV Sreg, r/m16
  t[0x8F] = {kModrm, 0x01};        // POP r/m16
  t[0xC0] = t[0xC1] = {kBad};      // shifts by an immediate count
  t[0xC4] = {kModrm, 0xFF, false};  // LES needs a memory operand
  t[0xC5] = {kModrm, 0xFF, false};  // LDS
  t[0xC6] = t[0xC7] = {kModrm, 0x01};  // MOV r/m, imm
  t[0xC8] = t[0xC9] = {kBad};      // ENTER, LEAVE
  for (int op = 0xD0; op <= 0xD3; ++op) t[op] = {kModrm, 0xBF};  // shifts; /6 undefined
  t[0xD4] = {kAam};
  t[0xD6] = {kBad};                // undocumented
  for (int op = 0xD8; op <= 0xDF; ++op) t[op] = {kEscape};
  t[0xF1] = {kBad};
  t[0xF4] = {kHalt};
  t[0xF6] = t[0xF7] = {kModrm, 0xFD};  // TEST NOT NEG MUL IMUL DIV IDIV; /1 undefined
  t[0xFE] = {kModrm, 0x03};        // INC, DEC r/m8
  t[0xFF] = {kModrm, 0x7F};        // INC DEC CALL CALLF JMP JMPF PUSH; /7 undefined
  return t;
}

constexpr auto kTable = make_table();
constexpr int kMaxPrefixes = 15;  // longer runs are not a sensible instruction

}  // namespace

Check check_instruction(std::span<const std::uint8_t> memory, std::uint16_t cs, std::uint16_t ip) {
  const std::uint32_t base = static_cast<std::uint32_t>(cs) << io::kParagraphShift;
  auto byte_at = [&](int i) {
    return memory[(base + static_cast<std::uint16_t>(ip + i)) & kAddressMask];
  };
  int at = 0;
  std::uint8_t op = byte_at(0);
  while (kTable[op].kind == kPrefix) {
    if (++at > kMaxPrefixes) return {Verdict::not_8086, op, 0};
    op = byte_at(at);
  }
  const Entry& e = kTable[op];
  const std::uint8_t modrm = byte_at(at + 1);
  switch (e.kind) {
    case kOk: return {Verdict::ok, op, modrm};
    case kHalt: return {Verdict::halt, op, modrm};
    case kEscape: return {Verdict::coprocessor, op, modrm};
    case kModrm: {
      int reg = (modrm >> 3) & 7;
      bool register_form = (modrm >> 6) == 3;
      bool ok = ((e.allowed_regs >> reg) & 1) && (e.register_form_ok || !register_form);
      return {ok ? Verdict::ok : Verdict::not_8086, op, modrm};
    }
    case kAam:  // the byte after the opcode is the divisor
      return {modrm == 0 ? Verdict::divide_error : Verdict::ok, op, modrm};
    default: return {Verdict::not_8086, op, modrm};
  }
}

std::string describe(const Check& check) {
  const std::string hex = io::hex_byte(check.opcode);
  switch (check.verdict) {
    case Verdict::ok: return std::string("opcode ") + hex;
    case Verdict::halt: return "HLT";
    case Verdict::coprocessor: return std::string("8087 coprocessor instruction (opcode ") + hex + ")";
    case Verdict::divide_error: return "AAM with a divisor of 0";
    case Verdict::not_8086: break;
  }
  return std::string("instruction not on the 8086 (opcode ") + hex + ")";
}

}  // namespace emu
