#include "Rijndael256Aes.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#define TARVELO_HAVE_AES_INTRINSICS 1
#include <immintrin.h>
#include <wmmintrin.h>
// Only these functions use the instructions; the rest of the program stays runnable
// on any x86 processor, and available() decides at run time.
#define AES_TARGET __attribute__((target("aes,sse4.1,ssse3")))
#endif

namespace {

// Rows 1, 2 and 3 of a 256-bit block move by 1, 3 and 4 columns; row 0 stays.
constexpr int RowShift[4] = {0, 1, 3, 4};

/// How one 128-bit half of the state is put together before an AES round: `blend` picks,
/// byte by byte, the low half (0) or the high half (0x80) of the 256-bit state, and
/// `shuffle` then moves the bytes to where the AES row shift (by 0, 1, 2, 3 columns of a
/// 4-column block) takes them to the place the 8-column row shift wants them. The high
/// half uses the same shuffle with the halves swapped in the blend.
struct HalfPermutation {
    std::array<std::uint8_t, 16> blend{};
    std::array<std::uint8_t, 16> shuffle{};
};

constexpr HalfPermutation makeHalfPermutation(bool forward)
{
    HalfPermutation p;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The byte that has to land at (column, row) of the low half after the wide shift ...
            const int source = forward ? (column + RowShift[row]) % 8 : (column - RowShift[row] + 8) % 8;
            // ... and the position from which the AES shift brings a byte there.
            const int aesSource = forward ? (column + row) % 4 : (column - row + 4) % 4;
            const int blended = 4 * (source % 4) + row;
            p.blend[blended] = source >= 4 ? 0x80 : 0x00;
            p.shuffle[4 * aesSource + row] = static_cast<std::uint8_t>(blended);
        }
    }
    return p;
}

constexpr HalfPermutation EncryptPermutation = makeHalfPermutation(true);
constexpr HalfPermutation DecryptPermutation = makeHalfPermutation(false);

#ifdef TARVELO_HAVE_AES_INTRINSICS

/// Runs `Lanes` blocks side by side: the AES instructions take several cycles each but
/// can start every cycle, so independent blocks fill the gaps of one another.
template <bool Forward, int Lanes>
AES_TARGET inline void runLanes(const __m128i* keys, int rounds, __m128i blend, __m128i shuffle,
                                const std::uint8_t* in, std::uint8_t* out)
{
    __m128i low[Lanes];
    __m128i high[Lanes];
#pragma GCC unroll 8
    for (int l = 0; l < Lanes; ++l) {
        low[l] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * l)), keys[0]);
        high[l] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * l + 16)), keys[1]);
    }
    for (int round = 1; round < rounds; ++round) {
        const __m128i keyLow = _mm_load_si128(keys + 2 * round);
        const __m128i keyHigh = _mm_load_si128(keys + 2 * round + 1);
#pragma GCC unroll 8
        for (int l = 0; l < Lanes; ++l) {
            const __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(low[l], high[l], blend), shuffle);
            const __m128i b = _mm_shuffle_epi8(_mm_blendv_epi8(high[l], low[l], blend), shuffle);
            if constexpr (Forward) {
                low[l] = _mm_aesenc_si128(a, keyLow);
                high[l] = _mm_aesenc_si128(b, keyHigh);
            } else {
                low[l] = _mm_aesdec_si128(a, keyLow);
                high[l] = _mm_aesdec_si128(b, keyHigh);
            }
        }
    }
    const __m128i keyLow = _mm_load_si128(keys + 2 * rounds);
    const __m128i keyHigh = _mm_load_si128(keys + 2 * rounds + 1);
#pragma GCC unroll 8
    for (int l = 0; l < Lanes; ++l) {
        const __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(low[l], high[l], blend), shuffle);
        const __m128i b = _mm_shuffle_epi8(_mm_blendv_epi8(high[l], low[l], blend), shuffle);
        if constexpr (Forward) {
            low[l] = _mm_aesenclast_si128(a, keyLow);
            high[l] = _mm_aesenclast_si128(b, keyHigh);
        } else {
            low[l] = _mm_aesdeclast_si128(a, keyLow);
            high[l] = _mm_aesdeclast_si128(b, keyHigh);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * l), low[l]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * l + 16), high[l]);
    }
}

template <bool Forward>
AES_TARGET void runBlocks(const std::uint8_t* roundKeys, int rounds, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks)
{
    const HalfPermutation& p = Forward ? EncryptPermutation : DecryptPermutation;
    const __m128i blend = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.blend.data()));
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.shuffle.data()));
    const auto* keys = reinterpret_cast<const __m128i*>(roundKeys);

    constexpr int Lanes = 4;
    std::size_t done = 0;
    for (; done + Lanes <= blocks; done += Lanes)
        runLanes<Forward, Lanes>(keys, rounds, blend, shuffle, in + 32 * done, out + 32 * done);
    for (; done < blocks; ++done)
        runLanes<Forward, 1>(keys, rounds, blend, shuffle, in + 32 * done, out + 32 * done);
}

/// The equivalent inverse cipher's round keys: the encryption keys backwards, the middle
/// ones through the inverse column mixing, which works column by column and so half by half.
AES_TARGET void invertRoundKeys(std::uint8_t* roundKeys, int rounds)
{
    auto* keys = reinterpret_cast<__m128i*>(roundKeys);
    for (int i = 0, j = rounds; i < j; ++i, --j) {
        std::swap(keys[2 * i], keys[2 * j]);
        std::swap(keys[2 * i + 1], keys[2 * j + 1]);
    }
    for (int round = 1; round < rounds; ++round) {
        keys[2 * round] = _mm_aesimc_si128(keys[2 * round]);
        keys[2 * round + 1] = _mm_aesimc_si128(keys[2 * round + 1]);
    }
}

#endif

} // namespace

bool Rijndael256Aes::available()
{
#ifdef TARVELO_HAVE_AES_INTRINSICS
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3")
            && __builtin_cpu_supports("sse4.1");
    }();
    return supported;
#else
    return false;
#endif
}

Rijndael256Aes::Rijndael256Aes(std::span<const std::uint32_t> encryptSchedule, int rounds, Direction direction)
    : m_rounds(rounds)
    , m_direction(direction)
{
    const std::size_t words = 8 * static_cast<std::size_t>(rounds + 1);
    if (!available() || rounds < 1 || rounds > MaxRounds || encryptSchedule.size() < words)
        throw std::logic_error("Rijndael256Aes: no AES instructions or an unusable key schedule");
    // Words are packed least significant byte first, which is the byte order of the block.
    for (std::size_t i = 0; i < words; ++i) {
        const std::uint32_t w = encryptSchedule[i];
        for (int b = 0; b < 4; ++b)
            m_roundKeys[4 * i + b] = static_cast<std::uint8_t>(w >> (8 * b));
    }
#ifdef TARVELO_HAVE_AES_INTRINSICS
    if (direction == Direction::Decrypt)
        invertRoundKeys(m_roundKeys.data(), rounds);
#endif
}

Rijndael256Aes::~Rijndael256Aes()
{
    // The round keys are the key in all but name: leave none of them behind.
    volatile std::uint8_t* p = m_roundKeys.data();
    for (std::size_t i = 0; i < m_roundKeys.size(); ++i)
        p[i] = 0;
}

void Rijndael256Aes::run(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const
{
#ifdef TARVELO_HAVE_AES_INTRINSICS
    if (m_direction == Direction::Encrypt)
        runBlocks<true>(m_roundKeys.data(), m_rounds, in, out, blocks);
    else
        runBlocks<false>(m_roundKeys.data(), m_rounds, in, out, blocks);
#else
    (void)in;
    (void)out;
    (void)blocks;
#endif
}
