/* A program whose code holds one instruction of each kind that the 80386
 * lacks, beside ud2, which may stay, and instructions that it has. It is never
 * run: instructions_test.py decodes it. */
void LaterInstructions(void) {
    __asm__ volatile(
        "push %ebp\n"
        "bswap %eax\n"
        "lock cmpxchg %ecx, (%edx)\n"
        "xadd %ecx, (%edx)\n"
        "cpuid\n"
        "rdtsc\n"
        "cmpxchg8b (%esi)\n"
        "cmovne %edx, %eax\n"
        "fcmovb %st(1), %st\n"
        "fcomi %st(1), %st\n"
        "fucomip %st(1), %st\n"
        "nopl 0(%eax)\n"
        "emms\n"
        "movd %eax, %mm0\n"
        "movaps %xmm0, %xmm1\n"
        "ldmxcsr (%eax)\n"
        "rep stosl\n"
        "fucompp\n"
        "ud2\n"
        "pop %ebp\n");
}
