#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// Rijndael with a 256-bit block on the processor's AES instructions. Each round is two
/// AES rounds, one per 128-bit half, after a byte shuffle that turns the AES row shift
/// into the wider one of the 256-bit block; S-box and column mixing are the same in both.
/// The round keys are taken from CRijndael's encryption key schedule, so this class does
/// no key expansion of its own and works for any key length.
class Rijndael256Aes {
public:
    enum class Direction { Encrypt, Decrypt };

    /// Whether this processor has the instructions (AES, SSSE3, SSE4.1).
    static bool available();

    /// `encryptSchedule` holds the 8 * (rounds + 1) words of the encryption key schedule,
    /// each word's bytes least significant first. Only call when available() is true.
    Rijndael256Aes(std::span<const std::uint32_t> encryptSchedule, int rounds, Direction direction);
    ~Rijndael256Aes();
    Rijndael256Aes(const Rijndael256Aes&) = delete;
    Rijndael256Aes& operator=(const Rijndael256Aes&) = delete;

    /// Runs `blocks` independent 32-byte blocks from `in` to `out`; they may be the
    /// same place, but must not overlap otherwise.
    void run(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

    static constexpr int MaxRounds = 14;

private:
    /// Round keys in the order the rounds use them, 32 bytes each; for decryption the
    /// middle ones already carry the inverse column mixing.
    alignas(16) std::array<std::uint8_t, 32 * (MaxRounds + 1)> m_roundKeys{};
    int m_rounds = 0;
    Direction m_direction;
};
