// Counts a program's frames for the window benchmark: preloaded (LD_PRELOAD) into a game that swaps with
// SDL, it writes "<swaps> <seconds from the first swap to the last> <wall clock of the first swap> <CPU
// seconds of every thread from the first swap to the last>" to $SWAPCOUNT_OUT.<pid> at the first swap, every
// 30 and at exit, so a run stopped by a signal still leaves its count; start-up is left out of the CPU.
// Built by tools/bench_window.sh.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long swaps = 0;
static double first = 0, last = 0, firstWall = 0, firstCpu = 0, lastCpu = 0;

static double clockNow(clockid_t id) {
    struct timespec t;
    clock_gettime(id, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("SWAPCOUNT_OUT");
    if (!out || !swaps) return;  // helper processes the game starts swap nothing
    char path[512];
    snprintf(path, sizeof path, "%s.%d", out, (int)getpid());
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%ld %.4f %.4f %.4f\n", swaps, last - first, firstWall, lastCpu - firstCpu);
    fclose(f);
}

static void count(void) {
    double t = clockNow(CLOCK_MONOTONIC), cpu = clockNow(CLOCK_PROCESS_CPUTIME_ID);
    if (!swaps) {
        first = t;
        firstCpu = cpu;
        firstWall = clockNow(CLOCK_REALTIME);
    }
    last = t;
    lastCpu = cpu;
    // at once for the first frame (a launch's time), then now and then
    if (++swaps == 1 || swaps % 30 == 0) report();
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    count();
}

void SDL_GL_SwapBuffers(void) {
    static void (*real)(void) = 0;
    if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    real();
    count();
}
