#include "CRijndael.h"

#include "Rijndael256Aes.h"
#include "core/RunTimeError.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The framing layer always works with 8-word blocks and 8-word keys.
constexpr std::int32_t kFrameWords = 8;
constexpr std::int32_t kFrameBlockBytes = 4 * kFrameWords;
constexpr std::size_t kFrameKeyBytes = 32;

constexpr std::uint8_t xtime(std::uint8_t a)
{
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
}

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return std::uint32_t{b0} | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16)
        | (std::uint32_t{b3} << 24);
}

constexpr std::uint8_t byteOf(std::uint32_t word, int n)
{
    return static_cast<std::uint8_t>(word >> (8 * n));
}

inline std::uint32_t loadWord(const std::uint8_t* p)
{
    return pack(p[0], p[1], p[2], p[3]);
}

inline void storeWord(std::uint8_t* p, std::uint32_t word)
{
    p[0] = byteOf(word, 0);
    p[1] = byteOf(word, 1);
    p[2] = byteOf(word, 2);
    p[3] = byteOf(word, 3);
}

std::int32_t readLength(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(loadWord(p));
}

// Row shift distances of Rijndael: rows 1..3 move by 1, 2, 3 columns, or by 1, 3, 4
// for the 8-word block.
constexpr int shift2(int nb) { return nb >= 8 ? 3 : 2; }
constexpr int shift3(int nb) { return nb >= 8 ? 4 : 3; }

bool isValidLength(std::int32_t words)
{
    return words == 4 || words == 6 || words == 8;
}

/// Wipes a working state so that no round value outlives the call. Writing through a
/// volatile pointer keeps the compiler from dropping stores to a dead local.
template <std::size_t N>
void wipe(std::array<std::uint32_t, N>& words)
{
    volatile std::uint32_t* p = words.data();
    for (std::size_t i = 0; i < N; ++i)
        p[i] = 0;
}

/// The table-driven rounds, shared by both directions. `Forward` picks the direction of
/// the row shifts; `table` is the round table, `sbox` the S-box of the last round and
/// `schedule` the matching key schedule. With Nb fixed at compile time the column loop
/// unrolls and every shift index becomes a constant, which is where the speed comes from.
template <int Nb, bool Forward>
struct BlockCipher {
    static constexpr int c1 = Forward ? 1 : Nb - 1;
    static constexpr int c2 = Forward ? shift2(Nb) : Nb - shift2(Nb);
    static constexpr int c3 = Forward ? shift3(Nb) : Nb - shift3(Nb);

    using State = std::array<std::uint32_t, Nb>;

    const std::uint32_t* table;
    const std::uint8_t* sbox;
    const std::uint32_t* schedule;
    int rounds;

    void load(const std::uint8_t* in, State& x) const
    {
        for (int j = 0; j < Nb; ++j)
            x[j] = loadWord(in + 4 * j) ^ schedule[j];
    }

    // GCC keeps these column lambdas out of line at -O2, a call per round; forcing them
    // inline is worth about 15% on bulk decryption.
    static void round(const std::uint32_t* T, const State& x, State& y, const std::uint32_t* rk)
    {
        [&]<std::size_t... J>(std::index_sequence<J...>) __attribute__((always_inline)) {
            ((y[J] = rk[J] ^ T[byteOf(x[J], 0)]
                  ^ std::rotl(T[byteOf(x[(J + c1) % Nb], 1)], 8)
                  ^ std::rotl(T[byteOf(x[(J + c2) % Nb], 2)], 16)
                  ^ std::rotl(T[byteOf(x[(J + c3) % Nb], 3)], 24)),
             ...);
        }(std::make_index_sequence<Nb>{});
    }

    static void lastRound(const std::uint8_t* S, const State& x, State& y, const std::uint32_t* rk)
    {
        [&]<std::size_t... J>(std::index_sequence<J...>) __attribute__((always_inline)) {
            ((y[J] = rk[J]
                  ^ pack(S[byteOf(x[J], 0)], S[byteOf(x[(J + c1) % Nb], 1)],
                         S[byteOf(x[(J + c2) % Nb], 2)], S[byteOf(x[(J + c3) % Nb], 3)])),
             ...);
        }(std::make_index_sequence<Nb>{});
    }

    /// One block from `in` to `out`; both may be the same place. `x` and `y` are the
    /// caller's working state, so a run of blocks wipes it once at the end.
    void run(const std::uint8_t* in, std::uint8_t* out, State& x, State& y) const
    {
        load(in, x);
        // The two state arrays take turns as source and target: copying the new state
        // back every round reloads words just stored and cost a quarter of the speed.
        State* from = &x;
        State* to = &y;
        const std::uint32_t* rk = schedule + Nb;
        for (int r = 1; r < rounds; ++r, rk += Nb) {
            round(table, *from, *to, rk);
            std::swap(from, to);
        }
        lastRound(sbox, *from, *to, rk);
        for (int j = 0; j < Nb; ++j)
            storeWord(out + 4 * j, (*to)[j]);
    }

    void runOnce(std::uint8_t* buff) const
    {
        State x;
        State y;
        run(buff, buff, x, y);
        wipe(x);
        wipe(y);
    }
};

} // namespace

bool CRijndael::processorAesEnabled()
{
    // Read once: a switch for checking the fallback on a processor that has the
    // instructions, not something to change while the program runs.
    static const bool enabled = [] {
        const char* choice = std::getenv("TARVELO_CIPHER");
        return Rijndael256Aes::available() && !(choice && std::strcmp(choice, "table") == 0);
    }();
    return enabled;
}

CRijndael::CRijndael(Engine engine)
    : m_mayUseProcessorAes(engine == Engine::Fastest && processorAesEnabled())
{
}

CRijndael::~CRijndael() = default;

std::uint8_t CRijndael::multiply(std::uint8_t a, std::uint8_t b) const
{
    if (a == 0 || b == 0)
        return 0;
    return m_antilog[(m_log[a] + m_log[b]) % 255];
}

std::uint8_t CRijndael::sboxEntry(std::uint8_t x) const
{
    // Multiplicative inverse, then the affine map written as rotations of the byte.
    const std::uint8_t y = m_antilog[255 - m_log[x]];
    return static_cast<std::uint8_t>(y ^ std::rotl(y, 1) ^ std::rotl(y, 2) ^ std::rotl(y, 3)
                                     ^ std::rotl(y, 4) ^ 0x63);
}

std::uint32_t CRijndael::subWord(std::uint32_t word) const
{
    return pack(m_sbox[byteOf(word, 0)], m_sbox[byteOf(word, 1)], m_sbox[byteOf(word, 2)],
                m_sbox[byteOf(word, 3)]);
}

std::uint8_t CRijndael::dotProduct(std::uint32_t a, std::uint32_t b) const
{
    return static_cast<std::uint8_t>(multiply(byteOf(a, 0), byteOf(b, 0))
                                     ^ multiply(byteOf(a, 1), byteOf(b, 1))
                                     ^ multiply(byteOf(a, 2), byteOf(b, 2))
                                     ^ multiply(byteOf(a, 3), byteOf(b, 3)));
}

std::uint32_t CRijndael::invMixColumn(std::uint32_t column) const
{
    // Each output row is the column dotted with the coefficients 0B 0D 09 0E, rotated
    // one byte further per row, starting from the bottom row.
    std::uint32_t coefficients = pack(m_inverseMixCoefficients[0], m_inverseMixCoefficients[1],
                                      m_inverseMixCoefficients[2], m_inverseMixCoefficients[3]);
    std::array<std::uint8_t, 4> rows{};
    for (int row = 3; row >= 0; --row) {
        rows[row] = dotProduct(coefficients, column);
        coefficients = std::rotl(coefficients, 24);
    }
    return pack(rows[0], rows[1], rows[2], rows[3]);
}

void CRijndael::gentables()
{
    m_antilog[0] = 1;
    m_antilog[1] = 3;
    m_log[0] = 0;
    m_log[1] = 0;
    m_log[3] = 1;
    for (int i = 2; i < 256; ++i) {
        m_antilog[i] = static_cast<std::uint8_t>(m_antilog[i - 1] ^ xtime(m_antilog[i - 1]));
        m_log[m_antilog[i]] = static_cast<std::uint8_t>(i);
    }

    m_sbox[0] = 0x63;
    m_invSbox[0x63] = 0;
    for (int i = 1; i < 256; ++i) {
        const std::uint8_t y = sboxEntry(static_cast<std::uint8_t>(i));
        m_sbox[i] = y;
        m_invSbox[y] = static_cast<std::uint8_t>(i);
    }

    std::uint8_t constant = 1;
    for (std::uint32_t& word : m_roundConstants) {
        word = constant;
        constant = xtime(constant);
    }

    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = m_sbox[i];
        const std::uint8_t s2 = xtime(s);
        m_forwardTable[i] = pack(s2, s, s, static_cast<std::uint8_t>(s ^ s2));

        const std::uint8_t r = m_invSbox[i];
        m_inverseTable[i] = pack(multiply(0x0E, r), multiply(0x09, r), multiply(0x0D, r),
                                 multiply(0x0B, r));
    }
}

void CRijndael::gkey(std::int32_t nb, std::int32_t nk, std::span<const std::uint8_t> KEY)
{
    if (!isValidLength(nb) || !isValidLength(nk) || KEY.size() < static_cast<std::size_t>(4 * nk))
        throw RunTimeError(ErrorNumber::InvalidProcedureCall);

    m_Nb = nb;
    m_Nk = nk;
    m_Nr = 6 + std::max(nb, nk);
    m_aesEncrypt.reset();
    m_aesDecrypt.reset();

    const int c2 = shift2(nb);
    const int c3 = shift3(nb);
    for (int j = 0; j < nb; ++j) {
        m_forwardShift[3 * j] = static_cast<std::uint8_t>((j + 1) % nb);
        m_forwardShift[3 * j + 1] = static_cast<std::uint8_t>((j + c2) % nb);
        m_forwardShift[3 * j + 2] = static_cast<std::uint8_t>((j + c3) % nb);
        m_inverseShift[3 * j] = static_cast<std::uint8_t>((nb + j - 1) % nb);
        m_inverseShift[3 * j + 1] = static_cast<std::uint8_t>((nb + j - c2) % nb);
        m_inverseShift[3 * j + 2] = static_cast<std::uint8_t>((nb + j - c3) % nb);
    }

    const int n = nb * (m_Nr + 1);
    std::array<std::uint32_t, 120>& w = m_encryptSchedule;
    for (int i = 0; i < nk; ++i)
        w[i] = loadWord(KEY.data() + 4 * i);

    for (int j = nk, k = 0; j < n; j += nk, ++k) {
        w[j] = w[j - nk] ^ subWord(std::rotl(w[j - 1], 24)) ^ m_roundConstants[k];
        if (nk <= 6) {
            for (int i = 1; i < nk && j + i < n; ++i)
                w[j + i] = w[j + i - nk] ^ w[j + i - 1];
        } else {
            // Long keys take an extra S-box step half-way through each group.
            for (int i = 1; i < 4 && j + i < n; ++i)
                w[j + i] = w[j + i - nk] ^ w[j + i - 1];
            if (j + 4 < n)
                w[j + 4] = w[j + 4 - nk] ^ subWord(w[j + 3]);
            for (int i = 5; i < nk && j + i < n; ++i)
                w[j + i] = w[j + i - nk] ^ w[j + i - 1];
        }
    }

    // The equivalent inverse cipher runs the round keys backwards, with the middle ones
    // pushed through InvMixColumns so decryption can use the same round shape.
    std::array<std::uint32_t, 120>& d = m_decryptSchedule;
    for (int j = 0; j < nb; ++j) {
        d[j + n - nb] = w[j];
        d[j] = w[j + n - nb];
    }
    for (int i = nb; i < n - nb; i += nb) {
        for (int j = 0; j < nb; ++j)
            d[n - nb - i + j] = invMixColumn(w[i + j]);
    }

    if (nb == 8 && m_mayUseProcessorAes) {
        const std::span<const std::uint32_t> schedule(w.data(), static_cast<std::size_t>(n));
        m_aesEncrypt = std::make_unique<Rijndael256Aes>(schedule, m_Nr, Rijndael256Aes::Direction::Encrypt);
        m_aesDecrypt = std::make_unique<Rijndael256Aes>(schedule, m_Nr, Rijndael256Aes::Direction::Decrypt);
    }
}

void CRijndael::encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const
{
    if (m_aesEncrypt) {
        m_aesEncrypt->run(in, out, blocks);
        return;
    }
    const BlockCipher<kFrameWords, true> cipher{m_forwardTable.data(), m_sbox.data(), m_encryptSchedule.data(),
                                                m_Nr};
    BlockCipher<kFrameWords, true>::State x;
    BlockCipher<kFrameWords, true>::State y;
    for (std::size_t i = 0; i < blocks; ++i)
        cipher.run(in + kFrameBlockBytes * i, out + kFrameBlockBytes * i, x, y);
    wipe(x);
    wipe(y);
}

void CRijndael::decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const
{
    if (m_aesDecrypt) {
        m_aesDecrypt->run(in, out, blocks);
        return;
    }
    const BlockCipher<kFrameWords, false> decipher{m_inverseTable.data(), m_invSbox.data(),
                                                   m_decryptSchedule.data(), m_Nr};
    BlockCipher<kFrameWords, false>::State x;
    BlockCipher<kFrameWords, false>::State y;
    for (std::size_t i = 0; i < blocks; ++i)
        decipher.run(in + kFrameBlockBytes * i, out + kFrameBlockBytes * i, x, y);
    wipe(x);
    wipe(y);
}

template <int Nb>
void CRijndael::encryptBlock(std::uint8_t* buff) const
{
    const BlockCipher<Nb, true> cipher{m_forwardTable.data(), m_sbox.data(),
                                       m_encryptSchedule.data(), m_Nr};
    cipher.runOnce(buff);
}

template <int Nb>
void CRijndael::decryptBlock(std::uint8_t* buff) const
{
    const BlockCipher<Nb, false> cipher{m_inverseTable.data(), m_invSbox.data(),
                                        m_decryptSchedule.data(), m_Nr};
    cipher.runOnce(buff);
}

void CRijndael::requireBlock(std::span<std::uint8_t> buff) const
{
    if (!isValidLength(m_Nb))
        throw RunTimeError(ErrorNumber::InvalidProcedureCall); // gkey has not run
    if (buff.size() < static_cast<std::size_t>(4 * m_Nb))
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
}

void CRijndael::Encrypt(std::span<std::uint8_t> buff)
{
    requireBlock(buff);
    switch (m_Nb) {
    case 4: encryptBlock<4>(buff.data()); break;
    case 6: encryptBlock<6>(buff.data()); break;
    default: encryptBlocks(buff.data(), buff.data(), 1); break;
    }
}

void CRijndael::Decrypt(std::span<std::uint8_t> buff)
{
    requireBlock(buff);
    switch (m_Nb) {
    case 4: decryptBlock<4>(buff.data()); break;
    case 6: decryptBlock<6>(buff.data()); break;
    default: decryptBlocks(buff.data(), buff.data(), 1); break;
    }
}

void CRijndael::setFrameKey(const QByteArray& password)
{
    std::array<std::uint8_t, kFrameKeyBytes> key{};
    const auto used = std::min<std::size_t>(kFrameKeyBytes, static_cast<std::size_t>(password.size()));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(password.constData()), used, key.begin());
    gentables();
    gkey(kFrameWords, kFrameWords, key);
    std::fill(key.begin(), key.end(), std::uint8_t{0});
}

QByteArray CRijndael::EncryptData(const QByteArray& message, const QByteArray& password)
{
    if (message.isNull() || password.isNull())
        return {};

    const qsizetype length = message.size();
    // The length header is a signed 32-bit field, and the padded size must fit it too.
    if (length > std::numeric_limits<std::int32_t>::max() - 4 - kFrameBlockBytes)
        throw RunTimeError(ErrorNumber::Overflow);

    setFrameKey(password);

    const qsizetype encoded = (length + 4 + kFrameBlockBytes - 1) / kFrameBlockBytes * kFrameBlockBytes;
    QByteArray out(encoded, '\0');
    auto* data = reinterpret_cast<std::uint8_t*>(out.data());
    storeWord(data, static_cast<std::uint32_t>(length));
    std::copy_n(message.constData(), length, out.data() + 4);

    encryptBlocks(data, data, static_cast<std::size_t>(encoded / kFrameBlockBytes));
    return out;
}

QByteArray CRijndael::DecryptData(const QByteArray& cipher, const QByteArray& password)
{
    if (cipher.isNull() || password.isNull())
        return {};
    const qsizetype cipherLength = cipher.size();
    if (cipherLength % kFrameBlockBytes != 0)
        return {};
    // An empty ciphertext has no length field to read.
    if (cipherLength == 0)
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange);

    setFrameKey(password);
    const auto* in = reinterpret_cast<const std::uint8_t*>(cipher.constData());

    // The first block carries the length, so a wrong password is caught before the
    // rest is touched.
    std::array<std::uint8_t, kFrameBlockBytes> block{};
    decryptBlocks(in, block.data(), 1);
    const std::int32_t length = readLength(block.data());
    if (length > cipherLength - 4 || length <= 0) {
        std::fill(block.begin(), block.end(), std::uint8_t{0});
        if (length <= 0)
            throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
        return {};
    }

    // Blocks go straight into the result, four bytes behind their place in the plaintext
    // because the header is dropped. Only the blocks that hold message bytes are needed;
    // the last of them usually ends in padding and goes through the scratch block.
    QByteArray result(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(result.data());
    const qsizetype plainEnd = qsizetype{length} + 4;
    std::copy_n(block.begin() + 4, std::min<qsizetype>(kFrameBlockBytes, plainEnd) - 4, out);

    const qsizetype wholeBlocks = plainEnd / kFrameBlockBytes;
    if (wholeBlocks > 1)
        decryptBlocks(in + kFrameBlockBytes, out + kFrameBlockBytes - 4, static_cast<std::size_t>(wholeBlocks - 1));
    const qsizetype offset = std::max<qsizetype>(wholeBlocks, 1) * kFrameBlockBytes;
    if (offset < plainEnd) {
        decryptBlocks(in + offset, block.data(), 1);
        std::copy_n(block.begin(), plainEnd - offset, out + offset - 4);
    }
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    return result;
}
