"""Finds the instructions in a 32-bit program's code that the 80386 lacks, the
oldest processor that Windows 95 and NT 4.0 run on, with the 80387's floating
point. The code is decoded by the toolchain's objdump; each instruction must be
one of the 80386's or 80387's, and use none of the MMX or SSE registers.
"""
import re
import struct
import subprocess

# Mnemonics as objdump writes them in Intel syntax.
I386 = set("""
    aaa aad aam aas adc add and arpl bound bsf bsr bt btc btr bts call cbw cdq clc cld cli clts cmc
    cmp cmps cmpsb cmpsd cmpsw cwd cwde daa das dec div enter hlt icebp idiv imul in inc ins insb
    insd insw int int1 int3 into iret iretd iretw ja jae jb jbe jcxz je jecxz jg jge jl jle jmp
    jne jno jnp jns jo jp js lahf lar lcall lds lea leave les lfs lgdt lgs lidt ljmp lldt lmsw lods
    lodsb lodsd lodsw loop loope loopne lret lsl lss ltr mov movs movsb movsd movsw movsx movzx mul
    neg nop not or out outs outsb outsd outsw pop popa popad popf popfd popfw push pusha pushad
    pushf pushfd pushfw rcl rcr ret retf rol ror sahf sal sar sbb scas scasb scasd scasw seta
    setae setb setbe sete setg setge setl setle setne setno setnp setns seto setp sets sgdt shl
    shld shr shrd sidt sldt smsw stc std sti stos stosb stosd stosw str sub test verr verw xchg
    xlat xor
    f2xm1 fabs fadd faddp fbld fbstp fchs fclex fcom fcomp fcompp fcos fdecstp fdiv fdivp fdivr
    fdivrp ffree fiadd ficom ficomp fidiv fidivr fild fimul fincstp finit fist fistp fisub fisubr
    fld fld1 fldcw fldenv fldl2e fldl2t fldlg2 fldln2 fldpi fldz fmul fmulp fnclex fninit fnop
    fnsave fnstcw fnstenv fnstsw fpatan fprem fprem1 fptan frndint frstor fsave fscale fsin
    fsincos fsqrt fst fstcw fstenv fstp fstsw fsub fsubp fsubr fsubrp ftst fucom fucomp fucompp
    fwait fxam fxch fxtract fyl2x fyl2xp1 wait
""".split())
# Prefixes that objdump writes as words of their own before the instruction.
PREFIXES = {"rep", "repe", "repz", "repne", "repnz", "lock", "data16", "addr16", "data32", "addr32",
            "cs", "ds", "es", "fs", "gs", "ss"}
# It traps on purpose, and the 80386 traps on it as well (an invalid opcode).
MEANT_TO_TRAP = {"ud2"}
# The processor that brought an instruction, for the message.
LATER = [
    (r"bswap|cmpxchg|xadd|invd|wbinvd|invlpg", "the 80486"),
    (r"cpuid|rdtsc|cmpxchg8b|rdmsr|wrmsr|rsm", "the Pentium"),
    (r"f?cmov\w+|fu?comip?|rdpmc|sysenter|sysexit|nop", "the Pentium Pro"),
]
VECTOR_REGISTER = re.compile(r"\b[xyz]?mm\d+\b")
LINE = re.compile(r"^\s*([0-9a-f]+):\s+(\S.*)$")


def constructor_lists_start(code):
    """The offset of the lists of constructors and destructors that the linker
    puts at the end of the code section (each -1, addresses, 0): data, which
    decodes as nonsense. The end of the code when they are not there."""
    words = [struct.unpack_from("<I", code, at)[0] for at in range(0, len(code) - len(code) % 4, 4)]
    at = len(words)
    for _ in ("destructors", "constructors"):
        if at == 0 or words[at - 1] != 0:
            return len(code)
        at -= 1
        while at > 0 and words[at - 1] != 0xFFFFFFFF:
            at -= 1
        if at == 0:
            return len(code)
        at -= 1
    return 4 * at


def code_ranges(program):
    for virtual_size, address, raw_size, raw_offset in program.code_sections:
        size = min(virtual_size, raw_size)
        start = program.image_base + address
        yield start, start + constructor_lists_start(program.data[raw_offset:raw_offset + size])


def why_not(instruction):
    """Why the 80386 cannot run an instruction (objdump's text), or None."""
    words = instruction.split()
    while len(words) > 1 and words[0] in PREFIXES:
        words = words[1:]
    mnemonic, operands = words[0], " ".join(words[1:])
    if mnemonic in MEANT_TO_TRAP:
        return None
    if VECTOR_REGISTER.search(operands):
        return "it uses an MMX or SSE register"
    if mnemonic == "nop" and operands:
        return "the long nop came with the Pentium Pro"
    if mnemonic in I386:
        return None
    for pattern, processor in LATER:
        if re.fullmatch(pattern, mnemonic):
            return f"it came with {processor}"
    return "the 80386 has no such instruction"


def faults(program, exe, objdump):
    found = []
    for start, stop in code_ranges(program):
        listing = subprocess.run([objdump, "-d", "-M", "intel", "--no-show-raw-insn",
                                  f"--start-address={start:#x}", f"--stop-address={stop:#x}", exe],
                                 check=True, capture_output=True, text=True).stdout
        for line in listing.splitlines():
            match = LINE.match(line)
            if not match:
                continue
            address, instruction = match.groups()
            reason = why_not(instruction)
            if reason:
                found.append(f"{int(address, 16):#x}: {' '.join(instruction.split())}: {reason}")
    return found
