#include "content/ContentFile.h"
#include "core/RunTimeError.h"
#include "support/ContentFixture.h"
#include "support/CoreTestMain.h"

#include <QRegularExpression>

#include <cctype>
#include <functional>
#include <random>

namespace {

// The error number a call raises, or 0 when it returns normally.
int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

QString hexOfFile(const QByteArray& fileText)
{
    return QString::fromLatin1(fileText.left(fileText.size() - 2));
}

QString hexOfBlockWithLength(std::int32_t length)
{
    return QString::fromLatin1(testsupport::blockWithLengthField(length).toHex());
}

} // namespace

class TestContentFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passwordBytesAreSingleByteCodesEachFollowedByZero()
    {
        QCOMPARE(contentPasswordBytes(QStringLiteral("Ab")), QByteArray("A\0b\0", 4));
        QCOMPARE(contentPasswordBytes(QString(QChar(0xE9))), QByteArray("\xE9\0", 2));
        // No single-byte code: what a code-page conversion makes of it.
        QCOMPARE(contentPasswordBytes(QString(QChar(0x20AC))), QByteArray("?\0", 2));
        QCOMPARE(contentPasswordBytes(ContentPassword).size(), 64);
    }

    void onlyTheFirstSixteenPasswordCharactersMatter()
    {
        const QString text = QStringLiteral("1\tWho?");
        const QString hex = hexOfFile(encryptContent(contentTextToBytes(text), ContentPassword));

        QString laterChanged = ContentPassword;
        laterChanged[16] = u'!';
        laterChanged[31] = u'!';
        QCOMPARE(DecryptContent(hex, laterChanged), text);

        QString earlyChanged = ContentPassword;
        earlyChanged[15] = u'!';
        QString result;
        const int number = errorOf([&] { result = DecryptContent(hex, earlyChanged); });
        QVERIFY2(result != text, "a different key must not give the same text");
        QVERIFY(number == 0 || number == ErrorNumber::SubscriptOutOfRange);
    }

    void encryptedTextIsUpperCaseHexWithLineEnd()
    {
        const QByteArray fileText = encryptContent(QByteArray(29, 'x'), ContentPassword);
        // 29 bytes and the 4-byte length need two 32-byte blocks.
        QCOMPARE(fileText.size(), 2 * 64 + 2);
        QVERIFY(fileText.endsWith("\r\n"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$"))
                    .match(QString::fromLatin1(fileText.chopped(2)))
                    .hasMatch());
    }

    void hexIsDecodedInPairsInEitherCase()
    {
        QCOMPARE(decodeContentHex(QByteArrayView("0aFf10")), QByteArray("\x0a\xff\x10", 3));
        QCOMPARE(decodeContentHex(QStringView(u"0aFf10")), QByteArray("\x0a\xff\x10", 3));
        QCOMPARE(decodeContentHex(QByteArrayView("")), QByteArray());
    }

    void longHexDecodesLikeShortHex()
    {
        // Long runs of digits are decoded in wide steps: every length up to a few steps,
        // in mixed case, must give what a digit-by-digit reading gives, and any byte that
        // is not a hex digit, at any place in the run, must still be a type mismatch.
        const char digits[] = "0123456789abcdefABCDEF";
        std::mt19937 random(1613u);
        QByteArray run;
        for (int length = 0; length <= 200; length += 2) {
            run.resize(length);
            for (char& c : run)
                c = digits[random() % 22];
            QCOMPARE(decodeContentHex(QByteArrayView(run)), QByteArray::fromHex(run));
        }

        const QByteArray base = run.left(100);
        for (int place = 0; place < base.size(); ++place) {
            for (int value = 0; value < 256; ++value) {
                QByteArray changed = base;
                changed[place] = char(value);
                const bool isDigit = std::isxdigit(value) != 0;
                QByteArray decoded;
                const int error = errorOf([&] { decoded = decodeContentHex(QByteArrayView(changed)); });
                if (isDigit) {
                    QCOMPARE(error, 0);
                    QCOMPARE(decoded, QByteArray::fromHex(changed));
                } else {
                    QVERIFY2(error == ErrorNumber::TypeMismatch, qPrintable(QStringLiteral("byte %1 at %2").arg(value).arg(place)));
                }
            }
        }
    }

    void badHexRaisesTypeMismatchOrSubscriptError_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("expected");

        QTest::newRow("letter past F") << "0G" << ErrorNumber::TypeMismatch;
        QTest::newRow("bad high digit") << "G0" << ErrorNumber::TypeMismatch;
        QTest::newRow("blank") << "0 " << ErrorNumber::TypeMismatch;
        QTest::newRow("sign") << "-1" << ErrorNumber::TypeMismatch;
        QTest::newRow("accented letter") << QStringLiteral("\u00E90") << ErrorNumber::TypeMismatch;
        QTest::newRow("digit of another script") << QStringLiteral("0\u0663") << ErrorNumber::TypeMismatch;
        QTest::newRow("single digit") << "A" << ErrorNumber::SubscriptOutOfRange;
        QTest::newRow("odd count") << "ABC" << ErrorNumber::SubscriptOutOfRange;
        QTest::newRow("bad digit before the lone last one") << "ZZ1" << ErrorNumber::TypeMismatch;
        QTest::newRow("lone last character fails as odd count") << "00Z" << ErrorNumber::SubscriptOutOfRange;
    }

    void badHexRaisesTypeMismatchOrSubscriptError()
    {
        QFETCH(QString, hex);
        QFETCH(int, expected);
        QCOMPARE(errorOf([&] { DecryptContent(hex, ContentPassword); }), expected);
        // The file bytes go through the same rules.
        QCOMPARE(errorOf([&] { DecryptContent(QByteArrayView(hex.toLatin1()), ContentPassword); }), expected);
    }

    void framingFailuresGiveEmptyTextAndZeroLengthRaises()
    {
        const QString hex = hexOfFile(encryptContent(QByteArray("A\0B\0", 4), ContentPassword));
        QCOMPARE(DecryptContent(hex, ContentPassword), QStringLiteral("AB"));
        // One byte short of whole blocks: the cipher refuses, no error.
        QCOMPARE(DecryptContent(hex.chopped(2), ContentPassword), QString());
        QCOMPARE(DecryptContent(QString(), ContentPassword), QString());
        QCOMPARE(DecryptContent(hexOfBlockWithLength(29), ContentPassword), QString());
        QCOMPARE(DecryptContent(hexOfBlockWithLength(28), ContentPassword).size(), 14);

        QCOMPARE(errorOf([&] { DecryptContent(hexOfBlockWithLength(0), ContentPassword); }),
                 ErrorNumber::SubscriptOutOfRange);
        QCOMPARE(errorOf([&] { DecryptContent(hexOfBlockWithLength(-7), ContentPassword); }),
                 ErrorNumber::SubscriptOutOfRange);
    }

    void plainBytesAreRawUtf16CodeUnits()
    {
        // A lone surrogate, a pair, controls and a BOM all come back unchanged.
        const QString text = QString(QChar(0xD800)) + QStringLiteral("\r\n\t\"x\U0001F600\uFEFF") + QChar(0xDC00);
        const QByteArray bytes = contentTextToBytes(text);
        QCOMPARE(bytes.size(), text.size() * 2);
        QCOMPARE(bytes.left(2), QByteArray("\x00\xD8", 2));
        QCOMPARE(DecryptContent(hexOfFile(encryptContent(bytes, ContentPassword)), ContentPassword), text);

        // An odd last byte is dropped.
        QCOMPARE(DecryptContent(hexOfFile(encryptContent(QByteArray("A\0B\0C", 5), ContentPassword)), ContentPassword),
                 QStringLiteral("AB"));
        QCOMPARE(contentTextFromBytes(QByteArrayView("C", 1)), QString());
    }

    void stripCharsRemovesEveryLeadingThenEveryTrailingOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("compare");
        QTest::addColumn<QString>("expected");

        const int binary = int(CompareMode::Binary);
        QTest::newRow("one quote each end") << "\"abc\"" << "\"" << true << true << binary << "abc";
        QTest::newRow("several quotes each end") << "\"\"\"abc\"\"" << "\"" << true << true << binary << "abc";
        QTest::newRow("doubled quotes inside stay") << "\"a \"\"b\"\" c\"" << "\"" << true << true << binary
                                                     << "a \"\"b\"\" c";
        QTest::newRow("quote inside stays") << "it\"s" << "\"" << true << true << binary << "it\"s";
        QTest::newRow("left only") << "\"x\"" << "\"" << false << true << binary << "x\"";
        QTest::newRow("right only") << "\"x\"" << "\"" << true << false << binary << "\"x";
        QTest::newRow("neither side") << "\"x\"" << "\"" << false << false << binary << "\"x\"";
        QTest::newRow("nothing but quotes") << "\"\"\"" << "\"" << true << true << binary << "";
        QTest::newRow("empty text") << "" << "\"" << true << true << binary << "";
        QTest::newRow("empty strip string") << "\"x\"" << "" << true << true << binary << "\"x\"";
        QTest::newRow("longer strip string") << "ababXab" << "ab" << true << true << binary << "X";
        QTest::newRow("leading pass runs first") << "aaa" << "aa" << true << true << binary << "a";
        QTest::newRow("binary keeps case") << "AbA" << "a" << true << true << binary << "AbA";
        QTest::newRow("text ignores case") << "AbA" << "a" << true << true << int(CompareMode::Text) << "b";
    }

    void stripCharsRemovesEveryLeadingThenEveryTrailingOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, strip);
        QFETCH(bool, right);
        QFETCH(bool, left);
        QFETCH(int, compare);
        QFETCH(QString, expected);

        QCOMPARE(StripChars(text, strip, right, left, CompareMode(compare)), expected);
        QCOMPARE(StripChars(QStringView(text), QStringView(strip), right, left, CompareMode(compare)).toString(),
                 expected);
    }

    void numericFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("value");

        QTest::newRow("plain") << "12" << 0 << 12;
        QTest::newRow("blanks around") << "  12 " << 0 << 12;
        QTest::newRow("line feed from a CR LF row end") << "\n7" << 0 << 7;
        QTest::newRow("tab, CR and LF around") << "\t-3\r\n" << 0 << -3;
        QTest::newRow("plus sign") << "+5" << 0 << 5;
        QTest::newRow("minus zero") << "-0" << 0 << 0;
        QTest::newRow("leading zeros") << "007" << 0 << 7;
        QTest::newRow("largest") << "32767" << 0 << 32767;
        QTest::newRow("smallest") << "-32768" << 0 << -32768;
        QTest::newRow("one past largest") << "32768" << ErrorNumber::Overflow << 0;
        QTest::newRow("one past smallest") << "-32769" << ErrorNumber::Overflow << 0;
        QTest::newRow("forty digits") << QString(40, u'9') << ErrorNumber::Overflow << 0;
        QTest::newRow("forty digits behind zeros") << QString(40, u'0') + "1" << 0 << 1;
        QTest::newRow("empty") << "" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("blanks only") << " \t" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("sign only") << "-" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("blank after sign") << "- 5" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("blank inside") << "1 2" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("decimal point") << "1.5" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("exponent") << "1e3" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("hex prefix") << "&H10" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("word") << "x" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("letter after long digits") << QString(30, u'9') + "x" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("quoted number") << "\"5\"" << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("digit of another script") << QStringLiteral("\u0663") << ErrorNumber::TypeMismatch << 0;
        QTest::newRow("no-break space around") << QStringLiteral("\u00A012") << ErrorNumber::TypeMismatch << 0;
    }

    void numericFields()
    {
        QFETCH(QString, field);
        QFETCH(int, error);
        QFETCH(int, value);

        std::int16_t parsed = 0;
        QCOMPARE(errorOf([&] { parsed = parseContentInt16(field); }), error);
        if (error == 0)
            QCOMPARE(int(parsed), value);
    }
};

TARVELO_CORE_TEST_MAIN(TestContentFile)
#include "tst_contentfile.moc"
