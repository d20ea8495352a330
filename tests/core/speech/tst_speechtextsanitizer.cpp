#include "core/reading/speech/SpeechTextSanitizer.h"

#include <QTest>

using namespace vellora;

class TestSpeechTextSanitizer : public QObject {
    Q_OBJECT
private slots:
    void replacesWhatCrashesTheVoice_data();
    void replacesWhatCrashesTheVoice();
};

void TestSpeechTextSanitizer::replacesWhatCrashesTheVoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hangul jamo with English") << QStringLiteral("a\u11A7b\u11C3\u11D8\u11FFc") << QStringLiteral("en")
                                              << QStringLiteral("a b   c");
    QTest::newRow("hangul jamo with Mandarin") << QStringLiteral("你\u1180\u11A6好") << QStringLiteral("cmn")
                                               << QStringLiteral("你  好");
    // Each code point here sits just outside a replaced range, on one side or the other, so this
    // row fixes the range boundaries.
    QTest::newRow("jamo next to the unsafe ones stay") << QStringLiteral("\u117F\u11A8\u11C2\u1200") << QStringLiteral("en")
                                                       << QStringLiteral("\u117F\u11A8\u11C2\u1200");
    QTest::newRow("the Korean voice reads jamo itself") << QStringLiteral("\u11A7\u11D8") << QStringLiteral("ko")
                                                        << QStringLiteral("\u11A7\u11D8");
    // The language code is matched without regard to case, so KO keeps the jamo just as ko does.
    QTest::newRow("language code in capitals") << QStringLiteral("\u11D8") << QStringLiteral("KO") << QStringLiteral("\u11D8");
    QTest::newRow("bengali digits with Mandarin") << QStringLiteral("\u09E8\u09E6\u09E8\u09E9年") << QStringLiteral("cmn")
                                                  << QStringLiteral("    年");
    QTest::newRow("bengali digits with Bengali") << QStringLiteral("\u09E8\u09E6") << QStringLiteral("bn")
                                                 << QStringLiteral("\u09E8\u09E6");
    QTest::newRow("tamil digit and greek ano teleia with Cantonese") << QStringLiteral("\u0BE6\u0387") << QStringLiteral("yue")
                                                                      << QStringLiteral("  ");
    QTest::newRow("greek ano teleia with English") << QStringLiteral("\u0387") << QStringLiteral("en") << QStringLiteral("\u0387");
    // Surrogates are never replaced on their own: a pair stays a pair.
    QTest::newRow("everyday text untouched") << QStringLiteral("你好, Hello! αβγ 한국어 😀 𠀀") << QStringLiteral("cmn")
                                             << QStringLiteral("你好, Hello! αβγ 한국어 😀 𠀀");
    // QCOMPARE treats null and empty QStrings as equal, so this row only requires that nothing is
    // added.
    QTest::newRow("empty") << QString() << QStringLiteral("en") << QString();
}

void TestSpeechTextSanitizer::replacesWhatCrashesTheVoice()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(sanitizeSpeechText(text, language), expected);
}

// Returns a new test object on the heap; ownership passes to the caller.
QObject *createSpeechTextSanitizerTest() { return new TestSpeechTextSanitizer; }
#include "tst_speechtextsanitizer.moc"
