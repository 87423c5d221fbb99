#include "content/CRijndael.h"
#include "content/ContentFile.h"
#include "content/Rijndael256Aes.h"
#include "core/RunTimeError.h"
#include "support/CoreTestMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>

#include <mcrypt.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace {

QByteArray sequence(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

QByteArray randomBytes(std::mt19937& rng, qsizetype count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(byte(rng));
    return bytes;
}

std::span<std::uint8_t> bytesOf(QByteArray& array)
{
    return {reinterpret_cast<std::uint8_t*>(array.data()), static_cast<std::size_t>(array.size())};
}

std::span<const std::uint8_t> bytesOf(const QByteArray& array)
{
    return {reinterpret_cast<const std::uint8_t*>(array.constData()), static_cast<std::size_t>(array.size())};
}

/// The number of the RunTimeError the call raised, or 0 when it returned normally
/// (no error has number 0).
int raisedError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

/// The password as the framing layer keys the cipher with it: first 32 bytes, zero-filled.
QByteArray frameKey(const QByteArray& password)
{
    QByteArray key = password.left(32);
    key.append(32 - key.size(), '\0');
    return key;
}

/// A plaintext frame as EncryptData builds it: length field, message, zero padding.
QByteArray frame(std::int32_t lengthField, const QByteArray& message, qsizetype totalSize)
{
    QByteArray plain(totalSize, '\0');
    const auto field = static_cast<std::uint32_t>(lengthField);
    for (int i = 0; i < 4; ++i)
        plain[i] = static_cast<char>(field >> (8 * i));
    plain.replace(4, message.size(), message);
    return plain;
}

std::int32_t lengthFieldOf(const QByteArray& plain)
{
    const std::span<const std::uint8_t> b = bytesOf(plain);
    return static_cast<std::int32_t>(std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8)
                                     | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24));
}

/// libmcrypt's Rijndael in ECB mode, the independent reference for the cipher.
class Mcrypt {
public:
    Mcrypt(const char* algorithm, QByteArray key)
    {
        m_handle = mcrypt_module_open(const_cast<char*>(algorithm), nullptr, const_cast<char*>("ecb"), nullptr);
        if (m_handle == MCRYPT_FAILED)
            return;
        m_ready = mcrypt_generic_init(m_handle, key.data(), static_cast<int>(key.size()), nullptr) >= 0;
    }
    ~Mcrypt()
    {
        if (m_handle == MCRYPT_FAILED)
            return;
        if (m_ready)
            mcrypt_generic_deinit(m_handle);
        mcrypt_module_close(m_handle);
    }
    Mcrypt(const Mcrypt&) = delete;
    Mcrypt& operator=(const Mcrypt&) = delete;

    bool ready() const { return m_ready; }
    QByteArray encrypt(QByteArray data)
    {
        mcrypt_generic(m_handle, data.data(), static_cast<int>(data.size()));
        return data;
    }
    QByteArray decrypt(QByteArray data)
    {
        mdecrypt_generic(m_handle, data.data(), static_cast<int>(data.size()));
        return data;
    }

private:
    MCRYPT m_handle = MCRYPT_FAILED;
    bool m_ready = false;
};

QByteArray encryptBlock(CRijndael& cipher, QByteArray block)
{
    cipher.Encrypt(bytesOf(block));
    return block;
}

QByteArray decryptBlock(CRijndael& cipher, QByteArray block)
{
    cipher.Decrypt(bytesOf(block));
    return block;
}

/// A ciphertext whose first block decrypts to the given length field, so DecryptData's
/// checks of that field can be driven directly.
QByteArray cipherWithLengthField(std::int32_t lengthField, int blocks, const QByteArray& password)
{
    Mcrypt reference("rijndael-256", frameKey(password));
    return reference.encrypt(frame(lengthField, sequence(32 * blocks - 4), 32 * blocks));
}

enum class Outcome { Bytes, Empty, Error9 };

using Engine = CRijndael::Engine;

bool tableForcedByEnvironment()
{
    const char* choice = std::getenv("TARVELO_CIPHER");
    return choice && std::strcmp(choice, "table") == 0;
}

/// What a call gave: its bytes, or the number of the error it raised.
struct Result {
    QByteArray bytes;
    int error = 0;
    bool operator==(const Result&) const = default;
};

Result decryptWith(Engine engine, const QByteArray& cipherText, const QByteArray& password)
{
    Result result;
    result.error = raisedError([&] { result.bytes = CRijndael(engine).DecryptData(cipherText, password); });
    return result;
}

/// Skips the calling test when only the table engine can run here, so a comparison of
/// the two engines cannot pass by comparing the tables with themselves.
#define REQUIRE_PROCESSOR_AES()                                                                    \
    do {                                                                                           \
        if (!CRijndael::processorAesEnabled())                                                     \
            QSKIP("the AES instructions are not in use on this machine");                        \
    } while (false)

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(CRijndael::Engine)

class TestCRijndael : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reproducesFips197Examples_data();
    void reproducesFips197Examples();
    void picksEngineByProcessorAndEnvironment();
    void enginesAgreeOnBlocks();
    void enginesAgreeOnEveryLengthUpTo4096();
    void enginesAgreeOnTheSampleHome();
    void matchesLibmcrypt_data();
    void matchesLibmcrypt();
    void touchesOnlyOneBlock();
    void rejectsBadBlockAndKeyLengths_data();
    void rejectsBadBlockAndKeyLengths();
    void shortBufferIsOutOfRange_data();
    void shortBufferIsOutOfRange();

    void framesAbcAsOneBlock();
    void framesAndPadsMessages_data();
    void framesAndPadsMessages();
    void emptyMessageCannotBeDecrypted();
    void rejectsUnusableArguments_data();
    void rejectsUnusableArguments();
    void keyIsFirst32PasswordBytes_data();
    void keyIsFirst32PasswordBytes();
    void checksLengthField_data();
    void checksLengthField();
    void wrongPasswordGivesEmptyOrError();
    void reusedInstanceMatchesFreshOnes();
};

void TestCRijndael::reproducesFips197Examples_data()
{
    QTest::addColumn<int>("nk");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("AES-128") << 4 << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192") << 6 << QByteArray::fromHex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256") << 8 << QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089");
}

void TestCRijndael::reproducesFips197Examples()
{
    QFETCH(int, nk);
    QFETCH(QByteArray, expected);
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");

    CRijndael cipher;
    cipher.gentables();
    cipher.gkey(4, nk, bytesOf(sequence(4 * nk)));

    QCOMPARE(encryptBlock(cipher, plain), expected);
    QCOMPARE(decryptBlock(cipher, expected), plain);
}

void TestCRijndael::picksEngineByProcessorAndEnvironment()
{
    const QByteArray key = sequence(32);
    CRijndael fastest;
    CRijndael table(Engine::Table);
    for (CRijndael* cipher : {&fastest, &table}) {
        cipher->gentables();
        cipher->gkey(8, 8, bytesOf(key));
    }

    const bool expectAes = Rijndael256Aes::available() && !tableForcedByEnvironment();
    QCOMPARE(CRijndael::processorAesEnabled(), expectAes);
    QCOMPARE(fastest.usesProcessorAes(), expectAes);
    QVERIFY(!table.usesProcessorAes());

    // Only the 256-bit block has the instruction path; the others always use the tables.
    fastest.gkey(4, 8, bytesOf(key));
    QVERIFY(!fastest.usesProcessorAes());
    fastest.gkey(8, 4, bytesOf(key));
    QCOMPARE(fastest.usesProcessorAes(), expectAes);
}

void TestCRijndael::enginesAgreeOnBlocks()
{
    REQUIRE_PROCESSOR_AES();
    std::mt19937 rng(5150u);
    for (int nk : {4, 6, 8}) {
        CRijndael fast;
        CRijndael table(Engine::Table);
        fast.gentables();
        table.gentables();
        for (int trial = 0; trial < 200; ++trial) {
            const QByteArray key = randomBytes(rng, 4 * nk);
            fast.gkey(8, nk, bytesOf(key));
            table.gkey(8, nk, bytesOf(key));
            QVERIFY(fast.usesProcessorAes());
            // One byte past the block shows that neither engine writes beyond it.
            const QByteArray block = randomBytes(rng, 33);
            QCOMPARE(encryptBlock(fast, block), encryptBlock(table, block));
            QCOMPARE(decryptBlock(fast, block), decryptBlock(table, block));
            QCOMPARE(decryptBlock(fast, encryptBlock(fast, block)), block);
        }
    }
}

void TestCRijndael::enginesAgreeOnEveryLengthUpTo4096()
{
    REQUIRE_PROCESSOR_AES();
    // Every length, so each way a message can end (in the first block, on a block
    // boundary, part-way into the last block, with runs of several blocks and a few
    // left over) is covered; the two engines must give the same bytes throughout.
    std::mt19937 rng(4096u);
    for (int length = 0; length <= 4096; ++length) {
        const QByteArray message = randomBytes(rng, length);
        const QByteArray password = randomBytes(rng, 1 + length % 40);

        const QByteArray fastCipher = CRijndael(Engine::Fastest).EncryptData(message, password);
        const QByteArray tableCipher = CRijndael(Engine::Table).EncryptData(message, password);
        QCOMPARE(fastCipher, tableCipher);

        const Result fast = decryptWith(Engine::Fastest, fastCipher, password);
        QCOMPARE(fast, decryptWith(Engine::Table, fastCipher, password));
        if (length == 0)
            QCOMPARE(fast.error, ErrorNumber::SubscriptOutOfRange);
        else
            QCOMPARE(fast.bytes, message);

        // Random ciphertext of the same size decrypts to noise, which both must read
        // alike: the same bytes, the same empty result, or the same error.
        const QByteArray noise = randomBytes(rng, fastCipher.size());
        QCOMPARE(decryptWith(Engine::Fastest, noise, password), decryptWith(Engine::Table, noise, password));
    }
}

void TestCRijndael::enginesAgreeOnTheSampleHome()
{
    REQUIRE_PROCESSOR_AES();
    const QDir home(QStringLiteral(TARVELO_SAMPLE_HOME));
    const QStringList files = home.entryList({QStringLiteral("*.etf")}, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 6, qPrintable(home.path()));
    const QByteArray password = contentPasswordBytes(ContentPassword);
    for (const QString& name : files) {
        QFile file(home.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray hex = file.readAll();
        const QByteArray cipherText = decodeContentHex(QByteArrayView(hex).first(hex.size() - 2));

        const Result fast = decryptWith(Engine::Fastest, cipherText, password);
        QCOMPARE(fast.error, 0);
        QVERIFY2(fast.bytes.size() > 100, qPrintable(name));
        QCOMPARE(fast, decryptWith(Engine::Table, cipherText, password));
    }
}

void TestCRijndael::matchesLibmcrypt_data()
{
    QTest::addColumn<int>("nb");
    QTest::addColumn<int>("nk");
    QTest::addColumn<CRijndael::Engine>("engine");

    for (int nb : {4, 6, 8}) {
        for (int nk : {4, 6, 8}) {
            QTest::addRow("Nb=%d Nk=%d, fastest", nb, nk) << nb << nk << Engine::Fastest;
            QTest::addRow("Nb=%d Nk=%d, table", nb, nk) << nb << nk << Engine::Table;
        }
    }
}

void TestCRijndael::matchesLibmcrypt()
{
    QFETCH(int, nb);
    QFETCH(int, nk);
    QFETCH(CRijndael::Engine, engine);
    // libmcrypt names its Rijndael variants by block size and takes Nk from the key length.
    const QByteArray algorithm = "rijndael-" + QByteArray::number(32 * nb);

    std::mt19937 rng(20240611u + static_cast<unsigned>(10 * nb + nk));
    CRijndael cipher(engine);
    cipher.gentables();
    for (int trial = 0; trial < 300; ++trial) {
        const QByteArray key = randomBytes(rng, 4 * nk);
        const QByteArray plain = randomBytes(rng, 4 * nb);
        const QByteArray unrelated = randomBytes(rng, 4 * nb);
        Mcrypt reference(algorithm.constData(), key);
        QVERIFY2(reference.ready(), algorithm.constData());

        cipher.gkey(nb, nk, bytesOf(key));
        const QByteArray encrypted = encryptBlock(cipher, plain);
        QCOMPARE(encrypted, reference.encrypt(plain));
        QCOMPARE(decryptBlock(cipher, encrypted), plain);
        QCOMPARE(decryptBlock(cipher, unrelated), reference.decrypt(unrelated));
    }
}

void TestCRijndael::touchesOnlyOneBlock()
{
    CRijndael cipher;
    cipher.gentables();
    cipher.gkey(8, 8, bytesOf(sequence(32)));
    std::mt19937 rng(7u);
    const QByteArray original = randomBytes(rng, 48);

    QByteArray buffer = original;
    cipher.Encrypt(bytesOf(buffer));
    QVERIFY(buffer.left(32) != original.left(32));
    QCOMPARE(buffer.mid(32), original.mid(32));
    cipher.Decrypt(bytesOf(buffer));
    QCOMPARE(buffer, original);
}

void TestCRijndael::rejectsBadBlockAndKeyLengths_data()
{
    QTest::addColumn<int>("nb");
    QTest::addColumn<int>("nk");
    QTest::addColumn<int>("keyBytes");

    QTest::newRow("block of 5 words") << 5 << 8 << 32;
    QTest::newRow("block of 0 words") << 0 << 4 << 16;
    QTest::newRow("block of -4 words") << -4 << 4 << 16;
    QTest::newRow("block of 16 words") << 16 << 8 << 32;
    QTest::newRow("key of 7 words") << 8 << 7 << 32;
    QTest::newRow("key of 2 words") << 4 << 2 << 32;
    QTest::newRow("key one byte short, Nk=8") << 8 << 8 << 31;
    QTest::newRow("key one byte short, Nk=6") << 4 << 6 << 23;
    QTest::newRow("no key bytes") << 4 << 4 << 0;
}

void TestCRijndael::rejectsBadBlockAndKeyLengths()
{
    QFETCH(int, nb);
    QFETCH(int, nk);
    QFETCH(int, keyBytes);
    const QByteArray key = sequence(keyBytes);

    CRijndael cipher;
    cipher.gentables();
    QCOMPARE(raisedError([&] { cipher.gkey(nb, nk, bytesOf(key)); }), ErrorNumber::InvalidProcedureCall);
}

void TestCRijndael::shortBufferIsOutOfRange_data()
{
    QTest::addColumn<int>("nb");
    QTest::addColumn<int>("bufferBytes");

    QTest::newRow("Nb=8, 31 bytes") << 8 << 31;
    QTest::newRow("Nb=8, 16 bytes") << 8 << 16;
    QTest::newRow("Nb=6, 23 bytes") << 6 << 23;
    QTest::newRow("Nb=4, 15 bytes") << 4 << 15;
    QTest::newRow("Nb=4, empty") << 4 << 0;
}

void TestCRijndael::shortBufferIsOutOfRange()
{
    QFETCH(int, nb);
    QFETCH(int, bufferBytes);

    CRijndael cipher;
    cipher.gentables();
    cipher.gkey(nb, 8, bytesOf(sequence(32)));
    const QByteArray original = sequence(bufferBytes);
    QByteArray buffer = original;

    QCOMPARE(raisedError([&] { cipher.Encrypt(bytesOf(buffer)); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(raisedError([&] { cipher.Decrypt(bytesOf(buffer)); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(buffer, original);
}

void TestCRijndael::framesAbcAsOneBlock()
{
    const QByteArray password = "content password";
    const QByteArray cipherText = CRijndael().EncryptData("abc", password);
    QCOMPARE(cipherText.size(), 32);

    CRijndael cipher;
    cipher.gentables();
    cipher.gkey(8, 8, bytesOf(frameKey(password)));
    const QByteArray expected = QByteArray::fromHex("03000000616263") + QByteArray(25, '\0');
    QCOMPARE(decryptBlock(cipher, cipherText), expected);

    QCOMPARE(CRijndael().DecryptData(cipherText, password), QByteArray("abc"));
}

void TestCRijndael::framesAndPadsMessages_data()
{
    QTest::addColumn<int>("messageBytes");
    QTest::addColumn<int>("cipherBytes");

    QTest::newRow("1 byte") << 1 << 32;
    QTest::newRow("27 bytes") << 27 << 32;
    QTest::newRow("28 bytes fill one block") << 28 << 32;
    QTest::newRow("29 bytes spill into a second") << 29 << 64;
    QTest::newRow("60 bytes fill two blocks") << 60 << 64;
    QTest::newRow("61 bytes") << 61 << 96;
    QTest::newRow("1000 bytes") << 1000 << 1024;
    QTest::newRow("100000 bytes") << 100000 << 100032;
}

void TestCRijndael::framesAndPadsMessages()
{
    QFETCH(int, messageBytes);
    QFETCH(int, cipherBytes);
    std::mt19937 rng(static_cast<unsigned>(messageBytes));
    const QByteArray message = randomBytes(rng, messageBytes);
    const QByteArray password = randomBytes(rng, 32);

    const QByteArray cipherText = CRijndael().EncryptData(message, password);
    QCOMPARE(cipherText.size(), cipherBytes);

    // The whole frame, padding included, must be what plain ECB makes of it.
    Mcrypt reference("rijndael-256", frameKey(password));
    QVERIFY(reference.ready());
    QCOMPARE(cipherText, reference.encrypt(frame(messageBytes, message, cipherBytes)));

    QCOMPARE(CRijndael().DecryptData(cipherText, password), message);
}

void TestCRijndael::emptyMessageCannotBeDecrypted()
{
    // An empty message still gets a block for its length field, but a length of zero
    // reads back as an error rather than an empty result. An empty ciphertext has no
    // length field at all, which is the same out-of-range error.
    CRijndael cipher;
    const QByteArray password = "pw";
    const QByteArray cipherText = cipher.EncryptData(QByteArray(""), password);
    QCOMPARE(cipherText.size(), 32);
    QCOMPARE(raisedError([&] { cipher.DecryptData(cipherText, password); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(raisedError([&] { cipher.DecryptData(QByteArray(""), password); }), ErrorNumber::SubscriptOutOfRange);
}

void TestCRijndael::rejectsUnusableArguments_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("decrypting");

    const QByteArray twoBlocks = CRijndael().EncryptData(QByteArray(40, 'x'), "pw");
    QTest::newRow("encrypt, null password") << QByteArray("message") << QByteArray() << false;
    QTest::newRow("encrypt, null message") << QByteArray() << QByteArray("pw") << false;
    QTest::newRow("decrypt, null password") << twoBlocks << QByteArray() << true;
    QTest::newRow("decrypt, null cipher") << QByteArray() << QByteArray("pw") << true;
    QTest::newRow("decrypt, 33 bytes") << twoBlocks.left(32) + 'x' << QByteArray("pw") << true;
    QTest::newRow("decrypt, 48 bytes") << twoBlocks.left(48) << QByteArray("pw") << true;
    QTest::newRow("decrypt, two blocks and a half") << twoBlocks + twoBlocks.left(16) << QByteArray("pw") << true;
    QTest::newRow("decrypt, 63 bytes") << twoBlocks.left(63) << QByteArray("pw") << true;
    QTest::newRow("decrypt, 1 byte") << twoBlocks.left(1) << QByteArray("pw") << true;
}

void TestCRijndael::rejectsUnusableArguments()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, password);
    QFETCH(bool, decrypting);

    CRijndael cipher;
    QByteArray result = "untouched";
    const int error = raisedError([&] {
        result = decrypting ? cipher.DecryptData(data, password) : cipher.EncryptData(data, password);
    });
    QCOMPARE(error, 0);
    QVERIFY(result.isEmpty());
}

void TestCRijndael::keyIsFirst32PasswordBytes_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("samePassword");

    const QByteArray thirtyTwo = "0123456789abcdefghijklmnopqrstuv";
    QTest::newRow("40 bytes") << thirtyTwo + "wxyz!?#%" << thirtyTwo;
    QTest::newRow("33 bytes") << thirtyTwo + "w" << thirtyTwo;
    QTest::newRow("5 bytes") << QByteArray("abcde") << QByteArray("abcde") + QByteArray(27, '\0');
    QTest::newRow("empty") << QByteArray("") << QByteArray(32, '\0');
}

void TestCRijndael::keyIsFirst32PasswordBytes()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, samePassword);
    const QByteArray message = "The same key must give the same ciphertext.";

    const QByteArray cipherText = CRijndael().EncryptData(message, password);
    QVERIFY(!cipherText.isEmpty());
    QCOMPARE(cipherText, CRijndael().EncryptData(message, samePassword));
    QCOMPARE(CRijndael().DecryptData(cipherText, samePassword), message);

    // The 32nd byte still counts.
    QByteArray changed = samePassword;
    changed[31] = static_cast<char>(changed[31] ^ 0x01);
    QVERIFY(CRijndael().EncryptData(message, changed) != cipherText);
}

void TestCRijndael::checksLengthField_data()
{
    QTest::addColumn<int>("lengthField");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("exactly the data") << 92 << 3 << Outcome::Bytes;
    QTest::newRow("one byte more than the data") << 93 << 3 << Outcome::Empty;
    QTest::newRow("one byte, with spare blocks") << 1 << 3 << Outcome::Bytes;
    QTest::newRow("ends mid-block") << 45 << 3 << Outcome::Bytes;
    QTest::newRow("largest length") << std::numeric_limits<std::int32_t>::max() << 1 << Outcome::Empty;
    QTest::newRow("zero") << 0 << 2 << Outcome::Error9;
    QTest::newRow("minus one") << -1 << 2 << Outcome::Error9;
    QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min() << 2 << Outcome::Error9;
}

void TestCRijndael::checksLengthField()
{
    QFETCH(int, lengthField);
    QFETCH(int, blocks);
    QFETCH(Outcome, outcome);
    const QByteArray password = "length check";
    const QByteArray cipherText = cipherWithLengthField(lengthField, blocks, password);

    CRijndael cipher;
    QByteArray result = "untouched";
    const int error = raisedError([&] { result = cipher.DecryptData(cipherText, password); });
    switch (outcome) {
    case Outcome::Bytes:
        QCOMPARE(error, 0);
        QCOMPARE(result, sequence(lengthField));
        break;
    case Outcome::Empty:
        QCOMPARE(error, 0);
        QVERIFY(result.isEmpty());
        break;
    case Outcome::Error9:
        QCOMPARE(error, ErrorNumber::SubscriptOutOfRange);
        QCOMPARE(result, QByteArray("untouched"));
        break;
    }
}

void TestCRijndael::wrongPasswordGivesEmptyOrError()
{
    const QByteArray password = "right password";
    const QByteArray cipherText = CRijndael().EncryptData(QByteArray(100, 'm'), password);
    QCOMPARE(cipherText.size(), 128);

    // A wrong key turns the length field into noise: almost always either too large for
    // the data or not positive. Both kinds must turn up among a few dozen guesses, and
    // each must be reported its own way.
    bool sawEmpty = false;
    bool sawError = false;
    for (int i = 0; i < 64 && !(sawEmpty && sawError); ++i) {
        const QByteArray wrong = "wrong" + QByteArray::number(i);
        CRijndael probe;
        probe.gentables();
        probe.gkey(8, 8, bytesOf(frameKey(wrong)));
        const std::int32_t lengthField = lengthFieldOf(decryptBlock(probe, cipherText.left(32)));

        QByteArray result = "untouched";
        const int error = raisedError([&] { result = CRijndael().DecryptData(cipherText, wrong); });
        if (lengthField > cipherText.size() - 4) {
            QCOMPARE(error, 0);
            QVERIFY(result.isEmpty());
            sawEmpty = true;
        } else if (lengthField <= 0) {
            QCOMPARE(error, ErrorNumber::SubscriptOutOfRange);
            QCOMPARE(result, QByteArray("untouched"));
            sawError = true;
        }
    }
    QVERIFY(sawEmpty);
    QVERIFY(sawError);
}

void TestCRijndael::reusedInstanceMatchesFreshOnes()
{
    struct Call {
        QByteArray cipherText;
        QByteArray password;
    };
    const QByteArray first = CRijndael().EncryptData("first message", "alpha");
    const QByteArray second = CRijndael().EncryptData(QByteArray(300, 'z'), QByteArray(40, 'k'));
    const QByteArray empty = CRijndael().EncryptData("", "alpha");
    const std::vector<Call> calls = {
        {first, "alpha"}, {second, QByteArray(40, 'k')}, {empty, "alpha"},
        {first, "beta"},  {second, QByteArray(32, 'k')}, {first, "alpha"},
    };

    // The shared instance starts keyed for a different block length by direct use.
    CRijndael shared;
    shared.gentables();
    shared.gkey(4, 6, bytesOf(sequence(24)));
    for (const Call& call : calls) {
        QByteArray reused = "untouched";
        QByteArray fresh = "untouched";
        const int reusedError = raisedError([&] { reused = shared.DecryptData(call.cipherText, call.password); });
        const int freshError = raisedError([&] { fresh = CRijndael().DecryptData(call.cipherText, call.password); });
        QCOMPARE(reusedError, freshError);
        QCOMPARE(reused, fresh);
    }
    QCOMPARE(shared.DecryptData(first, "alpha"), QByteArray("first message"));
}

TARVELO_CORE_TEST_MAIN(TestCRijndael)

#include "tst_crijndael.moc"
