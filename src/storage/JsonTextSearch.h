#pragma once

// The byte search under the store's text readers (internal to them).

#include <QByteArrayView>
#include <QtAlgorithms>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsontext {

using View = QByteArrayView;

// How common each byte is in the store's JSON (keys in camelCase English, ids in upper-case
// hexadecimal), most common first; a byte not listed is taken as rare.
inline constexpr std::array<quint8, 256> kByteCommonness = [] {
    std::array<quint8, 256> rank{};
    constexpr char common[] = "\"\":,.-{}[]0123456789ABCDEFetaoinsrhldcumfpgwybvkxjqz";
    for (std::size_t i = 0; i + 1 < sizeof common; ++i) {
        if (rank[quint8(common[i])] == 0)
            rank[quint8(common[i])] = quint8(sizeof common - i);
    }
    return rank;
}();

// Finds one needle in text, as often as asked. Every listing of the analyses reads several keys
// out of every file, most of them far in, not there at all, or a key of every mark that is passed
// over two hundred times: the needle's rarest byte (by a fixed table of how common bytes are in
// the store's JSON) is looked for with memchr, the fastest way through a text without it; once
// that byte proves common (a false place every 128 bytes), the search goes on by blocks of
// sixteen places tested at once for the needle's two rarest bytes, comparing only the places that
// hold both. Where such places turn out common too (more than one false place in 64 bytes), the
// rest of the search is left to memmem.
class NeedleSearch {
public:
    explicit NeedleSearch(View needle) : m_needle(needle)
    {
        const auto commonness = [&](qsizetype i) { return kByteCommonness[quint8(needle[i])]; };
        for (qsizetype i = 1; i < needle.size(); ++i) {
            if (commonness(i) < commonness(m_rare))
                m_rare = i;
        }
        // The second test byte: the rarest at another place, a different byte where there is one.
        m_other = m_rare == 0 && needle.size() > 1 ? 1 : 0;
        for (qsizetype i = 0; i < needle.size(); ++i) {
            if (i == m_rare)
                continue;
            const bool differs = needle[i] != needle[m_rare];
            const bool otherDiffers = needle[m_other] != needle[m_rare];
            if ((differs && !otherDiffers) ||
                (differs == otherDiffers && commonness(i) < commonness(m_other)))
                m_other = i;
        }
#if defined(__SSE2__)
        m_rares = _mm_set1_epi8(needle.isEmpty() ? 0 : needle[m_rare]);
        m_others = _mm_set1_epi8(needle.isEmpty() ? 0 : needle[m_other]);
#endif
    }

    // Lets the block search pass over places where the needle is followed by a colon and a
    // digit, for a caller that would look past a number there anyway (a key whose text value is
    // wanted, most often a number in every mark): fewer places to hand back. Other ways of the
    // search may still give such places.
    void passOverNumberValues()
    {
        m_passOverNumberValues = true;
    }

    // Where the needle first occurs in `text` from `from` on, or -1.
    qsizetype find(View text, qsizetype from = 0)
    {
        if (from < 0 || from > text.size())
            return -1;
        if (m_needle.isEmpty())
            return from;
        const qsizetype last = text.size() - m_needle.size();
        if (last < from)
            return -1;
        const char* const base = text.data();
        while (!m_byPairs || m_needle.size() == 1) {
            const char* const at = static_cast<const char*>(
                std::memchr(base + from + m_rare, m_needle[m_rare], size_t(last - from + 1)));
            if (!at)
                return -1;
            const qsizetype place = at - m_rare - base;
            if (m_needle.size() == 1 || isAt(base, place))
                return place;
            // A memchr costs about as much as the block search of two hundred bytes.
            m_passed += place + 1 - from;
            m_byPairs = ++m_falsePlaces >= 4 && m_passed < m_falsePlaces * 128;
            from = place + 1;
            if (from > last)
                return -1;
        }
        return findByPairs(text, from, last);
    }

private:
    bool isAt(const char* base, qsizetype place) const
    {
        // The last byte first: most false places differ there already. Compared here rather than
        // by memcmp, whose call would make the block search keep its registers in memory.
        const char* const start = base + place;
        if (start[m_needle.size() - 1] != m_needle.back())
            return false;
        for (qsizetype i = 0; i + 1 < m_needle.size(); ++i) {
            if (start[i] != m_needle[i])
                return false;
        }
        return true;
    }

    qsizetype findByPairs(View text, qsizetype from, qsizetype last) const
    {
        const char* const base = text.data();
        const char rareByte = m_needle[m_rare];
        const char otherByte = m_needle[m_other];
        qsizetype falsePlaces = 0;
        const auto tooMany = [&](qsizetype place) {
            return ++falsePlaces > 16 && falsePlaces * 64 > place - from;
        };
        const auto restFromMemmem = [&](qsizetype place) -> qsizetype {
            const void* hit = ::memmem(base + place, size_t(text.size() - place), m_needle.data(),
                                       size_t(m_needle.size()));
            return hit ? static_cast<const char*>(hit) - base : -1;
        };
        qsizetype p = from;
#if defined(__SSE2__)
        const __m128i rares = m_rares;
        const __m128i others = m_others;
        // Each load of sixteen bytes from `p + m_rare` or `p + m_other` ends within the text.
        for (; p + 15 <= last; p += 16) {
            const __m128i atRare =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + m_rare));
            const __m128i atOther =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + m_other));
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(atRare, rares), _mm_cmpeq_epi8(atOther, others))));
            // The loads from the needle's end and one byte on end within the text too.
            if (mask != 0 && m_passOverNumberValues && p + 17 <= last)
                mask &= ~numberValuesAt(base + p + m_needle.size());
            while (mask != 0) {
                const qsizetype place = p + qCountTrailingZeroBits(mask);
                if (isAt(base, place))
                    return place;
                // Every place up to this one was looked at.
                if (tooMany(place))
                    return restFromMemmem(place + 1);
                mask &= mask - 1;
            }
        }
#endif
        for (; p <= last; ++p) {
            if (base[p + m_rare] != rareByte || base[p + m_other] != otherByte)
                continue;
            if (isAt(base, p))
                return p;
            if (tooMany(p))
                return restFromMemmem(p + 1);
        }
        return -1;
    }

#if defined(__SSE2__)
    // Of the sixteen places from `after`, those holding a colon followed by a digit.
    static unsigned numberValuesAt(const char* after)
    {
        const __m128i atColon = _mm_loadu_si128(reinterpret_cast<const __m128i*>(after));
        const __m128i atValue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(after + 1));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(atValue, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(atValue, _mm_set1_epi8('9' + 1)));
        return unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atColon, _mm_set1_epi8(':')), digit)));
    }
#endif

    View m_needle;
    bool m_passOverNumberValues = false;
    qsizetype m_rare = 0;
    qsizetype m_other = 0;
    // The rarest byte's false places met by memchr and the bytes it went through.
    qsizetype m_falsePlaces = 0;
    qsizetype m_passed = 0;
    bool m_byPairs = false;
#if defined(__SSE2__)
    __m128i m_rares;
    __m128i m_others;
#endif
};

// Where `needle` first occurs in `text` from `from` on, or -1.
inline qsizetype findBytes(View text, View needle, qsizetype from = 0)
{
    return NeedleSearch(needle).find(text, from);
}

} // namespace jsontext
