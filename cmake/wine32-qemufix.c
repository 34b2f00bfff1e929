/* Preloaded into every process of the emulated 32-bit Wine (the sysroot's /etc/ld.so.preload).
 * qemu-i386 in user mode differs from a real i386 kernel in two ways that Wine does not survive:
 *
 *  - the trap number in a signal's context is always -1. Wine's fault handler chooses by it, so
 *    a page fault never reaches the code that grows a stack or commits a guard page ("Got
 *    unexpected trap -1"). Fix: the fault handlers are wrapped and the number put back from the
 *    signal and its code.
 *  - all threads share one descriptor table, so a segment set up by set_thread_area() for one
 *    thread is seen by all of them as soon as they reload the selector, and Wine reloads %fs (its
 *    thread block) and %gs (the C library's thread-local data) on every system call. Fix: %fs is
 *    left to Wine's fallback, one local-table entry per thread, by using up the free global
 *    slots; %gs gets a local-table entry of its own in each thread.
 *
 * Freestanding, so that no 32-bit C headers are needed on the host: built with the host's
 * gcc -m32 -ffreestanding and linked with ld -m elf_i386 against the sysroot's libc. */

typedef unsigned int u32;
typedef unsigned int size_t;

#define SIGILL 4
#define SIGTRAP 5
#define SIGBUS 7
#define SIGFPE 8
#define SIGSEGV 11
#define NSIG 65
#define SA_SIGINFO 4

#define NR_WRITE 4
#define NR_MODIFY_LDT 123
#define NR_RT_SIGPROCMASK 175
#define NR_SET_THREAD_AREA 243
#define NR_EXIT_GROUP 252
#define SIG_SETMASK 2

/* the C library's struct sigaction on i386 */
typedef void (*handler_fn)(int, void *, void *);
struct sigaction_i386 {
    handler_fn handler;
    u32 mask[32];
    int flags;
    void (*restorer)(void);
};
struct siginfo_start {
    int signo, errno_, code;
};
struct segment {
    u32 entry, base, limit, flags;
};
/* flags of a segment: 32-bit, limit in pages, usable; bit 0 with a limit of 15 for a filler */
#define SEGMENT_TLS 0x51
#define SEGMENT_FILLER 0x01

extern void *dlsym(void *, const char *);
extern void *malloc(size_t);
extern void free(void *);
extern int pthread_key_create(u32 *, void (*)(void *));
extern int pthread_setspecific(u32, const void *);
#define RTLD_NEXT ((void *)-1)

static int syscall4(int nr, u32 a, u32 b, u32 c, u32 d)
{
    int result;
    /* %ebx may be the PIC register: saved by hand */
    __asm__ __volatile__("pushl %%ebx\n\tmovl %2, %%ebx\n\tint $0x80\n\tpopl %%ebx"
                         : "=a"(result)
                         : "0"(nr), "r"(a), "c"(b), "d"(c), "S"(d)
                         : "memory");
    return result;
}

/* A thread left on a shared %gs would bring back the very fault this library mends, silently and
 * far from here: a failure to give one its own is said on standard error, and ends the process. */
static void stop(const char *what, int number)
{
    static const char tail[] = "): threads would share one %gs; stopping\n";
    char text[200], digits[12];
    int n = 0, d = 0;
    unsigned v = number < 0 ? 0u - (unsigned)number : (unsigned)number;
    const char *c;

    for (c = "libqemufix: "; *c; c++)
        text[n++] = *c;
    for (c = what; *c && n < 120; c++)
        text[n++] = *c;
    text[n++] = ' ';
    text[n++] = '(';
    if (number < 0)
        text[n++] = '-';
    do {
        digits[d++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (d)
        text[n++] = digits[--d];
    for (c = tail; *c; c++)
        text[n++] = *c;
    syscall4(NR_WRITE, 2, (u32)text, n, 0);
    for (;;)
        syscall4(NR_EXIT_GROUP, 1, 0, 0, 0);
}

static u32 read_gs(void)
{
    u32 v = 0;
    __asm__ __volatile__("movw %%gs, %w0" : "+r"(v));
    return v & 0xffff;
}

static void write_gs(u32 v)
{
    __asm__ __volatile__("movw %w0, %%gs" : : "r"(v));
}

/* the C library keeps the address of its thread block at %gs:0 */
static u32 thread_block(void)
{
    u32 v;
    __asm__ __volatile__("movl %%gs:0, %0" : "=r"(v));
    return v;
}

/* ---- the trap number ---- */

#define REG_TRAPNO 12
/* mcontext's registers follow uc_flags, uc_link and uc_stack in the ucontext */
#define UCONTEXT_GREGS 20

static handler_fn wine_handlers[NSIG];
static int (*libc_sigaction)(int, const struct sigaction_i386 *, struct sigaction_i386 *);

static int trap_of(int sig, int code)
{
    switch (sig) {
    case SIGSEGV: return code == 1 || code == 2 ? 14 : 13;  /* mapping or access error: page fault */
    case SIGBUS: return code == 1 ? 17 : 13;                /* misaligned */
    case SIGILL: return 6;
    case SIGFPE: return code == 1 ? 0 : code == 2 ? 4 : 16; /* divide, overflow, x87 */
    case SIGTRAP: return code == 2 ? 1 : 3;                 /* single step, breakpoint */
    }
    return -1;
}

static int is_fault(int sig)
{
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP;
}

static void fault_handler(int sig, void *info, void *context)
{
    int *gregs = (int *)((char *)context + UCONTEXT_GREGS);
    if (gregs[REG_TRAPNO] == -1 && info)
        gregs[REG_TRAPNO] = trap_of(sig, ((struct siginfo_start *)info)->code);
    if (sig > 0 && sig < NSIG && wine_handlers[sig])
        wine_handlers[sig](sig, info, context);
}

int sigaction(int sig, const struct sigaction_i386 *act, struct sigaction_i386 *old)
{
    struct sigaction_i386 wrapped;
    handler_fn previous = sig > 0 && sig < NSIG ? wine_handlers[sig] : 0;
    int result;

    if (!libc_sigaction)
        libc_sigaction = dlsym(RTLD_NEXT, "sigaction");
    if (act && is_fault(sig) && (act->flags & SA_SIGINFO) && (unsigned long)act->handler > 1 &&
        act->handler != fault_handler) {
        wrapped = *act;
        wrapped.handler = fault_handler;
        result = libc_sigaction(sig, &wrapped, old);
        if (result == 0)
            wine_handlers[sig] = act->handler;
    } else {
        result = libc_sigaction(sig, act, old);
        if (result == 0 && act && sig > 0 && sig < NSIG && act->handler != fault_handler)
            wine_handlers[sig] = 0;
    }
    /* the caller sees its own handler, never the wrapper */
    if (result == 0 && old && old->handler == fault_handler)
        old->handler = previous;
    return result;
}

int __sigaction(int sig, const struct sigaction_i386 *act, struct sigaction_i386 *old)
{
    return sigaction(sig, act, old);
}

/* ---- a %gs of each thread's own ---- */

/* Local-table entries for %gs. Wine hands out local-table entries from 512 upwards only (for
 * Windows selectors, and for %fs when no global slot is free), so these never meet its own. */
#define GS_FIRST 1
#define GS_LAST 500

static volatile int gs_busy;
static unsigned char gs_taken[GS_LAST + 1];
static int gs_next = GS_FIRST;
static u32 libc_gs;   /* the global selector the C library set up; 0 when unused */
static u32 gs_key;
static int gs_key_made;

static void gs_lock(void)
{
    while (__sync_lock_test_and_set(&gs_busy, 1))
        __asm__ __volatile__("pause");
}

static void gs_unlock(void)
{
    __sync_lock_release(&gs_busy);
}

static void gs_free(void *entry)
{
    int n = (int)(unsigned long)entry;
    if (n >= GS_FIRST && n <= GS_LAST) {
        gs_lock();
        gs_taken[n] = 0;
        gs_unlock();
    }
}

/* Gives the calling thread a local-table entry for its thread block and loads %gs with it; a
 * failure stops the process. */
static int gs_own(void)
{
    struct segment seg;
    int i, n = -1, result;

    gs_lock();
    /* round robin: an entry a thread has just freed is taken again last */
    for (i = 0; i <= GS_LAST - GS_FIRST && n < 0; i++) {
        int c = gs_next + i;
        if (c > GS_LAST)
            c -= GS_LAST - GS_FIRST + 1;
        if (!gs_taken[c])
            n = c;
    }
    if (n >= 0) {
        gs_taken[n] = 1;
        gs_next = n == GS_LAST ? GS_FIRST : n + 1;
    }
    gs_unlock();
    if (n < 0)
        stop("every local-table entry for %gs is taken", GS_LAST - GS_FIRST + 1);
    seg.entry = n;
    seg.base = thread_block();
    seg.limit = 0xfffff;
    seg.flags = SEGMENT_TLS;
    result = syscall4(NR_MODIFY_LDT, 0x11, (u32)&seg, sizeof(seg), 0);
    if (result < 0)
        stop("modify_ldt for %gs failed", result);
    write_gs((n << 3) | 7);   /* local table, user privilege */
    return n;
}

struct thread_start {
    void *(*start)(void *);
    void *arg;
    u32 mask[2];   /* the creating thread's signal mask */
};

static void *thread_entry(void *p)
{
    struct thread_start ts = *(struct thread_start *)p;
    int n;

    free(p);
    n = gs_own();
    if (gs_key_made)
        pthread_setspecific(gs_key, (void *)(unsigned long)n);   /* freed when the thread ends */
    /* The thread starts with every signal blocked (see pthread_create); left so, a fault in it
     * (SIGSEGV, SIGFPE, ...) would kill the process instead of becoming a Windows exception. It
     * gets its creator's mask, as any thread does, now that its own %gs is in place. */
    syscall4(NR_RT_SIGPROCMASK, SIG_SETMASK, (u32)ts.mask, 0, 8);
    return ts.start(ts.arg);
}

static int (*libc_pthread_create)(void *, const void *, void *(*)(void *), void *);

int pthread_create(void *thread, const void *attr, void *(*start)(void *), void *arg)
{
    u32 all[2] = { 0xffffffff, 0xffffffff }, saved[2];
    u32 own = read_gs();
    struct thread_start *ts;
    struct segment seg;
    int result;

    if (!libc_pthread_create)
        libc_pthread_create = dlsym(RTLD_NEXT, "pthread_create");
    if (!libc_gs || !(own & 4))
        return libc_pthread_create(thread, attr, start, arg);
    ts = malloc(sizeof(*ts));
    if (!ts)
        return 11;   /* EAGAIN */
    ts->start = start;
    ts->arg = arg;
    /* The C library takes the new thread's global slot from the caller's %gs: for the call, %gs
     * is that slot again, holding this thread's block, with no signal in between. */
    syscall4(NR_RT_SIGPROCMASK, 0, (u32)all, (u32)saved, 8);
    ts->mask[0] = saved[0];
    ts->mask[1] = saved[1];
    gs_lock();
    seg.entry = libc_gs >> 3;
    seg.base = thread_block();
    seg.limit = 0xfffff;
    seg.flags = SEGMENT_TLS;
    result = syscall4(NR_SET_THREAD_AREA, (u32)&seg, 0, 0, 0);
    if (result < 0)
        stop("set_thread_area for the C library's slot failed", result);
    write_gs(libc_gs);
    result = libc_pthread_create(thread, attr, thread_entry, ts);
    write_gs(own);
    gs_unlock();
    /* (the new thread may have freed ts already) */
    syscall4(NR_RT_SIGPROCMASK, SIG_SETMASK, (u32)saved, 0, 8);
    if (result)
        free(ts);
    return result;
}

static u32 filler[4];

__attribute__((constructor)) static void qemufix_init(void)
{
    int i;

    /* Wine sets %fs up with set_thread_area() when a global slot is free, and with a local
     * entry per thread when none is: the free slots are taken here. */
    for (i = 0; i < 3; i++) {
        struct segment seg = { (u32)-1, (u32)filler, 0xf, SEGMENT_FILLER };
        if (syscall4(NR_SET_THREAD_AREA, (u32)&seg, 0, 0, 0) < 0)
            break;
    }
    /* the preloader leaves its own global %fs behind, which Wine would take as set up */
    __asm__ __volatile__("movw %w0, %%fs" : : "r"(0));

    libc_gs = read_gs();
    if (libc_gs & 4) {   /* already local: nothing to mend */
        libc_gs = 0;
        return;
    }
    if (pthread_key_create(&gs_key, gs_free) == 0)
        gs_key_made = 1;
    gs_own();
}
