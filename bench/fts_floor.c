// The reference for the index build: the least any build can take. Reads every .md note of a vault (nftw),
// then inserts the raw texts into a plain FTS5 table in one transaction. Built as mirvale_fts_floor.
// Run: mirvale_fts_floor DB VAULT ["porter unicode61"] [WAL]; prints read, fill, close and total seconds
// and the size. With WAL the close includes the checkpoint, as the index build's figure does.
#define _GNU_SOURCE
#include <fcntl.h>
#include <ftw.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static char **paths;
static char **texts;
static int *lens;
static int n, cap;

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static double cpu(void)
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int visit(const char *path, const struct stat *st, int type, struct FTW *f)
{
    (void)f;
    if (type != FTW_F)
        return 0;
    size_t l = strlen(path);
    if (l < 3 || strcmp(path + l - 3, ".md") != 0)
        return 0;
    if (n == cap) {
        cap = cap ? cap * 2 : 1024;
        paths = realloc(paths, cap * sizeof *paths);
        texts = realloc(texts, cap * sizeof *texts);
        lens = realloc(lens, cap * sizeof *lens);
    }
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return 0;
    char *buf = malloc((size_t)st->st_size + 1);
    ssize_t got = read(fd, buf, (size_t)st->st_size);
    close(fd);
    paths[n] = strdup(path);
    texts[n] = buf;
    lens[n] = got > 0 ? (int)got : 0;
    ++n;
    return 0;
}

int main(int argc, char **argv)
{
    const char *db = argv[1], *vault = argv[2];
    const char *tok = argc > 3 ? argv[3] : "unicode61";
    const char *journal = argc > 4 ? argv[4] : "DELETE";
    char sql[512];
    unlink(db);
    snprintf(sql, sizeof sql, "%s-wal", db);
    unlink(sql);
    double t0 = now();
    nftw(vault, visit, 64, FTW_PHYS);
    double t1 = now(), c1 = cpu();
    sqlite3 *h;
    sqlite3_open(db, &h);
    snprintf(sql, sizeof sql,
        "PRAGMA journal_mode=%s; CREATE VIRTUAL TABLE raw_fts USING fts5(path UNINDEXED, content, tokenize='%s'); BEGIN;",
        journal, tok);
    char *err = NULL;
    if (sqlite3_exec(h, sql, NULL, NULL, &err) != SQLITE_OK) {
        fprintf(stderr, "%s\n", err);
        return 1;
    }
    sqlite3_stmt *ins;
    sqlite3_prepare_v2(h, "INSERT INTO raw_fts(path, content) VALUES (?, ?)", -1, &ins, NULL);
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_text(ins, 1, paths[i], -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, texts[i], lens[i], SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(h, "COMMIT;", NULL, NULL, NULL);
    double t2 = now();
    if (strcmp(journal, "WAL") == 0)
        sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE);", NULL, NULL, NULL);
    sqlite3_close(h);
    double t3 = now(), c3 = cpu();
    struct stat st;
    stat(db, &st);
    printf("notes: %d\ntokenize: %s journal: %s\nread_s: %.3f\nfill_s: %.3f\nclose_checkpoint_s: %.3f\n"
           "fill_plus_close_s: %.3f\nfill_cpu_s: %.3f\ntotal_s: %.3f\ndb_bytes: %lld\n",
        n, tok, journal, t1 - t0, t2 - t1, t3 - t2, t3 - t1, c3 - c1, t3 - t0, (long long)st.st_size);
    return 0;
}
