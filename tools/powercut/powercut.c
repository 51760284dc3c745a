/* A power cut for one folder tree, as a preload library: it records what a real disk would still hold
 * after the power went, which is only what was synced. Each fsync or fdatasync of a file in the tree copies
 * the file into the shadow folder (its content is durable from then on); each fsync of a folder records its
 * names (which file each name is, by inode). After the process is killed, powercut.py rebuilds the tree
 * from the shadow: the last synced names of each folder, each file with its last synced content.
 *
 * POWERCUT_DIR: the folder to watch (absolute, as the process opens it). POWERCUT_SHADOW: where the durable
 * state is kept; it must start as a copy of the folder's state (powercut.py makes it). POWERCUT_AT: the
 * power goes (SIGKILL) just before the Nth sync in the tree. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int (*real_fsync)(int);
static int (*real_fdatasync)(int);

static const char* env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : NULL;
}

/* The path an fd stands for, relative to the watched folder ("" for the folder itself), when it is in it. */
static int watched(int fd, char* rel, size_t size) {
    const char* dir = env("POWERCUT_DIR");
    if (!dir) return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    const size_t len = strlen(dir);
    if (strncmp(path, dir, len) != 0 || (path[len] != '/' && path[len] != '\0')) return 0;
    snprintf(rel, size, "%s", path[len] ? path + len + 1 : "");
    return 1;
}

/* shadow/KIND/KEY, with the slashes of a relative path made '%' so that one folder holds them all. */
static void shadowPath(char* out, size_t size, const char* kind, const char* key) {
    snprintf(out, size, "%s/%s/", env("POWERCUT_SHADOW"), kind);
    size_t at = strlen(out);
    for (const char* c = *key ? key : "%"; *c && at + 1 < size; ++c) out[at++] = *c == '/' ? '%' : *c;
    out[at] = '\0';
}

/* Copies the file's bytes to shadow/inodes/INO, atomically; read through a descriptor of its own, as the
 * program's may be open for writing only. */
static void keepContent(int fd, ino_t ino) {
    char key[32], tmp[PATH_MAX + 8], dst[PATH_MAX], link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const int in = open(link, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    snprintf(key, sizeof key, "%llu", (unsigned long long)ino);
    shadowPath(dst, sizeof dst, "inodes", key);
    snprintf(tmp, sizeof tmp, "%s.tmp", dst);
    const int out = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        close(in);
        return;
    }
    char buf[65536];
    off_t at = 0;
    ssize_t n;
    while ((n = pread(in, buf, sizeof buf, at)) > 0) {
        if (write(out, buf, (size_t)n) != n) break;
        at += n;
    }
    close(in);
    close(out);
    rename(tmp, dst);
}

/* Writes "INODE TYPE NAME" lines (TYPE d for a folder, f else) of the folder's entries, atomically. */
static void keepNames(const char* rel) {
    char dir[2 * PATH_MAX], tmp[PATH_MAX + 8], dst[PATH_MAX];
    snprintf(dir, sizeof dir, "%s%s%s", env("POWERCUT_DIR"), *rel ? "/" : "", rel);
    shadowPath(dst, sizeof dst, "names", rel);
    snprintf(tmp, sizeof tmp, "%s.tmp", dst);
    FILE* out = fopen(tmp, "w");
    if (!out) return;
    DIR* d = opendir(dir);
    struct dirent* e;
    while (d && (e = readdir(d))) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        fprintf(out, "%llu %c %s\n", (unsigned long long)e->d_ino, e->d_type == DT_DIR ? 'd' : 'f', e->d_name);
    }
    if (d) closedir(d);
    fclose(out);
    rename(tmp, dst);
}

static void synced(int fd) {
    char rel[PATH_MAX];
    struct stat st;
    if (!watched(fd, rel, sizeof rel) || fstat(fd, &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        keepNames(rel);
    } else if (S_ISREG(st.st_mode)) {
        keepContent(fd, st.st_ino);
    }
}

/* Counts the syncs in the tree (into shadow/syncs); the power goes just before the one POWERCUT_AT names. */
static void beforeSync(int fd) {
    static long count;
    char rel[PATH_MAX], path[PATH_MAX];
    if (!watched(fd, rel, sizeof rel)) return;
    ++count;
    const char* at = env("POWERCUT_AT");
    if (at && atol(at) == count) kill(getpid(), SIGKILL);
    shadowPath(path, sizeof path, "", "syncs");
    FILE* f = fopen(path, "w");
    if (f) {
        fprintf(f, "%ld\n", count);
        fclose(f);
    }
}

int fsync(int fd) {
    if (!real_fsync) real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    beforeSync(fd);
    const int rc = real_fsync(fd);
    if (rc == 0) synced(fd);
    return rc;
}

int fdatasync(int fd) {
    if (!real_fdatasync) real_fdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    beforeSync(fd);
    const int rc = real_fdatasync(fd);
    if (rc == 0) synced(fd);
    return rc;
}
