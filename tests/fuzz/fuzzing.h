#pragma once

// Shared by the fuzz harnesses, in the libFuzzer build and in the replay of their corpora.

#include "platform/utf16le.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run like a crash: libFuzzer keeps the input that broke it, and
// the replay of a corpus fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The input as text. After the UTF-16LE byte-order mark it is taken as UTF-16 code units, lone
// surrogates and all, as a text read from the registry can be; anything else is UTF-8, which
// keeps the seed files readable.
inline QString fuzzText(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16Le(bytes.sliced(2));
    return QString::fromUtf8(bytes);
}
