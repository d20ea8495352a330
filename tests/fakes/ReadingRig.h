#pragma once

#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeReadingView.h"
#include "fakes/SpeechRig.h"

#include <memory>

namespace vellora::test {

// The reading control on fakes: an editor, a panel and the window state over the
// speech rig (by default with the default sentence symbols), and what reading gave
// the engines.
struct ReadingRig : SpeechRig {
    FakeReadingEditor editor;
    FakeReadingPanel panel;
    WindowState windowState;
    std::unique_ptr<ReadingController> reading;
    std::unique_ptr<ReadingCommands> commands;
    int documentsEnded = 0;
    struct GivenSpeech {
        SpeechPurpose purpose;
        const SpeechEngine *engine;
        QString text;
    };
    QList<GivenSpeech> given; // what the reading gave the engines, in order

    explicit ReadingRig(const QList<PauseSymbol> &symbols = defaultPauseSymbols()) : SpeechRig(symbols)
    {
        reading = std::make_unique<ReadingController>(editor, panel, windowState, settings, table, mainEngine,
                                                      secondEngine, clock);
        commands = std::make_unique<ReadingCommands>(*reading, editor, panel, windowState);
        QObject::connect(reading.get(), &ReadingController::documentFinished, [this] { ++documentsEnded; });
        QObject::connect(&reading->speaker(), &SentenceSpeaker::utteranceGiven,
                         [this](SpeechPurpose purpose, const SpeechEngine *engine, UtteranceId, const QString &text) {
                             given.append({purpose, engine, text});
                         });
        reading->modes().loadFromSettings();
    }

    void setText(const QString &text)
    {
        editor.setText(text);
        reading->resetProgress();
        editor.select(0, 0);
    }

    void setMode(ReadMode mode, const QString &count = QStringLiteral("1"))
    {
        reading->modes().choose(int(mode));
        reading->modes().editRepeatText(count);
    }

    // Texts given to one engine for one purpose, in order.
    QStringList spokenOn(const FakeSpeechEngine &engine, SpeechPurpose purpose) const
    {
        QStringList texts;
        for (const GivenSpeech &speech : given)
            if (speech.engine == &engine && speech.purpose == purpose)
                texts.append(speech.text);
        return texts;
    }
    QStringList sentencesSpoken() const { return spokenOn(mainEngine, SpeechPurpose::Sentence); }
};

} // namespace vellora::test
