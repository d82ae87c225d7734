#pragma once

// The inner loops of the JSON parser's strings (analyses of megabytes arrive as one string):
// finding where a run of bytes that stand for themselves ends, 16 bytes at a time with SSE2
// (every x86-64 has it) or a word at a time elsewhere, and writing code units. A run ends at a
// quote, a backslash, a control byte or a byte of 0x80 or more (the start of a multi-byte
// sequence, which the parser checks).

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether `byte` continues a run of plain string bytes.
constexpr bool isPlainStringByte(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

// The first byte in [at, end) that ends a run, or `end`: eight bytes at a time, on any machine.
inline const unsigned char* skipPlainStringBytesPortable(const unsigned char* at,
                                                         const unsigned char* end)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    // Marks (at least) the bytes of `word` that are below `limit`, for a limit up to 0x80.
    const auto below = [](std::uint64_t word, std::uint64_t limit) {
        return (word - ones * limit) & ~word & highs;
    };
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t ends = below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1) |
                                   below(word, 0x20) | (word & highs);
        if (ends != 0)
            break;
    }
    while (at < end && isPlainStringByte(*at))
        ++at;
    return at;
}

#if defined(__SSE2__)
// The bytes of `block` that end a run, one bit each.
inline unsigned runEndsIn(__m128i block)
{
    // A signed comparison: control bytes and bytes from 0x80 up are both less than 0x20.
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                                  _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))),
                     _mm_cmplt_epi8(block, _mm_set1_epi8(0x20)));
    return unsigned(_mm_movemask_epi8(ends));
}
#endif

// The same, 16 bytes at a time where the processor allows.
inline const unsigned char* skipPlainStringBytes(const unsigned char* at, const unsigned char* end)
{
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        const unsigned ends = runEndsIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        if (ends != 0)
            return at + __builtin_ctz(ends);
    }
#endif
    return skipPlainStringBytesPortable(at, end);
}

// Copies the run that starts at `at` into UTF-16 code units at `out`, returning where it ended;
// `out` moves past what was written. Up to 16 units past that may be written too, within as
// many units as there were bytes from `at` to `end`.
inline const unsigned char* widenPlainStringBytes(const unsigned char* at,
                                                  const unsigned char* end, char16_t*& out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; end - at >= 16; at += 16, out += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
        if (const unsigned ends = runEndsIn(block)) {
            const int length = __builtin_ctz(ends);
            out += length;
            return at + length;
        }
    }
#endif
    while (at < end && isPlainStringByte(*at))
        *out++ = char16_t(*at++);
    return at;
}

// Decodes whole blocks of eight two-byte escapes that stand for one character each ("\"",
// "\n" and the like: a document sent as a string is full of them) from `at` into UTF-16 at
// `out`, which moves past them; returns where they stop. Anything else, a "u" escape included,
// is left to the caller. Needs SSE2; elsewhere it decodes nothing.
inline const unsigned char* widenSimpleEscapes(const unsigned char* at, const unsigned char* end,
                                               char16_t*& out)
{
#if defined(__SSE2__)
    // Each 16-bit lane holds one escape: the backslash in its low byte, the letter in its high.
    const auto lanes = [](int value) { return _mm_set1_epi16(short(value)); };
    for (; end - at >= 16; at += 16, out += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i letters = _mm_srli_epi16(block, 8);
        __m128i units = letters;
        __m128i known = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(letters, lanes('"')),
                                                  _mm_cmpeq_epi16(letters, lanes('\\'))),
                                     _mm_cmpeq_epi16(letters, lanes('/')));
        const auto control = [&](char letter, char meaning) {
            const __m128i is = _mm_cmpeq_epi16(letters, lanes(letter));
            units = _mm_or_si128(_mm_andnot_si128(is, units), _mm_and_si128(is, lanes(meaning)));
            known = _mm_or_si128(known, is);
        };
        control('b', '\b');
        control('f', '\f');
        control('n', '\n');
        control('r', '\r');
        control('t', '\t');
        const __m128i backslashes = _mm_and_si128(block, lanes(0xFF));
        known = _mm_and_si128(known, _mm_cmpeq_epi16(backslashes, lanes('\\')));
        if (_mm_movemask_epi8(known) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
    }
#else
    static_cast<void>(end);
    static_cast<void>(out);
#endif
    return at;
}

// Writes `c` as UTF-8 at `to`, returning how many bytes it took.
inline int encodeUtf8(char* to, char32_t c)
{
    if (c < 0x80) {
        to[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        to[0] = char(0xC0 | (c >> 6));
        to[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        to[0] = char(0xE0 | (c >> 12));
        to[1] = char(0x80 | ((c >> 6) & 0x3F));
        to[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    to[0] = char(0xF0 | (c >> 18));
    to[1] = char(0x80 | ((c >> 12) & 0x3F));
    to[2] = char(0x80 | ((c >> 6) & 0x3F));
    to[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The code point of a well-formed UTF-8 sequence of `length` bytes.
inline char32_t decodeUtf8(const unsigned char* at, int length)
{
    if (length == 2)
        return char32_t(at[0] & 0x1F) << 6 | char32_t(at[1] & 0x3F);
    if (length == 3)
        return char32_t(at[0] & 0x0F) << 12 | char32_t(at[1] & 0x3F) << 6 | char32_t(at[2] & 0x3F);
    return char32_t(at[0] & 0x07) << 18 | char32_t(at[1] & 0x3F) << 12 |
           char32_t(at[2] & 0x3F) << 6 | char32_t(at[3] & 0x3F);
}

// Writes `c` as one or two UTF-16 code units at `out`, returning the end of what it wrote.
inline char16_t* appendUtf16(char16_t* out, char32_t c)
{
    if (c < 0x10000) {
        *out++ = char16_t(c);
        return out;
    }
    c -= 0x10000;
    *out++ = char16_t(0xD800 + (c >> 10));
    *out++ = char16_t(0xDC00 + (c & 0x3FF));
    return out;
}
