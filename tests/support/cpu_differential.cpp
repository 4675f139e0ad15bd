#include "tests/support/cpu_differential.h"

#include <unicorn/unicorn.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "emu/cpu8086.h"
#include "emu/machine.h"

namespace cpu_differential {
namespace {

constexpr std::uint16_t kCf = 0x001, kPf = 0x004, kAf = 0x010, kZf = 0x040, kSf = 0x080, kDf = 0x400, kOf = 0x800;
constexpr std::uint16_t kArithmetic = kCf | kPf | kAf | kZf | kSf | kOf;
constexpr std::uint16_t kLogical = kCf | kPf | kZf | kSf | kOf;  // AND, OR, XOR, TEST; AF undefined
constexpr std::uint16_t kDataSegment = 0x2000;
constexpr std::uint32_t kDataBase = std::uint32_t{kDataSegment} << 4;
constexpr std::uint32_t kSegmentBytes = 0x10000;
constexpr std::uint16_t kInitialSp = 0x8000;
constexpr std::uint16_t kDump = 0xFF00;  // AX BX CX DX SI DI BP SP FLAGS, in the data segment
constexpr int kDumpWords = 9;
constexpr int kMaxInstructions = 48;
constexpr std::uint64_t kBudget = 100'000;

class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(next() | (next() << 8)); }
  bool done() const { return at_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Forms the program, keeping count of the flags whose value is undefined at each point.
class Generator {
 public:
  explicit Generator(Input& in) : in_(in) {}
  std::vector<std::uint8_t> code;
  std::uint16_t undefined = 0;

  void bytes(std::initializer_list<std::uint8_t> b) { code.insert(code.end(), b); }
  void word(std::uint16_t w) { bytes({static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)}); }

  // One instruction (or a short group that sets up its count) from the input.
  void instruction(bool allow_jump = true);

 private:
  Input& in_;

  bool readable(std::uint16_t flags) const { return (undefined & flags) == 0; }
  void writes(std::uint16_t defined, std::uint16_t left_undefined = 0) {
    undefined = static_cast<std::uint16_t>((undefined & ~(defined | left_undefined)) | left_undefined);
  }
  // A ModRM byte with `reg` in its reg field and any operand, and its displacement.
  void modrm(int reg, bool memory_only = false) {
    std::uint8_t b = in_.next();
    int mod = b >> 6;
    const int rm = b & 7;
    if (memory_only && mod == 3) mod = 2;
    bytes({static_cast<std::uint8_t>((mod << 6) | (reg << 3) | rm)});
    if ((mod == 0 && rm == 6) || mod == 2) word(in_.word());
    if (mod == 1) bytes({in_.next()});
  }
  void immediate(bool wide) {
    if (wide) {
      word(in_.word());
    } else {
      bytes({in_.next()});
    }
  }
  void alu_effect(int op) {
    if (op == 2 || op == 3) return;  // ADC, SBB: the caller has checked CF
    if (op == 1 || op == 4 || op == 6) {
      writes(kLogical, kAf);
    } else {
      writes(kArithmetic);
    }
  }
};

void Generator::instruction(bool allow_jump) {
  const std::uint8_t b = in_.next();
  const std::uint8_t c = in_.next();
  const bool wide = (c & 1) != 0;
  switch (b % 14) {
    case 0:
    case 1: {  // ADD OR ADC SBB AND SUB XOR CMP, r/m with a register, or AL/AX with an immediate
      const int op = c >> 5;
      if ((op == 2 || op == 3) && !readable(kCf)) return;
      if (b % 14 == 0) {
        bytes({static_cast<std::uint8_t>(op * 8 + ((c >> 1) & 3))});
        modrm(((c >> 3) & 3) | (b & 4));
      } else {
        bytes({static_cast<std::uint8_t>(op * 8 + 4 + (wide ? 1 : 0))});
        immediate(wide);
      }
      writes(op == 2 || op == 3 ? kArithmetic : 0);
      alu_effect(op);
      return;
    }
    case 2: {  // 80h, 81h, 83h: the same operations on r/m with an immediate
      const int op = c >> 5;
      if ((op == 2 || op == 3) && !readable(kCf)) return;
      const std::uint8_t opcode = (c & 2) ? 0x83 : (wide ? 0x81 : 0x80);
      bytes({opcode});
      modrm(op);
      immediate(opcode == 0x81);
      writes(op == 2 || op == 3 ? kArithmetic : 0);
      alu_effect(op);
      return;
    }
    case 3:  // INC and DEC: a word register, or r/m
      if (c & 2) {
        bytes({static_cast<std::uint8_t>(0x40 + (c >> 3) % 16)});
      } else {
        bytes({static_cast<std::uint8_t>(wide ? 0xFF : 0xFE)});
        modrm((c >> 2) & 1);
      }
      writes(kArithmetic & ~kCf);
      return;
    case 4: {  // TEST NOT NEG MUL IMUL DIV IDIV
      int sub = (c >> 5);
      if (sub == 1) sub = 0;
      bytes({static_cast<std::uint8_t>(wide ? 0xF7 : 0xF6)});
      modrm(sub);
      if (sub == 0) {
        immediate(wide);
        writes(kLogical, kAf);
      } else if (sub == 3) {
        writes(kArithmetic);
      } else if (sub == 4 || sub == 5) {
        writes(kCf | kOf, kSf | kZf | kAf | kPf);
      } else if (sub >= 6) {
        writes(0, kArithmetic);
      }
      return;
    }
    case 5: {  // shifts and rotates, by 1 or by CL = 0-31
      int sub = c >> 5;
      if (sub == 6) sub = 4;
      const bool rotate_through_carry = sub == 2 || sub == 3;
      if (rotate_through_carry && !readable(kCf)) return;
      const bool by_cl = (c & 2) != 0;
      const int count = by_cl ? in_.next() & 31 : 1;
      if (by_cl) bytes({0xB1, static_cast<std::uint8_t>(count)});
      bytes({static_cast<std::uint8_t>(0xD0 + (by_cl ? 2 : 0) + (wide ? 1 : 0))});
      modrm(sub);
      if (count == 0) return;
      const std::uint16_t overflow = count == 1 ? kOf : 0;
      const std::uint16_t overflow_undefined = count == 1 ? 0 : kOf;
      if (sub < 4) {
        writes(kCf | overflow, overflow_undefined);
      } else {
        const bool past_width = sub != 7 && count >= (wide ? 16 : 8);  // SHL, SHR: CF undefined
        writes(static_cast<std::uint16_t>((past_width ? 0 : kCf) | kSf | kZf | kPf | overflow),
               static_cast<std::uint16_t>(kAf | overflow_undefined | (past_width ? kCf : 0)));
      }
      return;
    }
    case 6:  // MOV in its forms
      switch (c & 6) {
        case 0:
          bytes({static_cast<std::uint8_t>(0x88 + ((c >> 3) & 3))});
          modrm(c >> 5);
          return;
        case 2:
          bytes({static_cast<std::uint8_t>(wide ? 0xC7 : 0xC6)});
          modrm(0);
          immediate(wide);
          return;
        case 4:
          bytes({static_cast<std::uint8_t>(0xB0 + (c >> 3) % 16)});
          immediate(((c >> 3) % 16) >= 8);
          return;
        default:
          bytes({static_cast<std::uint8_t>(0xA0 + ((c >> 3) & 3))});
          word(in_.word());
          return;
      }
    case 7:  // XCHG and LEA
      switch (c & 6) {
        case 0:
          bytes({static_cast<std::uint8_t>(wide ? 0x87 : 0x86)});
          modrm(c >> 5);
          return;
        case 2: bytes({static_cast<std::uint8_t>(0x91 + (c >> 3) % 7)}); return;
        default:
          bytes({0x8D});
          modrm(c >> 5, true);
          return;
      }
    case 8:  // one-byte instructions on AX, AL and the flags
      switch (c % 11) {
        case 0: bytes({0x98}); return;  // CBW
        case 1: bytes({0x99}); return;  // CWD
        case 2:
          if (readable(kSf | kZf | kAf | kPf | kCf)) bytes({0x9F});  // LAHF
          return;
        case 3: bytes({0x9E}); writes(kSf | kZf | kAf | kPf | kCf); return;  // SAHF
        case 4: bytes({0xF8}); writes(kCf); return;                           // CLC
        case 5: bytes({0xF9}); writes(kCf); return;                           // STC
        case 6:
          if (readable(kCf)) bytes({0xF5});  // CMC
          return;
        case 7: bytes({0xFC}); return;  // CLD
        case 8: bytes({0xFD}); return;  // STD
        case 9: bytes({0xD7}); return;  // XLAT
        default: bytes({0x90}); return;
      }
    case 9: {  // PUSH and POP of a word register (not PUSH SP)
      std::uint8_t opcode = static_cast<std::uint8_t>(0x50 + (c >> 3) % 16);
      if (opcode == 0x54) opcode = 0x50;
      bytes({opcode});
      return;
    }
    case 10: {  // string instructions, alone or repeated up to 63 times
      static constexpr std::array<std::uint8_t, 10> kStrings = {0xA4, 0xA5, 0xA6, 0xA7, 0xAA,
                                                               0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
      const std::uint8_t opcode = kStrings[(c >> 4) % kStrings.size()];
      const int repeat = c % 3;
      const int count = in_.next() & 63;
      if (repeat != 0) bytes({0xB9, static_cast<std::uint8_t>(count), 0x00});
      if (repeat == 1) bytes({0xF3});
      if (repeat == 2) bytes({0xF2});
      bytes({opcode});
      const bool compares = opcode == 0xA6 || opcode == 0xA7 || opcode == 0xAE || opcode == 0xAF;
      if (compares && (repeat == 0 || count != 0)) writes(kArithmetic);
      return;
    }
    case 11:  // ASCII adjustments (DAA and DAS are left out: see the header)
      switch (c % 4) {
        case 0:
        case 1:
          if (!readable(kAf)) return;
          bytes({c % 4 == 0 ? std::uint8_t{0x37} : std::uint8_t{0x3F}});  // AAA, AAS
          writes(kAf | kCf, kOf | kSf | kZf | kPf);
          return;
        default: {
          std::uint8_t base = in_.next();
          if (base == 0) base = 10;
          bytes({c % 4 == 2 ? std::uint8_t{0xD4} : std::uint8_t{0xD5}, base});  // AAM, AAD
          writes(kSf | kZf | kPf, kOf | kAf | kCf);
          return;
        }
      }
    case 12: {  // a conditional jump over the next instruction
      static constexpr std::array<std::uint16_t, 8> kReads = {kOf, kCf, kZf, kCf | kZf, kSf, kPf, kSf | kOf,
                                                              kSf | kOf | kZf};
      const int condition = c & 15;
      if (!allow_jump || !readable(kReads[condition / 2])) return;
      bytes({static_cast<std::uint8_t>(0x70 + condition), 0});
      const std::size_t displacement_at = code.size() - 1;
      const std::uint16_t before = undefined;
      instruction(false);
      code[displacement_at] = static_cast<std::uint8_t>(code.size() - displacement_at - 1);
      undefined |= before;  // either way through
      return;
    }
    default: bytes({0x90}); return;
  }
}

struct Program {
  std::vector<std::uint8_t> code;
  std::size_t exit_at = 0;  // offset of the MOV AX, 4C00h that ends it
  std::uint16_t compared_flags = 0;
  std::uint32_t memory_seed = 0;
};

Program form(std::span<const std::uint8_t> input) {
  Input in(input);
  Generator g(in);
  Program p;
  // Data, extra and stack segment: one free 64 KiB, the stack in its middle.
  g.bytes({0xB8, 0x00, kDataSegment >> 8, 0x8E, 0xD8, 0x8E, 0xC0, 0x8E, 0xD0});
  g.bytes({0xBC});
  g.word(kInitialSp);
  for (int mov : {0xBB, 0xB9, 0xBA, 0xBE, 0xBF, 0xBD}) {  // BX CX DX SI DI BP
    g.bytes({static_cast<std::uint8_t>(mov)});
    g.word(in.word());
  }
  const std::uint16_t flags = in.word() & (kArithmetic | kDf);
  g.bytes({0xB8});  // MOV AX, flags; PUSH AX; POPF
  g.word(flags);
  g.bytes({0x50, 0x9D, 0xB8});
  g.word(in.word());  // AX
  p.memory_seed = in.word();
  for (int i = 0; i < kMaxInstructions && !in.done(); ++i) g.instruction();
  // The registers and flags to the dump; the flags' stack slot is then overwritten with BX, so
  // that PUSHF's bits 12-15 do not show in memory.
  g.bytes({0xA3});
  g.word(kDump);
  static constexpr std::array<std::uint8_t, 7> kStores = {0x1E, 0x0E, 0x16, 0x36, 0x3E, 0x2E, 0x26};
  for (std::size_t i = 0; i < kStores.size(); ++i) {  // MOV [dump + 2 + 2i], BX CX DX SI DI BP SP
    g.bytes({0x89, kStores[i]});
    g.word(static_cast<std::uint16_t>(kDump + 2 + 2 * i));
  }
  g.bytes({0x9C, 0x58, 0xA3});  // PUSHF; POP AX; MOV [dump + 16], AX
  g.word(kDump + 16);
  g.bytes({0x53, 0x5B});  // PUSH BX; POP BX
  p.exit_at = g.code.size();
  g.bytes({0xB8, 0x00, 0x4C, 0xCD, 0x21});
  p.compared_flags = static_cast<std::uint16_t>((kArithmetic | kDf) & ~g.undefined);
  p.code = std::move(g.code);
  return p;
}

// The same pseudo-random bytes in both data segments.
void fill_data(std::span<std::uint8_t> memory, std::uint32_t seed) {
  std::uint32_t x = seed * 2654435761u + 12345u;
  for (std::uint32_t i = 0; i < kSegmentBytes; ++i) {
    x = x * 1103515245u + 12345u;
    memory[kDataBase + i] = static_cast<std::uint8_t>(x >> 16);
  }
}

std::vector<std::uint8_t> mz_of(const std::vector<std::uint8_t>& code) {
  const std::size_t size = 32 + code.size();
  std::vector<std::uint8_t> exe(size, 0);
  auto put = [&](std::size_t at, std::size_t value) {
    exe[at] = static_cast<std::uint8_t>(value);
    exe[at + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  exe[0] = 'M';
  exe[1] = 'Z';
  put(2, size % 512);
  put(4, (size + 511) / 512);
  put(8, 2);        // header paragraphs
  put(10, 0x1000);  // a full 64 KiB segment
  put(12, 0xFFFF);
  put(16, 0xFFFE);  // SS:SP = 0000:FFFE (the program sets its own)
  put(24, 28);
  std::copy(code.begin(), code.end(), exe.begin() + 32);
  return exe;
}

struct Run {
  bool finished = false;
  std::string why;  // when not finished
  std::array<std::uint16_t, kDumpWords> dump{};
  std::vector<std::uint8_t> data;
};

Run run_harness(const Program& p, std::uint16_t& load_segment) {
  Run r;
  emu::Machine m;
  m.load(mz_of(p.code), "cpu_differential");
  load_segment = m.load_segment();
  fill_data(m.memory(), p.memory_seed);
  m.set_budget(kBudget);
  if (m.run() != emu::State::exited) {
    r.why = "harness: " + m.stop_message();
    return r;
  }
  if (m.segment_wraps() != 0) {
    r.why = "harness: an access wrapped at the segment end";
    return r;
  }
  r.finished = true;
  auto mem = m.memory();
  for (int i = 0; i < kDumpWords; ++i) {
    const std::uint32_t at = kDataBase + kDump + 2 * i;
    r.dump[i] = static_cast<std::uint16_t>(mem[at] | (mem[at + 1] << 8));
  }
  r.data.assign(mem.begin() + kDataBase, mem.begin() + kDataBase + kSegmentBytes);
  return r;
}

struct UnicornWatch {
  int interrupt = -1;
};

void on_interrupt(uc_engine* uc, std::uint32_t number, void* user) {
  static_cast<UnicornWatch*>(user)->interrupt = static_cast<int>(number);
  uc_emu_stop(uc);
}

Run run_unicorn(const Program& p, std::uint16_t load_segment) {
  Run r;
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
    r.why = "unicorn: cannot open";
    return r;
  }
  std::vector<std::uint8_t> memory(emu::kMemoryBytes, 0);
  fill_data(memory, p.memory_seed);
  const std::uint32_t code_base = std::uint32_t{load_segment} << 4;
  std::copy(p.code.begin(), p.code.end(), memory.begin() + code_base);
  uc_mem_map(uc, 0, emu::kMemoryBytes, UC_PROT_ALL);
  uc_mem_write(uc, 0, memory.data(), memory.size());
  int cs = load_segment;
  uc_reg_write(uc, UC_X86_REG_CS, &cs);
  int ss = load_segment;
  uc_reg_write(uc, UC_X86_REG_SS, &ss);
  int sp = 0xFFFE;
  uc_reg_write(uc, UC_X86_REG_SP, &sp);
  UnicornWatch watch;
  // No memory hook: with one, unicorn 2.0.1 gets the flags of some shifts by CL wrong.
  uc_hook interrupt_hook = 0;
  uc_hook_add(uc, &interrupt_hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &watch, 1, 0);
  const uc_err err = uc_emu_start(uc, code_base, code_base + p.exit_at, 0, kBudget);
  std::uint64_t ip = 0;
  uc_reg_read(uc, UC_X86_REG_IP, &ip);
  if (err != UC_ERR_OK) {
    r.why = std::string("unicorn: ") + uc_strerror(err);
  } else if (watch.interrupt >= 0) {
    r.why = "unicorn: interrupt " + std::to_string(watch.interrupt);
  } else if ((ip & 0xFFFF) != p.exit_at) {
    r.why = "unicorn: stopped at IP " + std::to_string(ip & 0xFFFF);
  } else {
    r.finished = true;
    uc_mem_read(uc, kDataBase, memory.data(), kSegmentBytes);
    r.data.assign(memory.begin(), memory.begin() + kSegmentBytes);
    for (int i = 0; i < kDumpWords; ++i) {
      r.dump[i] = static_cast<std::uint16_t>(r.data[kDump + 2 * i] | (r.data[kDump + 2 * i + 1] << 8));
    }
  }
  uc_close(uc);
  return r;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

Result compare(std::span<const std::uint8_t> input) {
  const Program p = form(input);
  Result result{Outcome::same, {}, {}};
  for (std::uint8_t b : p.code) result.listing += hex(b, 2) + " ";
  std::uint16_t load_segment = 0;
  const Run harness = run_harness(p, load_segment);
  const Run unicorn = run_unicorn(p, load_segment);
  if (!harness.finished || !unicorn.finished) {
    const bool divide = harness.why.find("divide error") != std::string::npos || unicorn.why == "unicorn: interrupt 0";
    const bool wrap = harness.why.find("segment end") != std::string::npos;
    if (divide || wrap || (!harness.finished && !unicorn.finished)) {
      result.outcome = Outcome::skipped;
      result.detail = !harness.finished ? harness.why : unicorn.why;
      return result;
    }
    result.outcome = Outcome::different;
    result.detail = harness.finished ? unicorn.why : harness.why;
    return result;
  }
  static constexpr std::array<const char*, kDumpWords> kNames = {"AX", "BX", "CX", "DX", "SI",
                                                                 "DI", "BP", "SP", "FLAGS"};
  for (int i = 0; i < kDumpWords; ++i) {
    const std::uint16_t mask = i == kDumpWords - 1 ? p.compared_flags : 0xFFFF;
    if ((harness.dump[i] & mask) != (unicorn.dump[i] & mask)) {
      result.outcome = Outcome::different;
      result.detail = std::string(kNames[i]) + ": harness " + hex(harness.dump[i] & mask, 4) + "h, unicorn " +
                      hex(unicorn.dump[i] & mask, 4) + "h";
      return result;
    }
  }
  for (std::uint32_t i = 0; i < kSegmentBytes; ++i) {
    if (i == kDump + 16 || i == kDump + 17) continue;  // the flags, compared above
    if (harness.data[i] != unicorn.data[i]) {
      result.outcome = Outcome::different;
      result.detail = "memory " + hex(kDataSegment, 4) + ":" + hex(i, 4) + ": harness " + hex(harness.data[i], 2) +
                      "h, unicorn " + hex(unicorn.data[i], 2) + "h";
      return result;
    }
  }
  return result;
}

}  // namespace cpu_differential
