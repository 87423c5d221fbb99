#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class Rijndael256Aes;

/// Rijndael block cipher for block and key lengths of 4, 6 or 8 words, with a framing
/// layer that turns a byte string of any length into whole 32-byte blocks and back.
/// With a 4-word block it computes AES exactly; the content files use 8-word blocks
/// and keys (256 bits each, 14 rounds).
///
/// 8-word blocks run on the processor's AES instructions where it has them; the
/// table-driven rounds are the fallback and give the same bytes.
class CRijndael {
public:
    enum class Engine {
        Fastest, ///< the AES instructions for 8-word blocks when usable, else the tables
        Table,   ///< always the table-driven rounds
    };

    /// Whether Engine::Fastest uses the AES instructions: the processor has them and
    /// the environment variable TARVELO_CIPHER is not set to "table".
    static bool processorAesEnabled();

    explicit CRijndael(Engine engine = Engine::Fastest);
    ~CRijndael();
    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    /// Whether the current key's blocks go through the AES instructions.
    bool usesProcessorAes() const { return m_aesEncrypt != nullptr; }

    /// Builds the GF(2^8), S-box, round-constant and round tables.
    void gentables();
    /// Sets the block and key lengths (in 32-bit words) and both key schedules from
    /// the first 4*nk bytes of KEY. Lengths other than 4, 6 and 8, or a key shorter
    /// than 4*nk bytes, raise RunTimeError 5.
    void gkey(std::int32_t nb, std::int32_t nk, std::span<const std::uint8_t> KEY);
    /// Encrypts the first 4*Nb bytes of buff in place; a shorter buff raises RunTimeError 9.
    void Encrypt(std::span<std::uint8_t> buff);
    /// Decrypts the first 4*Nb bytes of buff in place; a shorter buff raises RunTimeError 9.
    void Decrypt(std::span<std::uint8_t> buff);

    /// Frames and encrypts: a 4-byte little-endian length, the message, zero padding to
    /// a multiple of 32 bytes, each block encrypted on its own under the first 32 bytes
    /// of the password (zero-filled). A null message or password gives an empty result.
    QByteArray EncryptData(const QByteArray& message, const QByteArray& password);
    /// The inverse of EncryptData. Gives an empty result for a null argument, a length
    /// that is not a multiple of 32, or a length field larger than the data; raises
    /// RunTimeError 9 when the decrypted length field is zero or negative.
    QByteArray DecryptData(const QByteArray& cipher, const QByteArray& password);

private:
    std::uint8_t multiply(std::uint8_t a, std::uint8_t b) const;
    std::uint8_t sboxEntry(std::uint8_t x) const;
    std::uint32_t subWord(std::uint32_t word) const;
    std::uint8_t dotProduct(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t invMixColumn(std::uint32_t column) const;
    void requireBlock(std::span<std::uint8_t> buff) const;
    template <int Nb> void encryptBlock(std::uint8_t* buff) const;
    template <int Nb> void decryptBlock(std::uint8_t* buff) const;
    /// Runs whole 8-word blocks from `in` to `out` with the current key, on whichever
    /// engine it is set up for.
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
    /// gentables and gkey for the framing layer: 8-word blocks, the password's first
    /// 32 bytes as the key, zero-filled.
    void setFrameKey(const QByteArray& password);

    std::int32_t m_Nb = 0;
    std::int32_t m_Nk = 0;
    std::int32_t m_Nr = 0;
    std::array<std::uint8_t, 256> m_antilog{};
    std::array<std::uint8_t, 256> m_log{};
    std::array<std::uint8_t, 256> m_sbox{};
    std::array<std::uint8_t, 256> m_invSbox{};
    std::array<std::uint32_t, 30> m_roundConstants{};
    std::array<std::uint32_t, 256> m_forwardTable{};
    std::array<std::uint32_t, 256> m_inverseTable{};
    std::array<std::uint8_t, 4> m_inverseMixCoefficients{0x0B, 0x0D, 0x09, 0x0E};
    std::array<std::uint8_t, 24> m_forwardShift{};
    std::array<std::uint8_t, 24> m_inverseShift{};
    std::array<std::uint32_t, 120> m_encryptSchedule{};
    std::array<std::uint32_t, 120> m_decryptSchedule{};

    bool m_mayUseProcessorAes = false;
    std::unique_ptr<Rijndael256Aes> m_aesEncrypt; ///< set by gkey for 8-word blocks
    std::unique_ptr<Rijndael256Aes> m_aesDecrypt;
};
