// The choice of engine and the cutting of a text into the parts flite reads in turn.

#include "shell/FliteSpeechOutput.h"
#include "shell/SpeechEngines.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"

using testsupport::FakeSpeech;

class TestSpeechEngines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first engine that starts reads, with the settings given before it was chosen;
    // an engine that cannot start is passed over, and nothing is made before first use.
    void takesTheFirstEngineThatStarts()
    {
        QStringList made;
        FakeSpeech* second = nullptr;
        // made records each factory call in order, so the test can show that nothing is built
        // before available() is asked, and that the failing first engine is built before the
        // second.
        SpeechEngines engines({[&] {
                                   made << QStringLiteral("speechd");
                                   auto absent = std::make_unique<FakeSpeech>();
                                   absent->hasEngine = false;
                                   return absent;
                               },
                               [&] {
                                   made << QStringLiteral("flite");
                                   auto engine = std::make_unique<FakeSpeech>();
                                   // second is a raw pointer into the engine the factory hands
                                   // over as a unique_ptr; it stays valid only while engines keeps
                                   // that engine alive.
                                   second = engine.get();
                                   return engine;
                               }});
        // configure and stop come before any engine exists (made is still empty after them), so
        // the voice and rate must be held and passed on once an engine is chosen, as checked
        // below.
        engines.configure(QStringLiteral("slt"), -0.2);
        engines.stop();
        QVERIFY(made.isEmpty());
        // available() is the call that builds engines: the first reports hasEngine false and is
        // passed over, and the second is kept.
        QVERIFY(engines.available());
        QCOMPARE(made, (QStringList{QStringLiteral("speechd"), QStringLiteral("flite")}));
        QCOMPARE(second->voice, QStringLiteral("slt"));
        QCOMPARE(second->speechRate, -0.2);
        engines.say(QStringLiteral("Canberra"));
        QCOMPARE(second->said, QStringList{QStringLiteral("Canberra")});
        QCOMPARE(engines.state(), SpeechState::Speaking);
        engines.stop();
        QCOMPARE(engines.state(), SpeechState::Ready);
        QVERIFY(engines.available());
        // Still two after say and stop: the chosen engine is reused and no factory runs again.
        QCOMPARE(made.size(), 2);
    }

    void withNoEngineNothingIsSaid()
    {
        // A factory returning a null pointer counts as no engine, so the state is Failed and there
        // are no voice names.
        SpeechEngines engines({[] { return std::unique_ptr<SpeechOutput>(); }});
        QVERIFY(!engines.available());
        engines.say(QStringLiteral("Canberra"));
        QVERIFY(engines.voiceNames().isEmpty());
        QCOMPARE(engines.state(), SpeechState::Failed);
    }

    void cutsAtTheFirstSentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one sentence") << "What is the capital city of Australia?"
                                      << QStringList{"What is the capital city of Australia?"};
        // Only the first sentence end cuts; everything after it stays one part, even though it
        // holds further full stops.
        QTest::newRow("several") << "Correct. The right answer is: Canberra. It is in the ACT."
                                 << QStringList{"Correct.", "The right answer is: Canberra. It is in the ACT."};
        // The closing quote after the full stop stays with the first part, and the line break and
        // double space become single spaces.
        QTest::newRow("quoted end, line breaks") << "He said \"Yes.\"\nThen  he left."
                                                 << QStringList{"He said \"Yes.\"", "Then he left."};
        // A full stop between digits is not a sentence end.
        QTest::newRow("a number is no end") << "It costs 2.5 dollars" << QStringList{"It costs 2.5 dollars"};
        // Text that is only whitespace gives no parts at all.
        QTest::newRow("blank") << "  \n " << QStringList{};
    }

    void cutsAtTheFirstSentence()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(FliteSpeechOutput::speakingParts(text), parts);
    }

    void rateBecomesAStretch()
    {
        // The expected values fit stretch = 1 − rate/2; for example, −0.2 gives 1 + 0.1 = 1.1. −7
        // expects the same 1.5 as −1, so rates below −1 are held at −1.
        QCOMPARE(FliteSpeechOutput::durationStretch(0.0), 1.0);
        QCOMPARE(FliteSpeechOutput::durationStretch(-0.2), 1.1);
        QCOMPARE(FliteSpeechOutput::durationStretch(-1.0), 1.5);
        QCOMPARE(FliteSpeechOutput::durationStretch(1.0), 0.5);
        QCOMPARE(FliteSpeechOutput::durationStretch(-7.0), 1.5);
    }
};

TARVELO_CORE_TEST_MAIN(TestSpeechEngines)
#include "tst_speechengines.moc"
