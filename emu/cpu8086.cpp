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
  Check check{Verdict::not_8086, 0, 0};
  int at = 0;
  std::uint8_t op = byte_at(0);
  while (kTable[op].kind == kPrefix) {
    if (op == 0xF2 || op == 0xF3) {
      check.repeat_prefix = true;
    } else if (op != 0xF0) {
      check.segment_prefix = op;
    }
    if (++at > kMaxPrefixes) {
      check.opcode = op;
      return check;
    }
    op = byte_at(at);
  }
  const Entry& e = kTable[op];
  check.opcode = op;
  check.modrm = byte_at(at + 1);
  check.prefix_bytes = static_cast<std::uint8_t>(at);
  switch (e.kind) {
    case kOk: check.verdict = Verdict::ok; break;
    case kHalt: check.verdict = Verdict::halt; break;
    case kEscape: check.verdict = Verdict::coprocessor; break;
    case kModrm: {
      int reg = (check.modrm >> 3) & 7;
      bool register_form = (check.modrm >> 6) == 3;
      bool ok = ((e.allowed_regs >> reg) & 1) && (e.register_form_ok || !register_form);
      check.verdict = ok ? Verdict::ok : Verdict::not_8086;
      break;
    }
    case kAam:  // the byte after the opcode is the divisor
      check.verdict = check.modrm == 0 ? Verdict::divide_error : Verdict::ok;
      break;
    default: break;
  }
  return check;
}

namespace {

constexpr int kEs = 0, kCs = 1, kSs = 2, kDs = 3;
constexpr int kAx = 0, kDx = 2, kBx = 3, kBp = 5, kSi = 6, kDi = 7;

int segment_of_prefix(std::uint8_t prefix) {
  switch (prefix) {
    case 0x26: return kEs;
    case 0x2E: return kCs;
    case 0x36: return kSs;
    default: return kDs;
  }
}

// The divisor of F6h/F7h: a register, or memory at the ModRM operand's offset in its segment.
std::uint16_t divisor(std::span<const std::uint8_t> memory, const Check& check, const Registers& r,
                      std::uint16_t cs, std::uint16_t ip, bool word) {
  const std::uint8_t mod = check.modrm >> 6;
  const int rm = check.modrm & 7;
  if (mod == 3) {
    if (word) return r.word[rm];
    const std::uint16_t reg = r.word[rm & 3];  // AL CL DL BL, then AH CH DH BH
    return rm < 4 ? reg & 0xFF : reg >> 8;
  }
  const std::uint32_t code = static_cast<std::uint32_t>(cs) << io::kParagraphShift;
  auto code_byte = [&](int i) {
    return memory[(code + static_cast<std::uint16_t>(ip + check.prefix_bytes + 2 + i)) & kAddressMask];
  };
  std::uint16_t offset = 0;
  bool stack_based = false;
  switch (rm) {
    case 0: offset = static_cast<std::uint16_t>(r.word[kBx] + r.word[kSi]); break;
    case 1: offset = static_cast<std::uint16_t>(r.word[kBx] + r.word[kDi]); break;
    case 2: offset = static_cast<std::uint16_t>(r.word[kBp] + r.word[kSi]); stack_based = true; break;
    case 3: offset = static_cast<std::uint16_t>(r.word[kBp] + r.word[kDi]); stack_based = true; break;
    case 4: offset = r.word[kSi]; break;
    case 5: offset = r.word[kDi]; break;
    case 6:
      if (mod == 0) {
        offset = static_cast<std::uint16_t>(code_byte(0) | (code_byte(1) << 8));  // [disp16]
      } else {
        offset = r.word[kBp];
        stack_based = true;
      }
      break;
    default: offset = r.word[kBx]; break;
  }
  if (mod == 1) offset = static_cast<std::uint16_t>(offset + static_cast<std::int8_t>(code_byte(0)));
  if (mod == 2) offset = static_cast<std::uint16_t>(offset + (code_byte(0) | (code_byte(1) << 8)));
  const int segment = check.segment_prefix != 0 ? segment_of_prefix(check.segment_prefix)
                                                : (stack_based ? kSs : kDs);
  const std::uint32_t data = static_cast<std::uint32_t>(r.segment[segment]) << io::kParagraphShift;
  auto data_byte = [&](int i) {
    return memory[(data + static_cast<std::uint16_t>(offset + i)) & kAddressMask];
  };
  return word ? static_cast<std::uint16_t>(data_byte(0) | (data_byte(1) << 8)) : data_byte(0);
}

}  // namespace

bool divide_error(std::span<const std::uint8_t> memory, const Check& check, const Registers& registers,
                  std::uint16_t cs, std::uint16_t ip) {
  const int reg = (check.modrm >> 3) & 7;
  if (check.verdict != Verdict::ok || (check.opcode != 0xF6 && check.opcode != 0xF7) || reg < 6) return false;
  const bool word = check.opcode == 0xF7;
  const bool is_signed = reg == 7;
  const std::uint16_t d = divisor(memory, check, registers, cs, ip, word);
  if (d == 0) return true;
  const std::uint16_t ax = registers.word[kAx];
  const std::uint32_t dividend = word ? (static_cast<std::uint32_t>(registers.word[kDx]) << 16) | ax : ax;
  if (!is_signed) return dividend / d > (word ? 0xFFFFu : 0xFFu);
  // Signed: the magnitudes are divided and the quotient's magnitude must fit 7 or 15 bits.
  const std::int64_t n = word ? static_cast<std::int32_t>(dividend) : static_cast<std::int16_t>(ax);
  const std::int64_t m = word ? static_cast<std::int16_t>(d) : static_cast<std::int8_t>(d);
  const std::int64_t q = n / m;
  const std::int64_t largest = word ? 0x7FFF : 0x7F;
  return q > largest || q < -largest;
}

bool repeats(const Check& check) {
  const std::uint8_t op = check.opcode;
  return check.verdict == Verdict::ok && check.repeat_prefix && op >= 0xA4 && op <= 0xAF &&
         op != 0xA8 && op != 0xA9;  // A8h/A9h are TEST AL/AX, imm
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
