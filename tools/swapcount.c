// Counts a program's frames for the window benchmark: preloaded (LD_PRELOAD) into a game that swaps with
// SDL, it writes "<swaps> <seconds from the first swap to the last> <wall clock of the first swap>" to
// $SWAPCOUNT_OUT.<pid> at the first swap, every 30 and at exit, so a run stopped by a signal still leaves its
// count. Built by tools/bench_window.sh.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long swaps = 0;
static double first = 0, last = 0, firstWall = 0;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("SWAPCOUNT_OUT");
    if (!out || !swaps) return;  // helper processes the game starts swap nothing
    char path[512];
    snprintf(path, sizeof path, "%s.%d", out, (int)getpid());
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%ld %.4f %.4f\n", swaps, last - first, firstWall);
    fclose(f);
}

static void count(void) {
    double t = now();
    if (!swaps) {
        struct timespec w;
        clock_gettime(CLOCK_REALTIME, &w);
        first = t;
        firstWall = (double)w.tv_sec + (double)w.tv_nsec * 1e-9;
    }
    last = t;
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
