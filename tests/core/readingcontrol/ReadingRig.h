/*
 * Builds the reading control over fakes that share one FakeClock, so a test drives speech and
 * pauses by advancing that clock. The constructor first puts every setting at its table default
 * and loads the pause symbols. It then makes each engine speak for 100 ms, creates the controller
 * and commands, and hooks counters onto their signals. It loads the modes last, because they must
 * come after the settings. Tests call setText and setMode, start reading, and read back what was
 * given through spokenOn.
 */
#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeReadingView.h"
#include "fakes/FakeSpeechEngine.h"

#include <memory>

namespace vellora::test {

// The reading control on fakes: an editor, a panel, the window state, two engines that
// speak every utterance in 100 ms, settings at their defaults, the default sentence symbols.
struct ReadingRig {
    // Declared before the engines because members are built in declaration order, and both engines
    // take this clock.
    FakeClock clock;
    FakeSpeechEngine mainEngine{clock};
    FakeSpeechEngine secondEngine{clock};
    Settings settings;
    PauseSymbolTable table;
    FakeReadingEditor editor;
    FakeReadingPanel panel;
    WindowState windowState;
    // Made in the constructor body, only after the settings and pause table are filled.
    std::unique_ptr<ReadingController> reading;
    std::unique_ptr<ReadingCommands> commands;
    // Counts documentFinished signals.
    int documentsEnded = 0;
    struct GivenSpeech {
        SpeechPurpose purpose;
        const SpeechEngine *engine;
        QString text;
    };
    QList<GivenSpeech> given; // what the reading gave the engines, in order

    // Each symbol ends a sentence with pause 0, so the next sentence follows without a wait.
    static QList<PauseSymbol> defaultSymbols()
    {
        QList<PauseSymbol> symbols;
        for (const char *s : {"。", "、", "；", "？", "！", "…"})
            symbols.append({QString::fromUtf8(s), QStringLiteral("0")});
        return symbols;
    }

    explicit ReadingRig(const QList<PauseSymbol> &symbols = defaultSymbols())
    {
        // Settings live in memory only, and each key starts at its table default.
        for (const SettingDefinition &definition : settingsTable())
            settings.setInMemory(definition.key, definition.defaultValue);
        table.setUserEntries(symbols);
        for (FakeSpeechEngine *engine : {&mainEngine, &secondEngine}) {
            engine->create();
            // With 100 ms fixed and 0 per character, every utterance lasts 100 ms whatever its
            // length.
            engine->setFixedMs(100);
            engine->setMsPerChar(0);
        }
        reading = std::make_unique<ReadingController>(editor, panel, windowState, settings, table, mainEngine,
                                                      secondEngine, clock);
        commands = std::make_unique<ReadingCommands>(*reading, editor, panel, windowState);
        QObject::connect(reading.get(), &ReadingController::documentFinished, [this] { ++documentsEnded; });
        QObject::connect(&reading->speaker(), &SentenceSpeaker::utteranceGiven,
                         [this](SpeechPurpose purpose, const SpeechEngine *engine, UtteranceId, const QString &text) {
                             given.append({purpose, engine, text});
                         });
        // Called last, so the mode and its repeat count come from the defaults set above.
        reading->modes().loadFromSettings();
    }

    void setText(const QString &text)
    {
        editor.setText(text);
        // After this the next run starts at the text's start, and select(0, 0) leaves the caret
        // there with nothing selected.
        reading->resetProgress();
        editor.select(0, 0);
    }

    void setMode(ReadMode mode, const QString &count = QStringLiteral("1"))
    {
        reading->modes().choose(int(mode));
        // The count is text, as typed into the repeat box, so an empty string leaves the box
        // empty.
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
    // Holds only the main engine's Sentence utterances, leaving out notices, single-sentence
    // speech and the second engine.
    QStringList sentencesSpoken() const { return spokenOn(mainEngine, SpeechPurpose::Sentence); }
};

} // namespace vellora::test
