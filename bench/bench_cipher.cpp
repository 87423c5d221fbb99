// Throughput of CRijndael::DecryptData against libmcrypt's plain table implementation
// of the same cipher (rijndael-256, ECB), on one 8 MiB message. Content files are
// decrypted at start-up. The default engine (the processor's AES instructions where it
// has them) should be at least three times as fast as libmcrypt; the table engine, the
// fallback, is measured beside it.

#include "content/CRijndael.h"

#include <QByteArray>

#include <mcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

namespace {

constexpr qsizetype kMessageBytes = 8 * 1024 * 1024;
constexpr int kRepeats = 5;

double secondsFor(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double mibPerSecond(qsizetype bytes, double seconds)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds;
}

} // namespace

int main()
{
    std::mt19937 rng(12345u);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray message(kMessageBytes, Qt::Uninitialized);
    for (char& c : message)
        c = static_cast<char>(byte(rng));
    const QByteArray password = "benchmark password, 32 bytes ok";

    const QByteArray cipherText = CRijndael().EncryptData(message, password);

    QByteArray key = password.left(32);
    key.append(32 - key.size(), '\0');
    MCRYPT handle = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("ecb"), nullptr);
    if (handle == MCRYPT_FAILED || mcrypt_generic_init(handle, key.data(), 32, nullptr) < 0) {
        std::fprintf(stderr, "error: cannot open libmcrypt rijndael-256 in ECB mode\n");
        return 1;
    }

    // The two take turns, so a busy machine slows both alike; the best run of each counts.
    QByteArray ours;
    QByteArray table;
    QByteArray theirs;
    double oursSeconds = 1e300;
    double tableSeconds = 1e300;
    double mcryptSeconds = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        oursSeconds = std::min(oursSeconds, secondsFor([&] { ours = CRijndael().DecryptData(cipherText, password); }));
        tableSeconds = std::min(tableSeconds, secondsFor([&] {
            table = CRijndael(CRijndael::Engine::Table).DecryptData(cipherText, password);
        }));
        // libmcrypt decrypts in place, so it gets a fresh copy, made outside the timing.
        theirs = cipherText;
        theirs.detach();
        mcryptSeconds = std::min(mcryptSeconds, secondsFor([&] {
            mdecrypt_generic(handle, theirs.data(), static_cast<int>(theirs.size()));
        }));
    }
    mcrypt_generic_deinit(handle);
    mcrypt_module_close(handle);

    if (ours != message || table != message) {
        std::fprintf(stderr, "error: DecryptData did not give back the message\n");
        return 1;
    }
    // libmcrypt leaves the frame in place: length field, message, padding.
    if (theirs.size() < ours.size() + 4 || std::memcmp(theirs.constData() + 4, ours.constData(), ours.size()) != 0) {
        std::fprintf(stderr, "error: DecryptData and libmcrypt disagree on the plaintext\n");
        return 1;
    }

    const double oursRate = mibPerSecond(cipherText.size(), oursSeconds);
    const double tableRate = mibPerSecond(cipherText.size(), tableSeconds);
    const double mcryptRate = mibPerSecond(cipherText.size(), mcryptSeconds);
    std::printf("ciphertext: %.2f MiB, best of %d runs each\n",
                static_cast<double>(cipherText.size()) / (1024.0 * 1024.0), kRepeats);
    std::printf("DecryptData (%s): %.1f MiB/s\n",
                CRijndael::processorAesEnabled() ? "AES instructions" : "tables, no AES instructions", oursRate);
    std::printf("DecryptData (tables): %.1f MiB/s\n", tableRate);
    std::printf("libmcrypt rijndael-256 ECB: %.1f MiB/s\n", mcryptRate);
    std::printf("ratio (ours / libmcrypt): %.2f (aim: at least 3.00)\n", oursRate / mcryptRate);
    std::printf("ratio (tables / libmcrypt): %.2f\n", tableRate / mcryptRate);
    return 0;
}
