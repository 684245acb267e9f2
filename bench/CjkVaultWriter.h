#pragma once
// Writes notes in Chinese, Japanese and Korean, a third each, for benchmarks of the full-text index on
// unspaced scripts. The same count and seed always give the same files, byte for byte.
#include <QString>

class CjkVaultWriter {
public:
    // The notes go to FOLDER/中文, FOLDER/日本語 and FOLDER/한국어; returns how many were written.
    static int write(const QString &folder, int notes, unsigned seed);
};
